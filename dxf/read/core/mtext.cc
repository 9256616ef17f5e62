#include "mtext.h"

#include "loader.h"
#include "scan.h"

namespace dxf {

namespace {

bool digit (char c)
{
  return c >= '0' && c <= '9';
}

// Past the digits from i.
std::size_t digits (std::string_view t, std::size_t i)
{
  while (i < t.size () && digit (t[i]))
    i++;
  return i;
}

// Past a number from i: a sign, digits with a point, an exponent only where
// digits follow it.
std::size_t number (std::string_view t, std::size_t i)
{
  const std::size_t n = t.size ();
  if (i < n && (t[i] == '+' || t[i] == '-'))
    i++;
  i = digits (t, i);
  if (i < n && t[i] == '.')
    i = digits (t, i + 1);
  if (i < n && (t[i] == 'e' || t[i] == 'E'))
    {
      std::size_t k = i + 1;
      if (k < n && (t[k] == '+' || t[k] == '-'))
        k++;
      if (k < n && digit (t[k]))
        i = digits (t, k);
    }
  return i;
}

bool bound (char c)
{
  return c == '\\' || c == '{' || c == '}';
}

// Past a value of free form from i: through its ";", or, as writers leave
// that out, up to the next code or brace, which no such value holds. A
// value that runs to the end of the text is no value: it stays text.
std::size_t freeform (std::string_view t, std::size_t i)
{
  const std::size_t n = t.size ();
  std::size_t k = i;
  while (k < n && t[k] != ';' && ! bound (t[k]))
    k++;
  if (k == n)
    return i;
  return t[k] == ';' ? k + 1 : k;
}

// Past a font from i: a name, then fields "|" letter digits ("|b0|i0|c0|p34").
std::size_t font (std::string_view t, std::size_t i)
{
  const std::size_t n = t.size ();
  std::size_t k = i;
  while (k < n && t[k] != '|' && t[k] != ';' && ! bound (t[k]))
    k++;
  if (k == n)
    return i;
  while (k < n && t[k] == '|')
    {
      if (! (k + 2 < n && t[k + 1] >= 'a' && t[k + 1] <= 'z' && digit (t[k + 2])))
        return freeform (t, i);
      k = digits (t, k + 2);
    }
  return k < n && t[k] == ';' ? k + 1 : k;
}

// Past the value of code k that starts at i, and its ";" when there is one.
std::size_t codevalue (char k, std::string_view t, std::size_t i)
{
  const std::size_t n = t.size ();
  std::size_t e;
  switch (k)
    {
    case 'A':
      e = i < n && t[i] >= '0' && t[i] <= '2' ? i + 1 : i;
      break;
    case 'H':
    case 'W':
    case 'T':
      e = number (t, i);
      if (e < n && t[e] == 'x')
        e++;
      break;
    case 'Q':
      e = number (t, i);
      break;
    case 'C':
    case 'c':
      e = digits (t, i);
      break;
    case 'f':
    case 'F':
      return font (t, i);
    default:  // 'p', paragraph properties
      return freeform (t, i);
    }
  return e < n && t[e] == ';' ? e + 1 : e;
}

}

std::string careted (std::string_view t)
{
  std::string out;
  out.reserve (t.size ());
  for (std::size_t i = 0; i < t.size (); i++)
    {
      const char c = t[i];
      const char k = i + 1 < t.size () ? t[i + 1] : '\0';
      if (c != '^' || ! ((k >= '@' && k <= '_') || k == '?' || k == ' '))
        {
          out += c;
          continue;
        }
      out += k == ' ' ? '^' : static_cast<char> (k ^ 0x40);
      i++;
    }
  return out;
}

std::string mtextplain (std::string_view t)
{
  std::string out;
  const std::size_t n = t.size ();
  for (std::size_t i = 0; i < n; i++)
    {
      const char c = t[i];
      if (c == '{' || c == '}')
        continue;
      if (c != '\\' || i + 1 == n)
        {
          out += c;
          continue;
        }
      const char k = t[++i];
      switch (k)
        {
        case 'P':
        case 'N':
        case 'X':
        case '~':
          out += ' ';
          break;
        case '\\':
        case '{':
        case '}':
          out += k;
          break;
        case 'K':
        case 'L':
        case 'O':
        case 'k':
        case 'l':
        case 'o':
          break;
        case 'S':
          // "^", "/" and "#" part the two numbers; escaped, one is itself.
          for (i++; i < n && t[i] != ';'; i++)
            if (t[i] == '\\' && i + 1 < n)
              out += t[++i];
            else
              out += t[i] == '^' || t[i] == '#' ? '/' : t[i];
          break;
        case 'A':
        case 'C':
        case 'c':
        case 'f':
        case 'F':
        case 'H':
        case 'p':
        case 'Q':
        case 'T':
        case 'W':
          i = codevalue (k, t, i + 1) - 1;
          break;
        default:
          // A code this reader does not know ("\M+18140", a "\U+" without
          // its four digits) stays as it stands, and so does what follows.
          out += c;
          out += k;
          break;
        }
    }
  return trim (out);
}

std::string entitytext (const Reader &rd, const Rec &r)
{
  if (r.type == "TEXT")
    return careted (rd.decode (r.str (1, "")));
  std::string raw;
  for (const Pair &p : r.pairs)
    if (p.code == 3)
      raw += p.value;
  raw += r.str (1, "");
  return mtextplain (careted (rd.decode (raw)));
}

}

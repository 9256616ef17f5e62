/*
 * Encodes code points as UTF-8, mends text that is not valid UTF-8 and reads four-digit
 * hexadecimal escapes.
 */
#include "utf8.h"

namespace dxf {

namespace {

const char replacement[] = "\xEF\xBF\xBD";

}

void pututf8 (std::string &out, unsigned long cp)
{
  // Tested first, since the three-byte branch below would otherwise encode a surrogate.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    out += replacement;
  else if (cp < 0x80)
    out += static_cast<char> (cp);
  else if (cp < 0x800)
    {
      // The top bits go in the lead byte and six in each byte after it: 0xB5 becomes C2 B5.
      out += static_cast<char> (0xC0 | (cp >> 6));
      out += static_cast<char> (0x80 | (cp & 0x3F));
    }
  else if (cp < 0x10000)
    {
      out += static_cast<char> (0xE0 | (cp >> 12));
      out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char> (0x80 | (cp & 0x3F));
    }
  else
    {
      out += static_cast<char> (0xF0 | (cp >> 18));
      out += static_cast<char> (0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char> (0x80 | (cp & 0x3F));
    }
}

std::string mendutf8 (std::string t)
{
  if (validutf8 (t))
    return t;
  std::string out;
  out.reserve (t.size () + 8);
  for (std::size_t i = 0; i < t.size ();)
    {
      const std::size_t n = utf8at (t, i);
      if (n)
        out.append (t, i, n);
      else
        out += replacement;
      // A bad byte advances by one, so two in a row give two replacements.
      i += n ? n : 1;
    }
  return out;
}

bool escapeat (std::string_view t, std::size_t i, unsigned &v)
{
  // i may be at most t.size (), as compare throws beyond it.
  if (t.compare (i, 3, "\\U+") != 0 || i + 7 > t.size ())
    return false;
  // v is overwritten even when a later digit fails, so it counts only after true.
  v = 0;
  for (std::size_t k = i + 3; k < i + 7; k++)
    {
      const char c = t[k];
      unsigned d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return false;
      v = v * 16 + d;
    }
  return true;
}

}

/*
 * Reduces MTEXT markup to plain text in a single pass and picks the text out of a record. TEXT is
 * only decoded, while MTEXT is joined and decoded before its markup is stripped.
 */
#include "mtext.h"

#include "loader.h"
#include "scan.h"

namespace dxf {

std::string mtextplain (std::string_view t)
{
  std::string out;
  const std::size_t n = t.size ();
  for (std::size_t i = 0; i < n; i++)
    {
      const char c = t[i];
      if (c == '{' || c == '}')
        continue;
      // A lone backslash at the very end has no code to introduce and is kept.
      if (c != '\\' || i + 1 == n)
        {
          out += c;
          continue;
        }
      const char k = t[++i];
      switch (k)
        {
        case 'P':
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
          // Copies up to the semicolon: "\S1^2;" gives "1/2".
          for (i++; i < n && t[i] != ';'; i++)
            out += t[i] == '^' || t[i] == '#' ? '/' : t[i];
          break;
        default:
          // Skips code and value, so "\H2.5;abc" gives "abc"; without a semicolon the rest is
          // dropped.
          while (i < n && t[i] != ';')
            i++;
          break;
        }
    }
  return trim (out);
}

std::string entitytext (const Reader &rd, const Rec &r)
{
  if (r.type == "TEXT")
    return rd.decode (r.str (1, ""));
  std::string raw;
  for (const Pair &p : r.pairs)
    if (p.code == 3)
      raw += p.value;
  raw += r.str (1, "");
  return mtextplain (rd.decode (raw));
}

}

/*
 * Encodes code points as UTF-8 and checks or repairs byte strings. utf8at judges one sequence at a
 * time; validutf8 and mendutf8 both step through the text by the length it returns, where 0 means
 * malformed. Code points that cannot be encoded and bytes that cannot be decoded become the
 * replacement mark.
 */
#include "utf8.h"

namespace dxf {

const char replacement[] = "\xEF\xBF\xBD";

void pututf8 (std::string &out, unsigned long cp)
{
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    out += replacement;
  else if (cp < 0x80)
    out += static_cast<char> (cp);
  else if (cp < 0x800)
    {
      // U+00E9 gives 0xC3 0xA9: the top five bits, then the low six.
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

// i must be below t.size (), since the first byte is read unchecked.
std::size_t utf8at (std::string_view t, std::size_t i)
{
  const auto b = [&t] (std::size_t k) { return static_cast<unsigned char> (t[k]); };
  const unsigned char c = b (i);
  if (c < 0x80)
    return 1;
  // The second byte's range excludes overlong forms, surrogates and values
  // past U+10FFFF at once (the table of well-formed sequences).
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF)
    len = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    {
      len = 3;
      if (c == 0xE0)
        lo = 0xA0;
      else if (c == 0xED)
        hi = 0x9F;
    }
  else if (c >= 0xF0 && c <= 0xF4)
    {
      len = 4;
      if (c == 0xF0)
        lo = 0x90;
      else if (c == 0xF4)
        hi = 0x8F;
    }
  else
    return 0;
  // The length test comes first so that b (i + 1) is not read past the end.
  if (len > t.size () - i || b (i + 1) < lo || b (i + 1) > hi)
    return 0;
  for (std::size_t k = 2; k < len; k++)
    if (b (i + k) < 0x80 || b (i + k) > 0xBF)
      return 0;
  return len;
}

bool validutf8 (std::string_view t)
{
  for (std::size_t i = 0, n; i < t.size (); i += n)
    if (! (n = utf8at (t, i)))
      return false;
  return true;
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
      // A bad byte is skipped alone, so a cut-off 0xE2 0x82 at the end yields two marks.
      i += n ? n : 1;
    }
  return out;
}

}

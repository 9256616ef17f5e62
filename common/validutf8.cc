/*
 * Checks UTF-8 one sequence at a time: utf8at judges the sequence at an index, and validutf8 steps
 * by the lengths it returns.
 */
#include "validutf8.h"

// Needs i < t.size (), since the lead byte is read unchecked.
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
  // The length is tested first, so a cut-off sequence is never read past its end. E0 80 80 fails
  // here, as 0x80 is below 0xA0.
  if (len > t.size () - i || b (i + 1) < lo || b (i + 1) > hi)
    return 0;
  for (std::size_t k = 2; k < len; k++)
    if (b (i + k) < 0x80 || b (i + k) > 0xBF)
      return 0;
  return len;
}

bool validutf8 (std::string_view t)
{
  // A length of 0 ends the loop at once; empty text is valid.
  for (std::size_t i = 0, n; i < t.size (); i += n)
    if (! (n = utf8at (t, i)))
      return false;
  return true;
}

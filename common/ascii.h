// Case folding of ASCII letters only: file keywords and command words are
// compared as bytes, whatever the locale says of other characters.
#pragma once

#include <string>
#include <string_view>

inline char asciilower (char c)
{
  return c >= 'A' && c <= 'Z' ? char (c - 'A' + 'a') : c;
}

inline char asciiupper (char c)
{
  return c >= 'a' && c <= 'z' ? char (c - 'a' + 'A') : c;
}

inline std::string uppered (std::string_view s)
{
  std::string t (s);
  for (char &c : t)
    c = asciiupper (c);
  return t;
}

// Equal when folded to one case.
inline bool sameword (std::string_view a, std::string_view b)
{
  if (a.size () != b.size ())
    return false;
  for (std::size_t i = 0; i < a.size (); i++)
    if (asciilower (a[i]) != asciilower (b[i]))
      return false;
  return true;
}

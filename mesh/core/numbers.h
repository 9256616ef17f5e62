// Decimal numbers in text files, read as the C library's strtod reads them
// but at from_chars speed.
#pragma once

// Reads one number at p (leading white space skipped, as strtod does) from a
// text that ends with a zero byte at or before end. Returns the position
// after it, or nullptr when no number starts there.
const char *readdouble (const char *p, const char *end, double &out);

// The C locale's isspace.
inline bool blank (char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');
}

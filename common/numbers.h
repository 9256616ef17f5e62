// Decimal numbers in text, read exactly as the C library's strtod reads them
// (leading white space, an optional sign, "inf", "nan", hexadecimal,
// saturation to infinity, underflow to zero) but at from_chars speed.
#pragma once

// The C locale's isspace.
inline bool blank (char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one number from the text [p, end), which need not end in a zero
// byte. Returns the position after the number, or nullptr when none starts
// there (out is then left alone).
const char *readnumber (const char *p, const char *end, double &out);

#include "numbers.h"

#include <charconv>
#include <cstdlib>

const char *readdouble (const char *p, const char *end, double &out)
{
  while (p < end && blank (*p))
    p++;
  if (p < end && (*p == '-' || *p == '.' || (*p >= '0' && *p <= '9')))
    {
      double v;
      const auto r = std::from_chars (p, end, v, std::chars_format::general);
      // strtod reads further or differently in a few cases: hexadecimal
      // ("0x1p3" stops at the x here) and values out of range (underflow to
      // zero or a subnormal, overflow to infinity).
      if (r.ec == std::errc () && (r.ptr == end || (*r.ptr != 'x' && *r.ptr != 'X')))
        {
          out = v;
          return r.ptr;
        }
    }
  // p always points into a zero-terminated text, so strtod stops in time.
  char *stop;
  out = std::strtod (p, &stop);
  return stop == p ? nullptr : stop;
}

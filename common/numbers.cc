#include "numbers.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace {

// strtod's own answer on a zero-terminated copy of the token: the rare forms
// (hexadecimal, "+", values out of range) are not worth a second parser.
const char *bystrtod (const char *p, const char *end, double &out)
{
  const char *stop = p;
  while (stop < end && ! blank (*stop) && *stop != '\0')
    stop++;
  const std::string copy (p, stop);
  char *last = nullptr;
  const double v = std::strtod (copy.c_str (), &last);
  if (last == copy.c_str ())
    return nullptr;
  out = v;
  return p + (last - copy.c_str ());
}

}

const char *readnumber (const char *p, const char *end, double &out)
{
  while (p < end && blank (*p))
    p++;
  if (p < end && (*p == '-' || *p == '.' || (*p >= '0' && *p <= '9')))
    {
      double v;
      const auto r = std::from_chars (p, end, v, std::chars_format::general);
      // from_chars stops at the x of "0x1p3", where strtod reads on.
      if (r.ec == std::errc () && (r.ptr == end || (*r.ptr != 'x' && *r.ptr != 'X')))
        {
          out = v;
          return r.ptr;
        }
    }
  return bystrtod (p, end, out);
}

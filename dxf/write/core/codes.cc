#include "codes.h"

#include <cmath>

namespace dxf {

int colourcode (double x)
{
  // Symmetric, so that a hidden layer's colour can be negated.
  if (! (std::fabs (x) < 2147483648.0))
    return 256;
  return static_cast<int> (std::trunc (x));
}

int lwcode (double mm)
{
  static const int std[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (std::isnan (mm))
    return -1;
  // Compared as doubles, so a may be any size; past the thickest entry
  // every distance of an infinity would be equal.
  const double a = std::round (mm * 100);
  if (a >= 211)
    return 211;
  int best = std[0];
  for (int c : std)
    if (std::fabs (a - c) < std::fabs (a - best))
      best = c;
  return best;
}

int dimblocknumber (std::string_view name)
{
  if (name.size () < 3 || name.size () > 9 || name[0] != '*' || (name[1] != 'D' && name[1] != 'd'))
    return -1;
  int n = 0;
  for (char c : name.substr (2))
    {
      if (c < '0' || c > '9')
        return -1;
      n = n * 10 + (c - '0');
    }
  return n;
}

}

// The one refusal of numbers that are not finite. No Octave here.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "reporting.h"

namespace solid {

// A size, an angle or a coordinate: Open CASCADE's builders hang, run out of
// memory or give NaN coordinates on one that is not finite, so it is refused
// with what it is.
inline void finite (std::initializer_list<double> values, const std::string &caller,
                    const char *what)
{
  for (double x : values)
    if (! std::isfinite (x))
      callerfails (caller, "%s must be finite.", what);
}

}

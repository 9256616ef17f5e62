// Doubles for the geometry targets as users' matrices may hold them: a byte
// picks the kind (NaN, the infinities, the extremes, subnormals, signed zero,
// a coarse grid value or raw bits), so each is reached without luck and
// coincident points are common.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "fuzzing.h"

namespace fuzzing {

inline double number (bytes &in)
{
  using lim = std::numeric_limits<double>;
  switch (in.byte () % 12)
    {
    case 0:
      return lim::quiet_NaN ();
    case 1:
      return lim::infinity ();
    case 2:
      return -lim::infinity ();
    case 3:
      return lim::max ();
    case 4:
      return -lim::max ();
    case 5:
      return lim::min ();
    case 6:
      return lim::denorm_min ();
    case 7:
      return -0.0;
    case 8:
      return in.raw<double> ();
    case 9:
      return std::ldexp (in.raw<std::int16_t> (), int (in.byte () % 128) - 64);
    default:
      return in.raw<std::int8_t> () / 4.0;
    }
}

}

// The loop check: which closed planar outlines cross or touch themselves,
// which pairs touch or cross each other, and which lies inside which. The
// work is done in 2D in a frame's coordinates.
#pragma once

#include <vector>

#include <gp_XYZ.hxx>

#include "planar.h"

namespace solid {

struct loopverdict
{
  std::vector<bool> cross;                // per loop
  std::vector<std::vector<bool>> meet;    // symmetric, false on the diagonal
  std::vector<std::vector<bool>> inside;  // inside[i][j]: loop i inside loop j
};

// Every path is taken as closed, whatever it says. A 3D point P maps to
// ((P - origin) . x, (P - origin) . y) with the axes as given, unnormalised.
// Open CASCADE's construction failures (a zero-length segment, an arc of
// three points on no circle, a bad spline, a loop that makes no wire) throw.
loopverdict loopcheck (const std::vector<path> &loops, const gp_XYZ &origin, const gp_XYZ &x,
                       const gp_XYZ &y);

}

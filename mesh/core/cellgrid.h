// A square grid over the plane, for finding segments that meet without
// testing every pair: segments that meet share a cell.
#pragma once

#include <cstdint>
#include <vector>

#include "fitpiece.h"

namespace mesh {

// A square grid over the plane: cells of side `side' from corner, indices
// clamped to [0, lastx] and [0, lasty]. cells appends the cells, as x << 32 |
// y, that the segment from a to b passes through, those it touches at their
// borders and those within eps cells of it included: segments that meet
// share a cell.
struct cellgrid
{
  pt corner;
  double side = 1, eps = 0, lastx = 0, lasty = 0;
  void cells (pt a, pt b, std::vector<std::uint64_t> &out) const;
};

}

// Plane sections: a triangle mesh cut by the plane z = 0, the cut as regions
// (outlines counter-clockwise, holes clockwise) and open chains, in x and y.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fitpiece.h"
#include "meshout.h"

namespace mesh {

struct region
{
  std::vector<pt> outline;
  std::vector<std::vector<pt>> holes;
};

struct sectioned
{
  std::vector<region> regions;
  std::vector<std::vector<pt>> open;
};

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

// v: n x 3 vertices; tri: 0-based corners, three per triangle, each below n.
// Chain ends within gap are joined (gap <= 0: no joining).
sectioned section (matview v, const std::vector<std::size_t> &tri, double gap);

}

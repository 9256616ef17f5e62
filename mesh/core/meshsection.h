// Plane sections: a triangle mesh cut by the plane z = 0, the cut as regions
// (outlines counter-clockwise, holes clockwise) and open chains, in x and y.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cellgrid.h"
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

// v: n x 3 vertices; tri: 0-based corners, three per triangle, each below n.
// Chain ends within gap are joined (gap <= 0: no joining).
sectioned section (matview v, const std::vector<std::size_t> &tri, double gap);

}

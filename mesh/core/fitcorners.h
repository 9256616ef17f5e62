// Sharp corners of a chain: points where it turns by more than an angle over
// the feature length, confirmed by two fitted lines and moved to where those
// lines meet. Noise, hairpins and smooth bends are not corners.
#pragma once

#include <cstddef>
#include <vector>

#include "fitpiece.h"

namespace mesh {

struct corner
{
  std::size_t index;  // the corner point in the chain
  pt at;              // where the fitted lines meet
};

// Confirmed corners in ascending index order; the chain has at least 3 points.
std::vector<corner> corners (const std::vector<pt> &chain, bool closed, double tol, double angle,
                             double length);

}

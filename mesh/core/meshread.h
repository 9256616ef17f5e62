// The triangle soup that every mesh reader returns and welding consumes.
#pragma once

#include <cstdint>

#include "bigvec.h"

namespace mesh {

struct meshread
{
  bigvec<double> corners;          // x, y, z per corner; three corners per triangle
  bigvec<std::int64_t> source;     // file vertex of each corner; empty without shared vertices
  bigvec<double> cornercolours;    // r, g, b per corner, or empty
  bigvec<double> trianglecolours;  // r, g, b per triangle, or empty
};

// The colour given to what a file leaves uncoloured beside coloured parts.
constexpr double grey[3] = {0.72, 0.74, 0.78};

}

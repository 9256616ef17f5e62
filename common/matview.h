// A read-only view of a column-major matrix of doubles, the layout in which
// Octave's matrices arrive; the cores read them in place.
#pragma once

#include <cstddef>

struct matview
{
  const double *p = nullptr;
  std::size_t rows = 0, cols = 0;

  double operator() (std::size_t i, std::size_t k) const { return p[i + rows * k]; }
};

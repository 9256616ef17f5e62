// A read-only view of a column-major matrix of doubles, the layout in which
// the mesh matrices arrive; the writers read them in place.
#pragma once

#include <cstddef>

namespace mesh {

struct matview
{
  const double *p = nullptr;
  std::size_t rows = 0, cols = 0;

  double operator() (std::size_t i, std::size_t k) const { return p[i + rows * k]; }
};

// The mesh matrices as "write" takes them: V, F, VC, FC.
struct meshout
{
  matview v, f, vc, fc;
};

}

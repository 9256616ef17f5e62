// A DIMENSION record as one call of the drawing's dimension methods,
// computed from its definition points.
#pragma once

#include <string>

#include "records.h"

namespace dxf {

struct DimCall
{
  std::string method;   // dim, angdim, diam, radius or ordinate
  double p[3][2] = {};  // points in the method's order
  double r = 0;         // offset or radius
  double angle = 0;     // diam and radius
  std::string word;     // dim: direction; ordinate: axis
};

// Bad "type" for a kind not drawn, "invalid" for degenerate points. The
// points are scaled; the text is not this function's.
DimCall dimcall (const Rec &r, double scale);

}

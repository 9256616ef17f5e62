// A HATCH record's positional run of groups read in one forward pass: the
// pattern data and every boundary loop as pieces still free of Octave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "knots.h"
#include "records.h"
#include "types.h"

namespace dxf {

// One piece of a boundary loop. Polylines are OCS vertices in the hatch's
// plane; ellipses and splines are in world coordinates.
struct HPiece
{
  enum Kind { polyline, ellipse, spline } kind = polyline;
  std::vector<PV> vertices;
  bool closed = false;
  EllipseArc arc;
  int degree = 3;
  Nurbs data;
};

struct HLoop
{
  int flags = 0;  // bit 2: a polyline loop
  std::vector<HPiece> pieces;
};

struct HatchIn
{
  std::string pattern;
  bool solid = false;
  double angle = 0;
  double scale = 1;
  double spacing = 0;
  V3 normal {0, 0, 1};
  double elevation = 0;
  std::vector<HLoop> loops;
  // Loop items visited (loops, vertices, edges, knots, points, sources):
  // never more than the record's pairs.
  std::uint64_t items = 0;
};

// Missing groups take their defaults and counts are bounded by the pairs
// left; Bad "invalid" once defaulted spline knots and points outnumber the
// record's pairs.
HatchIn hatchtags (const Rec &r, double scale);

}

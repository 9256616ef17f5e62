// The edge and face reports: one row per edge or face of a shape, in
// sub-shape number order, so that edges and faces can be chosen by kind,
// direction, place or neighbours and then named by number.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

namespace solid {

// Directions and boxes of a row; NaN where a row has no direction.
using triple = std::array<double, 3>;
using boxrow6 = std::array<double, 6>;

struct edgereport
{
  std::vector<std::string> kinds;  // line, circle, ellipse, bspline, other, degenerate
  std::vector<triple> directions;  // a line's direction or a conic's axis
  std::vector<boxrow6> boxes;
  std::vector<bool> flags;              // degenerate, or a seam of one of its faces
  std::vector<std::vector<int>> faces;  // ascending 1-based face numbers
};

struct facereport
{
  std::vector<std::string> kinds;  // plane, cylinder, cone, sphere, torus,
                                   // bspline, revolution, extrusion, other
  std::vector<triple> normals;     // planes only; turned for reversed faces
  std::vector<triple> axes;        // cylinder, cone, torus, revolution
  std::vector<boxrow6> boxes;
};

edgereport edgeinfo (const TopoDS_Shape &shape);
facereport faceinfo (const TopoDS_Shape &shape);

}

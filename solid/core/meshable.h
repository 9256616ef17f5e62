// Whether Open CASCADE's mesher can cover a shape in bounded time and
// memory. Its work grows with the shape's extent over the deflection, faster
// than the square of it on curved faces, and a bounding box that is not
// finite makes it throw from inside its worker threads, where nothing can
// catch it. Header-only so that the viewer shares it.
#pragma once

#include <cmath>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

// Measured on a sphere: 10 s and 340 MB at an extent (the box's diagonal)
// of 35 000 deflections, 65 s and 1.7 GB at 115 000.
constexpr double mostsegments = 40000;

// The diagonal of the shape's bounding box without triangulation: 0 for a
// shape without geometry, not finite when its geometry is not.
inline double extent (const TopoDS_Shape &shape)
{
  Bnd_Box box;
  BRepBndLib::Add (shape, box, false);
  if (box.IsVoid ())
    return 0;
  double x0, y0, z0, x1, y1, z1;
  box.Get (x0, y0, z0, x1, y1, z1);
  if (box.IsOpen ())
    return HUGE_VAL;
  return std::sqrt ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
}

inline bool meshable (const TopoDS_Shape &shape, double deflection)
{
  const double d = extent (shape);
  return std::isfinite (d) && d <= mostsegments * deflection;
}

}

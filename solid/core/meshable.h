// The extent of a shape, the measure of its size the mesher's work starts
// from: a bounding box that is not finite makes the mesher throw from inside
// its worker threads, where nothing can catch it. Header-only so that the
// viewer shares it.
#pragma once

#include <cmath>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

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

}

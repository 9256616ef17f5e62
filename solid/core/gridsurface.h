// A smooth surface fitted through a grid of points, as a face or thickened
// into a slab. No Octave here.
#pragma once

#include <string>

#include <TopoDS_Shape.hxx>

#include "matview.h"

namespace solid {

// Grid point (i, j) is (x(i, j), y(i, j), z(i, j)); U runs along the columns.
// A face when t1 and t2 are both 0, else the solid reaching t1 along the
// surface's normal and t2 against it.
TopoDS_Shape gridsurface (const matview &x, const matview &y, const matview &z, double t1,
                          double t2, const std::string &caller);

}

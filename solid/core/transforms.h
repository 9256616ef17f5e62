// Shape transformations shared by several commands, and the directions they
// are built from.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>

namespace solid {

// The row as a unit direction: kept as it is when its squares sum to exactly
// 1, else divided by its length. A zero row, and one with a NaN or infinite
// entry or too large to square, is no direction: Open CASCADE's zero-norm
// construction error, the one gp_Dir raises for zero. (gp_Dir alone lets a
// NaN through, and NaN coordinates can hang the booleans later.)
gp_Dir unitdir (const gp_XYZ &row);

// A copy of the shape moved by a rigid transformation (geometry copied).
TopoDS_Shape transform (const TopoDS_Shape &shape, const gp_Trsf &trsf);

// The shape with its planar B-spline and Bezier faces rebuilt on true planes.
TopoDS_Shape planarize (const TopoDS_Shape &shape);

}

// Shape transformations shared by several commands.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

// A copy of the shape moved by a rigid transformation (geometry copied).
TopoDS_Shape transform (const TopoDS_Shape &shape, const gp_Trsf &trsf);

// The shape with its planar B-spline and Bezier faces rebuilt on true planes.
TopoDS_Shape planarize (const TopoDS_Shape &shape);

// Small routines on shapes that many commands share: what a sub-shape
// number means, counting, listing solids.
#pragma once

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

// Number of distinct sub-shapes of a kind; 0 for a null shape.
int count (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind);

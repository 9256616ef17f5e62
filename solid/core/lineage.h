// Which input solids each result solid descends from. Input solids are
// numbered from 1 over all inputs in order, and within an input in map
// order; inputs without solids take no number.
#pragma once

#include <vector>

#include <BRepBuilderAPI_MakeShape.hxx>
#include <TopoDS_Shape.hxx>

#include "shapes.h"

namespace solid {

// From op's history: a result solid descends from the inputs whose faces it
// kept, or whose faces or edges became its faces. A face claimed by several
// inputs counts for the lowest number.
lineagesets lineage (BRepBuilderAPI_MakeShape &op, const std::vector<TopoDS_Shape> &inputs,
                     const TopoDS_Shape &result);

// From bounding boxes: a result solid descends from every input solid whose
// box meets its own (touching counts).
lineagesets overlap (const TopoDS_Shape &input, const TopoDS_Shape &result);

}

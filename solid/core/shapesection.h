// The cross-section of a shape by the plane z = 0 of its frame.
#pragma once

#include <string>
#include <vector>

#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <TopoDS_Shape.hxx>

#include "regions.h"

namespace solid {

// The regions where the plane z = 0 cuts the shape (already moved into the
// frame); none when the plane misses it. Raises the caller's failure when
// Open CASCADE cannot cut it or drops a piece of the cut.
std::vector<regionout> sectionof (const TopoDS_Shape &shape, const std::string &caller);

// True when a section edge of the common bounds material on one side only
// (probed at tolerance beside its middle) yet is not among the result's
// edges: Open CASCADE left out a piece of the cut.
bool cutbroken (const TopoDS_Shape &shape, BRepAlgoAPI_BuilderAlgo &common, double tolerance);

}

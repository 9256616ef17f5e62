// One side of a tapered extrusion: the region pushed along its normal with
// its walls leaning. Walls of lines and arcs are drafted from a prism; other
// edges take ruled lofts between each wire and its offset copy at the far
// end.
#pragma once

#include <string>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec.hxx>

#include "planar.h"

namespace solid {

// The wire offset in its own plane (sharp corners; a positive distance
// encloses more) and moved by v. Only the first wire of the offset counts.
TopoDS_Wire offsetwire (const TopoDS_Wire &w, double distance, const gp_Vec &v,
                        const std::string &caller);

// The closed ruled solid between two wires.
TopoDS_Shape ruled (const TopoDS_Wire &first, const TopoDS_Wire &second, const std::string &caller);

// The side between heights h0 and h1 (0 <= h0 < h1) along the region's
// normal, its walls leaning by a radians from the region's plane: a positive
// angle shrinks the sections as they rise (outline inward, holes outward).
// Exactly zero is the straight prism.
TopoDS_Shape taperedside (const region &r, double h0, double h1, double a,
                          const std::string &caller);

}

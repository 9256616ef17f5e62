// One side of a tapered extrusion: the region pushed along its normal with
// its walls leaning, built from ruled lofts between each wire and its
// offset copy at the far end.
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

// The side from the region's plane to height h along its normal, walls
// leaning by a radians: a positive angle shrinks the far end (outline
// inward, holes outward). Exactly zero is the straight prism.
TopoDS_Shape taperedside (const region &r, double h, double a, const std::string &caller);

}

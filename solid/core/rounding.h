// Rounding, bevelling and hollowing a shape. Each checks what Open CASCADE
// returns and reports a failure in its own words under the caller's name.
#pragma once

#include <string>
#include <vector>

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include "combine.h"

namespace solid {

// Rounds the edges with radius r.
outcome fillet (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges, double r,
                const std::string &caller);

// Bevels the edges: by distance d[0] and angle (degrees) measured from face
// when angle > 0; by d[0] on face and d[1] on the other face when d holds
// two distances; otherwise by d[0] on both faces.
outcome chamfer (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges,
                 const std::vector<double> &d, double angle, const TopoDS_Shape &face,
                 const std::string &caller);

// Hollows the shape into walls of thickness t, inward or outward, opening
// the given faces; each of the further faces gets its own thickness. With no
// face to open the wall is a closed hollow.
outcome hollow (const TopoDS_Shape &shape, const TopTools_ListOfShape &open, double t, bool outward,
                const TopTools_ListOfShape &faces, const std::vector<double> &thicknesses,
                const std::string &caller);

}

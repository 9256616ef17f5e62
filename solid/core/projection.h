// The shadow of a shape on the plane z = 0 seen along Z, as regions. No
// Octave here.
#pragma once

#include <string>
#include <vector>

#include <Bnd_Box.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "regions.h"

namespace solid {

// Refuses a box reaching beyond 1e99 from the origin: the plane that the
// projection and the section cut around it would reach past 1e100, which
// Open CASCADE takes for infinite.
void checkreach (const Bnd_Box &box, const std::string &caller);

// The regions the shape (in frame coordinates) covers when projected along
// Z; none for a shape without geometry.
std::vector<regionout> projection (const TopoDS_Shape &shape, const std::string &caller);

// The face with every run of collinear straight edges of a wire made one
// straight edge (edges straight within t count); the face itself when
// nothing changes or the rebuild fails.
TopoDS_Face joinstraight (const TopoDS_Face &face, double t);

}

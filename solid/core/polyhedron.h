// A closed triangle mesh made solid: planar faces sewn by shared vertices
// and edges, one shell per connected part, cavities and overlaps sorted out.
// No Octave here.
#pragma once

#include <cstddef>
#include <string>

#include <TopoDS_Shape.hxx>

#include "matview.h"

namespace solid {

// V one vertex per row (x, y, z); T one triangle per row of 1-based vertex
// numbers, truncated toward zero. A solid, a compound of solids apart, or
// their union; coplanar neighbours merged into one face when unify is set.
TopoDS_Shape polyhedron (const matview &v, const matview &t, bool unify, const std::string &caller);

}

// A closed triangle mesh made solid: planar faces sewn by shared vertices
// and edges, one shell per connected part, cavities and overlaps sorted out.
// No Octave here.
#pragma once

#include <cstddef>
#include <string>

#include <TopoDS_Shape.hxx>

namespace solid {

// A column-major matrix of doubles as Octave holds it.
struct table
{
  const double *data;
  std::size_t rows, cols;
  double at (std::size_t r, std::size_t c) const { return data[c * rows + r]; }
};

// V one vertex per row (x, y, z); T one triangle per row of 1-based vertex
// numbers, truncated toward zero. A solid, a compound of solids apart, or
// their union; coplanar neighbours merged into one face when unify is set.
TopoDS_Shape polyhedron (const table &v, const table &t, bool unify, const std::string &caller);

}

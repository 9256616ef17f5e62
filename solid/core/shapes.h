// Small routines on shapes that many commands share: what a sub-shape
// number means, counting, listing solids, gathering, boxes, and the
// in-memory form of a lineage.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Bnd_Box.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

// One ascending set of 1-based input-solid numbers per result solid.
using lineagesets = std::vector<std::set<int>>;

// Number of distinct sub-shapes of a kind; 0 for a null shape.
int count (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind);

// The sub-shapes of a kind with the given 1-based numbers (fractions
// truncated), in the order of the numbers. A number that names no sub-shape
// (0, negative, beyond the count, NaN) throws a failure under the caller.
TopTools_ListOfShape picked (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind,
                             const double *numbers, std::size_t n, const std::string &caller);

// The solids of a shape in map order, or the shape itself when it has none.
std::vector<TopoDS_Shape> eachsolid (const TopoDS_Shape &shape);

// One shape as it is; none or several in a new compound, in order. Null
// shapes are left out, since a compound cannot hold them.
TopoDS_Shape gather (const std::vector<TopoDS_Shape> &shapes);

// xmin, ymin, zmin, xmax, ymax, zmax without shape tolerances.
std::array<double, 6> bounds (const TopoDS_Shape &shape);

// The box with shape tolerances (its gap), or nothing for a null shape or
// one without geometry.
std::optional<Bnd_Box> tolerantbox (const TopoDS_Shape &shape);

// A rectangle in the plane z = 0 reaching well past box's x and y on every
// side, for cutting or splitting the shape inside.
TopoDS_Face coverface (const Bnd_Box &box);

// Writes the bounds into row r (0-based) of any matrix with m(r, c).
template <class M>
void boxrow (const TopoDS_Shape &shape, M &m, int r)
{
  const std::array<double, 6> b = bounds (shape);
  for (int c = 0; c < 6; c++)
    m (r, c) = b[c];
}

// The lineage of a result whose solids are the n input solids, one to one.
lineagesets itself (int n);

}

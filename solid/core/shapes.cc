/*
 * Numbers the sub-shapes of a shape, turns such numbers back into sub-shapes, splits and regroups
 * solids, and measures boxes. The numbering is the order in which TopExp::MapShapes fills an
 * indexed map, starting at 1 and holding a shared sub-shape once. No map outlives its call, so
 * numbers from one routine fit another only for the same shape and kind.
 */
#include "shapes.h"

#include <cmath>
#include <cstdio>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>

#include "reporting.h"

namespace solid {

namespace {

const char *kindword (TopAbs_ShapeEnum kind)
{
  switch (kind)
    {
    case TopAbs_FACE:
      return "face";
    case TopAbs_EDGE:
      return "edge";
    case TopAbs_VERTEX:
      return "vertex";
    case TopAbs_SOLID:
      return "solid";
    default:
      return "sub-shape";
    }
}

std::string numbertext (double x)
{
  if (std::isnan (x))
    return "NaN";
  if (std::isinf (x))
    return x > 0 ? "Inf" : "-Inf";
  char buf[32];
  std::snprintf (buf, sizeof buf, "%.15g", x);
  return buf;
}

}

int count (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind)
{
  if (shape.IsNull ())
    return 0;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes (shape, kind, map);
  return map.Extent ();
}

TopTools_ListOfShape picked (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind,
                             const double *numbers, std::size_t n, const std::string &caller)
{
  // A null shape leaves the map empty, so any number is then refused.
  TopTools_IndexedMapOfShape map;
  if (! shape.IsNull ())
    TopExp::MapShapes (shape, kind, map);
  TopTools_ListOfShape out;
  for (std::size_t i = 0; i < n; i++)
    {
      // Truncation goes toward zero: 2.9 picks number 2, while 0.9 becomes 0 and is refused.
      const double k = std::trunc (numbers[i]);
      // Compared as doubles: NaN and huge values never reach an int.
      if (! (k >= 1 && k <= map.Extent ()))
        callerfails (caller, "there is no %s number %s.", kindword (kind),
                     numbertext (numbers[i]).c_str ());
      out.Append (map.FindKey (static_cast<int> (k)));
    }
  return out;
}

std::vector<TopoDS_Shape> eachsolid (const TopoDS_Shape &shape)
{
  TopTools_IndexedMapOfShape solids;
  if (! shape.IsNull ())
    TopExp::MapShapes (shape, TopAbs_SOLID, solids);
  // A null shape ends here too, so the list is never empty, though its one entry may be null.
  if (solids.IsEmpty ())
    return {shape};
  std::vector<TopoDS_Shape> out;
  out.reserve (solids.Extent ());
  for (int i = 1; i <= solids.Extent (); i++)
    out.push_back (solids (i));
  return out;
}

TopoDS_Shape gather (const std::vector<TopoDS_Shape> &shapes)
{
  // A single null shape comes back null, whereas an empty list gives an empty compound.
  if (shapes.size () == 1)
    return shapes.front ();
  TopoDS_Builder builder;
  TopoDS_Compound c;
  builder.MakeCompound (c);
  for (const TopoDS_Shape &s : shapes)
    if (! s.IsNull ())
      builder.Add (c, s);
  return c;
}

std::array<double, 6> bounds (const TopoDS_Shape &shape)
{
  Bnd_Box box;
  BRepBndLib::AddOptimal (shape, box, false, false);
  std::array<double, 6> b;
  box.Get (b[0], b[1], b[2], b[3], b[4], b[5]);
  return b;
}

std::optional<Bnd_Box> tolerantbox (const TopoDS_Shape &shape)
{
  if (shape.IsNull ())
    return std::nullopt;
  Bnd_Box box;
  BRepBndLib::Add (shape, box, true);
  // Bnd_Box::Get throws on a void box, so callers get no box instead.
  if (box.IsVoid ())
    return std::nullopt;
  return box;
}

TopoDS_Face coverface (const Bnd_Box &box)
{
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get (xmin, ymin, zmin, xmax, ymax, zmax);
  // The added 1 keeps the margin positive for a box without width. For x 0 to 10 and y 0 to 4, m
  // is 15 and the face spans x -15 to 25, y -15 to 19.
  const double m = (xmax - xmin + 1) + (ymax - ymin);
  return BRepBuilderAPI_MakeFace (gp_Pln (gp::XOY ()), xmin - m, xmax + m, ymin - m, ymax + m)
    .Face ();
}

lineagesets itself (int n)
{
  // A negative n would turn into a huge unsigned size.
  lineagesets sets (n > 0 ? n : 0);
  for (int i = 0; i < n; i++)
    sets[i].insert (i + 1);
  return sets;
}

}

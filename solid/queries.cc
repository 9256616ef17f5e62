// The simple queries: validity, counts, the bounding box, the version.
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Version.hxx>

#include "args.h"
#include "commands.h"
#include "shapes.h"
#include "shapevalue.h"

namespace cmd {

octave_value_list valid (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  // Empty shape data holds nothing that could be at fault, as an empty
  // compound; the analyzer itself throws on a null shape.
  if (shape.IsNull ())
    return ovl (true);
  return ovl (BRepCheck_Analyzer (shape, true, false).IsValid () == Standard_True);
}

octave_value_list count (const arglist &a, const std::string &caller)
{
  const std::string kind = a (3).string_value ();
  const TopoDS_Shape shape = toshape (a (2), caller);
  TopAbs_ShapeEnum k = TopAbs_SOLID;
  if (kind == "face")
    k = TopAbs_FACE;
  else if (kind == "edge")
    k = TopAbs_EDGE;
  else if (kind == "vertex")
    k = TopAbs_VERTEX;
  return ovl (double (solid::count (shape, k)));
}

octave_value_list bbox (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  Bnd_Box b;
  BRepBndLib::AddOptimal (shape, b, false, false);
  // Open CASCADE would refuse to read the empty box in its own words.
  if (b.IsVoid ())
    callererror (caller, "the shape has no geometry to bound.");
  double x0, y0, z0, x1, y1, z1;
  b.Get (x0, y0, z0, x1, y1, z1);
  RowVector r (6);
  r (0) = x0;
  r (1) = y0;
  r (2) = z0;
  r (3) = x1;
  r (4) = y1;
  r (5) = z1;
  return ovl (r);
}

octave_value_list version (const arglist &, const std::string &)
{
  return ovl (OCC_VERSION_COMPLETE);
}

}

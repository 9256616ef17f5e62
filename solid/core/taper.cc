#include "taper.h"

#include <cmath>
#include <vector>

#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include "boolean.h"
#include "reporting.h"
#include "transforms.h"

namespace solid {

namespace {

[[noreturn]] void notaper (const std::string &caller)
{
  callerfails (caller, "Open CASCADE could not compute the taper.");
}

}

TopoDS_Wire offsetwire (const TopoDS_Wire &w, double distance, const gp_Vec &v,
                        const std::string &caller)
{
  // A NaN or infinite distance (a taper of NaN or 90 degrees) would come
  // back "done" with coordinates that are no numbers.
  if (! std::isfinite (distance))
    notaper (caller);
  BRepOffsetAPI_MakeOffset offset (w, GeomAbs_Intersection, false);
  offset.Perform (distance, 0);
  if (! offset.IsDone ())
    notaper (caller);
  TopExp_Explorer ex (offset.Shape (), TopAbs_WIRE);
  if (! ex.More ())
    notaper (caller);
  gp_Trsf lift;
  lift.SetTranslation (v);
  return TopoDS::Wire (transform (ex.Current (), lift));
}

TopoDS_Shape ruled (const TopoDS_Wire &first, const TopoDS_Wire &second, const std::string &caller)
{
  BRepOffsetAPI_ThruSections loft (true, true, 1e-6);
  loft.AddWire (first);
  loft.AddWire (second);
  loft.Build ();
  if (! loft.IsDone ())
    notaper (caller);
  return loft.Shape ();
}

TopoDS_Shape taperedside (const region &r, double h, double a, const std::string &caller)
{
  const gp_Vec v = h * gp_Vec (r.normal);
  if (a == 0)
    return BRepPrimAPI_MakePrism (planarface (r), v, false, true).Shape ();
  const double d = std::tan (a) * h;
  std::vector<TopoDS_Shape> holes;
  for (const TopoDS_Wire &hole : r.holes)
    holes.push_back (ruled (hole, offsetwire (hole, d, v, caller), caller));
  const TopoDS_Shape body = ruled (r.outline, offsetwire (r.outline, -d, v, caller), caller);
  return planarize (cutall (body, holes, caller));
}

}

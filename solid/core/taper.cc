#include "taper.h"
#include "interrupt.h"

#include <cmath>
#include <optional>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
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

// The circle a wire runs round when all its edges are arcs of one circle
// whose axis is the normal.
std::optional<gp_Circ> circleof (const TopoDS_Wire &w, const gp_Dir &normal)
{
  std::optional<gp_Circ> c;
  for (TopExp_Explorer ex (w, TopAbs_EDGE); ex.More (); ex.Next ())
    {
      const BRepAdaptor_Curve e (TopoDS::Edge (ex.Current ()));
      if (e.GetType () != GeomAbs_Circle)
        return {};
      const gp_Circ k = e.Circle ();
      if (! k.Axis ().Direction ().IsParallel (normal, 1e-9))
        return {};
      if (! c)
        c = k;
      else if (k.Location ().Distance (c->Location ()) > 1e-7
               || std::fabs (k.Radius () - c->Radius ()) > 1e-7)
        return {};
    }
  return c;
}

// The tapered side of a circle as a true cone. The ruled loft between a
// circle and its offset gives spline seams, and once fused to something
// else the rim next to such a seam cannot be chamfered.
std::optional<TopoDS_Shape> cone (const TopoDS_Wire &w, double d, const gp_Vec &v,
                                  const gp_Dir &normal)
{
  const std::optional<gp_Circ> c = circleof (w, normal);
  if (! c || ! std::isfinite (d) || v.Magnitude () <= 1e-7)
    return {};
  const double top = c->Radius () + d;
  if (top <= 1e-7)
    return {};
  return BRepPrimAPI_MakeCone (gp_Ax2 (c->Location (), gp_Dir (v)), c->Radius (), top,
                               v.Magnitude ())
    .Shape ();
}

TopoDS_Shape tapered (const TopoDS_Wire &w, double d, const gp_Vec &v, const gp_Dir &normal,
                      const std::string &caller)
{
  if (const std::optional<TopoDS_Shape> k = cone (w, d, v, normal))
    return *k;
  return ruled (w, offsetwire (w, d, v, caller), caller);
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
  loft.Build (stoppable ());
  breakpoint ();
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
    holes.push_back (tapered (hole, d, v, r.normal, caller));
  const TopoDS_Shape body = tapered (r.outline, -d, v, r.normal, caller);
  return planarize (cutall (body, holes, caller));
}

}

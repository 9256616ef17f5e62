#include "taper.h"
#include "interrupt.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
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

// The tapered side of a circle as a true cone, from the circle offset by d0
// and moved by v0 to the one offset by d1 and moved by v1. The ruled loft
// between a circle and its offset gives spline seams, and once fused to
// something else the rim next to such a seam cannot be chamfered.
std::optional<TopoDS_Shape> cone (const TopoDS_Wire &w, double d0, const gp_Vec &v0, double d1,
                                  const gp_Vec &v1, const gp_Dir &normal)
{
  const std::optional<gp_Circ> c = circleof (w, normal);
  const gp_Vec v = v1 - v0;
  if (! c || ! std::isfinite (d0) || ! std::isfinite (d1) || v.Magnitude () <= 1e-7)
    return {};
  const double bottom = c->Radius () + d0, top = c->Radius () + d1;
  if (bottom <= 1e-7 || top <= 1e-7)
    return {};
  return BRepPrimAPI_MakeCone (gp_Ax2 (c->Location ().Translated (v0), gp_Dir (v)), bottom, top,
                               v.Magnitude ())
    .Shape ();
}

// Every wall of the region is drafted when each edge is a line or an arc
// whose axis is the normal, and there are few enough of them: the draft's
// cost grows with the square of the walls and it does not answer a stop.
bool draftable (const region &r)
{
  const int most = 256;
  int edges = 0;
  std::vector<TopoDS_Wire> wires = r.holes;
  wires.push_back (r.outline);
  for (const TopoDS_Wire &w : wires)
    for (TopExp_Explorer ex (w, TopAbs_EDGE); ex.More (); ex.Next ())
      {
        const BRepAdaptor_Curve e (TopoDS::Edge (ex.Current ()));
        if (++edges > most)
          return false;
        if (e.GetType () == GeomAbs_Circle
            && ! e.Circle ().Axis ().Direction ().IsParallel (r.normal, 1e-9))
          return false;
        if (e.GetType () != GeomAbs_Line && e.GetType () != GeomAbs_Circle)
          return false;
      }
  return true;
}

// The prism of the region between h0 and h1 with every wall turned about its
// trace in the region's plane: a line's wall stays a plane, an arc's becomes
// a cone, and each meets its neighbours where those surfaces meet, which
// the ruled lofts between offset wires miss at sharp corners of an arc.
// Nothing when Open CASCADE cannot draft it, as when an edge would vanish
// on the way.
std::optional<TopoDS_Shape> drafted (const region &r, double h0, double h1, double a)
{
  const gp_Vec n (r.normal);
  gp_Trsf lift;
  lift.SetTranslation (h0 * n);
  BRepPrimAPI_MakePrism prism (transform (planarface (r), lift), (h1 - h0) * n, false, true);
  const TopoDS_Shape body = prism.Shape ();
  BRepOffsetAPI_DraftAngle draft (body);
  try
    {
      OCC_CATCH_SIGNALS
      const gp_Pln neutral (r.origin, r.normal);
      for (TopExp_Explorer ex (body, TopAbs_FACE); ex.More (); ex.Next ())
        {
          if (ex.Current ().IsSame (prism.FirstShape ())
              || ex.Current ().IsSame (prism.LastShape ()))
            continue;
          draft.Add (TopoDS::Face (ex.Current ()), r.normal, a, neutral);
          if (! draft.AddDone ())
            return {};
        }
      buildstoppably (draft);
    }
  catch (const Standard_Failure &)
    {
      // A stop asked meanwhile is what broke it.
      breakpoint ();
      return {};
    }
  if (! draft.IsDone () || ! BRepCheck_Analyzer (draft.Shape (), true, false).IsValid ())
    return {};
  return draft.Shape ();
}

// The wire offset by d0 and moved by v0 ruled to it offset by d1 and moved
// by v1; a zero d0 and v0 start from the wire itself.
TopoDS_Shape tapered (const TopoDS_Wire &w, double d0, const gp_Vec &v0, double d1,
                      const gp_Vec &v1, const gp_Dir &normal, const std::string &caller)
{
  if (const std::optional<TopoDS_Shape> k = cone (w, d0, v0, d1, v1, normal))
    return *k;
  const TopoDS_Wire base = d0 == 0 && v0.Magnitude () == 0 ? w : offsetwire (w, d0, v0, caller);
  return ruled (base, offsetwire (w, d1, v1, caller), caller);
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
  buildstoppably (loft);
  if (! loft.IsDone ())
    notaper (caller);
  return loft.Shape ();
}

TopoDS_Shape taperedside (const region &r, double h0, double h1, double a,
                          const std::string &caller)
{
  const gp_Vec n (r.normal);
  if (a == 0)
    {
      gp_Trsf lift;
      lift.SetTranslation (h0 * n);
      return BRepPrimAPI_MakePrism (transform (planarface (r), lift), (h1 - h0) * n, false, true)
        .Shape ();
    }
  // Circles keep their cones from one piece, whose seam a chamfer follows.
  const bool circles =
    circleof (r.outline, r.normal)
    && std::all_of (r.holes.begin (), r.holes.end (),
                    [&] (const TopoDS_Wire &w) { return circleof (w, r.normal).has_value (); });
  if (! circles && std::fabs (a) < M_PI / 2 && draftable (r))
    if (const std::optional<TopoDS_Shape> s = drafted (r, h0, h1, a))
      return *s;
  const double t = std::tan (a);
  const double d0 = t * h0, d1 = t * h1;
  std::vector<TopoDS_Shape> holes;
  for (const TopoDS_Wire &hole : r.holes)
    holes.push_back (tapered (hole, d0, h0 * n, d1, h1 * n, r.normal, caller));
  const TopoDS_Shape body = tapered (r.outline, -d0, h0 * n, -d1, h1 * n, r.normal, caller);
  return planarize (cutall (body, holes, caller));
}

}

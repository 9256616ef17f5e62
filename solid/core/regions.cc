/*
 * Copies flat faces out as records of line, arc and spline pieces. Data runs from facesout, which
 * turns each face to look up and drops the tiny ones, through sectionloop, which walks one wire,
 * to sectionedge, which appends the pieces of one edge. An edge becomes lines or arcs where its
 * curve allows and a B-spline otherwise. Nothing is shared between calls: the loop being filled
 * and the caller's name, used to word a failure, are passed down. withoutinternal stands apart and
 * rebuilds a face from its boundary edges.
 */
#include "regions.h"

#include <initializer_list>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include "reporting.h"

namespace solid {

gp_Pnt flat (const gp_Pnt &p)
{
  return gp_Pnt (p.X (), p.Y (), 0);
}

namespace {

// A line or arc piece: type and points only.
piece sectionpiece (const char *type, std::initializer_list<gp_Pnt> points)
{
  piece p;
  p.type = type;
  for (const gp_Pnt &q : points)
    p.points.push_back (flat (q));
  return p;
}

[[noreturn]] void unconverted (const std::string &caller)
{
  callerfails (caller, "Open CASCADE could not convert an edge.");
}

// The 3D curve of an edge, built from its curves on surfaces when missing.
Handle (Geom_Curve) curveof (const TopoDS_Edge &edge, double &first, double &last,
                             const std::string &caller)
{
  Handle (Geom_Curve) c = BRep_Tool::Curve (edge, first, last);
  if (! c.IsNull ())
    return c;
  bool built = false;
  try
    {
      OCC_CATCH_SIGNALS
      built = BRepLib::BuildCurve3d (edge);
    }
  catch (const Standard_Failure &)
    {
      // An edge with no curve at all: nothing to build from.
    }
  // The curve is read again because this call also sets first and last, which the failed first
  // read could not supply.
  if (built)
    c = BRep_Tool::Curve (edge, first, last);
  if (c.IsNull ())
    unconverted (caller);
  return c;
}

Handle (Geom_BSplineCurve) tobspline (const Handle (Geom_Curve) &c, double first, double last,
                                      const std::string &caller)
{
  const Handle (Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve (c, first, last);
  Handle (Geom_BSplineCurve) b;
  try
    {
      OCC_CATCH_SIGNALS
      b = GeomConvert::CurveToBSplineCurve (trimmed, Convert_TgtThetaOver2);
    }
  catch (const Standard_Failure &)
    {
      // Reached only when the exact conversion throws: an approximation within 1e-7, of at most
      // 100 segments and degree 12. Without a result b stays null and the caller's failure is
      // raised below.
      GeomConvert_ApproxCurve approx (trimmed, 1e-7, GeomAbs_C2, 100, 12);
      if (approx.HasResult ())
        b = approx.Curve ();
    }
  if (b.IsNull ())
    unconverted (caller);
  // Ours to change: never the edge's own geometry.
  return Handle (Geom_BSplineCurve)::DownCast (b->Copy ());
}

}

void sectionedge (const TopoDS_Edge &edge, loop &pieces, const std::string &caller)
{
  // A degenerated edge has no length and no 3D curve to show.
  if (BRep_Tool::Degenerated (edge))
    return;
  // The true flag makes both vertices follow the edge's orientation, so p1 is where the walk along
  // the wire enters the edge and p2 where it leaves.
  const gp_Pnt p1 = BRep_Tool::Pnt (TopExp::FirstVertex (edge, true));
  const gp_Pnt p2 = BRep_Tool::Pnt (TopExp::LastVertex (edge, true));
  double first = 0, last = 0;
  const Handle (Geom_Curve) c = curveof (edge, first, last, caller);
  const bool reversed = edge.Orientation () == TopAbs_REVERSED;
  // Parameters in walking order. A reversed full circle over 0 to 2 pi has a = 2 pi and b = 0, so
  // its quarter point below lies at 3 pi / 2 and its three-quarter point at pi / 2.
  const double a = reversed ? last : first, b = reversed ? first : last;

  const GeomAbs_CurveType type = BRepAdaptor_Curve (edge).GetType ();
  if (type == GeomAbs_Line)
    {
      pieces.push_back (sectionpiece ("line", {p1, p2}));
      return;
    }
  if (type == GeomAbs_Circle)
    {
      const gp_Pnt m = c->Value ((first + last) / 2);
      // Ends that coincide mean a closed circle, which three points cannot describe since start
      // and end are one; it is split into two half arcs that meet at m.
      if (p1.Distance (p2) >= 1e-7)
        pieces.push_back (sectionpiece ("arc", {p1, m, p2}));
      else
        {
          pieces.push_back (sectionpiece ("arc", {p1, c->Value (a + (b - a) / 4), m}));
          pieces.push_back (sectionpiece ("arc", {m, c->Value (a + 3 * (b - a) / 4), p1}));
        }
      return;
    }

  const Handle (Geom_BSplineCurve) s = tobspline (c, first, last, caller);
  // A periodic curve does not store its closing pole, so it is opened first; the loops below count
  // on the first and last poles being the curve's ends.
  if (s->IsPeriodic ())
    s->SetNotPeriodic ();
  if (reversed)
    s->Reverse ();
  const int n = s->NbPoles ();

  bool even = true;
  for (int j = 2; j <= n && even; j++)
    even = s->Weight (j) == s->Weight (1);
  // Degree 1 with equal weights is a plain polyline, so it goes out as lines. The weights are
  // compared exactly; one that differs keeps the curve a spline.
  if (s->Degree () == 1 && even)
    {
      // Poles closer than the tolerance merge into the next line.
      gp_Pnt previous = p1;
      for (int j = 2; j <= n; j++)
        {
          // previous moves only when a line is written, so a skipped pole leaves no gap: poles at
          // x = 0, 5e-8 and 1 give one line from 0 to 1.
          const gp_Pnt next = j == n ? p2 : s->Pole (j);
          if (next.Distance (previous) > 1e-7)
            {
              pieces.push_back (sectionpiece ("line", {previous, next}));
              previous = next;
            }
        }
      return;
    }

  piece p;
  p.type = "spline";
  p.points.reserve (n);
  p.weights.reserve (n);
  for (int j = 1; j <= n; j++)
    {
      // The end poles are replaced by the vertex points, so that pieces sharing a vertex meet
      // exactly and not just within tolerance.
      p.points.push_back (flat (j == 1 ? p1 : j == n ? p2 : s->Pole (j)));
      p.weights.push_back (s->Weight (j));
    }
  // Knots are listed once each with their multiplicities, which add up to poles + degree + 1: a
  // cubic with 4 poles and two knots has 4 and 4.
  for (int k = 1; k <= s->NbKnots (); k++)
    {
      p.knots.push_back (s->Knot (k));
      p.mults.push_back (s->Multiplicity (k));
    }
  p.degree = s->Degree ();
  pieces.push_back (std::move (p));
}

loop sectionloop (const TopoDS_Wire &wire, const TopoDS_Face &face, const std::string &caller)
{
  loop pieces;
  for (BRepTools_WireExplorer ex (wire, face); ex.More (); ex.Next ())
    sectionedge (ex.Current (), pieces, caller);
  return pieces;
}

bool facesdown (const TopoDS_Face &face)
{
  const BRepAdaptor_Surface surface (face, false);
  if (surface.GetType () != GeomAbs_Plane)
    return false;
  const double z = surface.Plane ().Axis ().Direction ().Z ();
  return face.Orientation () == TopAbs_REVERSED ? z > 0 : z < 0;
}

std::vector<regionout> facesout (const TopoDS_Shape &shape, double scale, const std::string &caller)
{
  const double threshold = scale * 1e-12;
  std::vector<regionout> out;
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    {
      // A copy of the handle: reversing it turns the wires explored below but leaves the caller's
      // shape as it was.
      TopoDS_Face face = TopoDS::Face (ex.Current ());
      if (facesdown (face))
        face.Reverse ();
      GProp_GProps props;
      BRepGProp::SurfaceProperties (face, props, false, false);
      // Written as a negated comparison so that an area that is not a number is dropped too.
      if (! (props.Mass () > threshold))
        continue;
      regionout r;
      const TopoDS_Wire outer = BRepTools::OuterWire (face);
      if (! outer.IsNull ())
        r.outline = sectionloop (outer, face, caller);
      // IsSame ignores orientation, so the outer wire is recognised whichever way it runs.
      for (TopExp_Explorer w (face, TopAbs_WIRE); w.More (); w.Next ())
        if (! w.Current ().IsSame (outer))
          r.holes.push_back (sectionloop (TopoDS::Wire (w.Current ()), face, caller));
      out.push_back (std::move (r));
    }
  return out;
}

TopoDS_Face withoutinternal (const TopoDS_Face &face)
{
  BRep_Builder builder;
  TopoDS_Face copy = TopoDS::Face (face.EmptyCopied ());
  // Add stores a child relative to its parent's location and orientation. Both are cleared while
  // the wires, read raw by the iterators, go in, and are put back at the end; otherwise they would
  // be undone in each wire.
  copy.Location (TopLoc_Location ());
  copy.Orientation (TopAbs_FORWARD);
  for (TopoDS_Iterator w (face, false, false); w.More (); w.Next ())
    {
      // Internal vertices hang on the face directly: they go too.
      if (w.Value ().ShapeType () != TopAbs_WIRE)
        continue;
      TopoDS_Wire wire;
      builder.MakeWire (wire);
      bool any = false;
      for (TopoDS_Iterator e (w.Value (), false, false); e.More (); e.Next ())
        {
          const TopAbs_Orientation o = e.Value ().Orientation ();
          if (o == TopAbs_FORWARD || o == TopAbs_REVERSED)
            {
              builder.Add (wire, e.Value ());
              any = true;
            }
        }
      if (! any)
        continue;
      wire.Orientation (w.Value ().Orientation ());
      wire.Location (w.Value ().Location ());
      wire.Closed (true);
      builder.Add (copy, wire);
    }
  copy.Location (face.Location ());
  copy.Orientation (face.Orientation ());
  return copy;
}

}

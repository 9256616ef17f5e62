/*
 * Builds Open CASCADE edges, wires and planar faces from path and region records, and settles
 * which way holes run. chain checks coordinates before it makes edges through splineedges or
 * segmentedge, then joins them in segment order. orientholes samples wires through alongwire, both
 * to test where a hole lies and to compare turning senses. It has to run before planarface if the
 * holes may have been traced either way, since planarface adds them unchanged.
 */
#include "planar.h"

#include <cfloat>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomConvert.hxx>
#include <Precision.hxx>
#include <Geom_BSplineCurve.hxx>
#include <StdFail_NotDone.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gp_Vec.hxx>

#include "reporting.h"
#include "transforms.h"

namespace solid {

// gp_Ax3 keeps the normal and takes only the part of x square to it, so the two need not be
// exactly orthogonal: normal (0, 0, 1) with x (0.6, 0, 0.8) gives the X axis (1, 0, 0). Parallel
// axes make it throw.
gp_Trsf intoframe (const gp_XYZ &origin, const gp_XYZ &xaxis, const gp_XYZ &normal)
{
  const gp_Dir n = unitdir (normal);
  const gp_Dir x = unitdir (xaxis);
  gp_Trsf t;
  t.SetTransformation (gp_Ax3 (gp_Pnt (origin), n, x));
  return t;
}

namespace {

Handle (Geom_BSplineCurve) curveof (const spline &s)
{
  // Open CASCADE refuses empty arrays and inconsistent counts itself.
  const int np = int (s.poles.size ()), nk = int (s.knots.size ());
  // Open CASCADE's arrays are filled from index 1, hence i + 1 below; at () throws when there are
  // fewer weights than poles or fewer multiplicities than knots.
  TColgp_Array1OfPnt poles (1, np);
  TColStd_Array1OfReal weights (1, np);
  for (int i = 0; i < np; i++)
    {
      poles.SetValue (i + 1, s.poles[i]);
      weights.SetValue (i + 1, s.weights.at (i));
    }
  TColStd_Array1OfReal knots (1, nk);
  TColStd_Array1OfInteger mults (1, nk);
  for (int i = 0; i < nk; i++)
    {
      knots.SetValue (i + 1, s.knots[i]);
      mults.SetValue (i + 1, s.mults.at (i));
    }
  return new Geom_BSplineCurve (poles, weights, knots, mults, s.degree, false, true);
}

TopoDS_Edge edgeon (const Handle (Geom_Curve) &c)
{
  return BRepBuilderAPI_MakeEdge (c).Edge ();
}

}

std::vector<TopoDS_Edge> splineedges (const spline &s)
{
  const Handle (Geom_BSplineCurve) c = curveof (s);
  const int k = c->NbKnots ();
  std::vector<int> split {1};
  for (int j = 2; j < k; j++)
    {
      // A knot of multiplicity m leaves a curve of degree d with d - m continuous derivatives. In
      // a cubic, multiplicity 2 still keeps the tangent continuous, and only from 3 up can there
      // be a corner.
      if (c->Multiplicity (j) < c->Degree ())
        continue;
      gp_Pnt p;
      gp_Vec left, right;
      // The knot span passed to LocalD1 picks the side: j - 1 to j gives the tangent arriving at
      // the knot, j to j + 1 the one leaving it.
      c->LocalD1 (c->Knot (j), j - 1, j, p, left);
      c->LocalD1 (c->Knot (j), j, j + 1, p, right);
      // Angle throws on a null vector, so both lengths are tested first. Only direction matters:
      // tangents of different length but equal direction do not split the curve.
      if (left.Magnitude () > DBL_MIN && right.Magnitude () > DBL_MIN && left.Angle (right) > 1e-12)
        split.push_back (j);
    }
  split.push_back (k);

  // split holds the first and last knot plus the corners. With five knots and a corner at the
  // third it is {1, 3, 5}, giving edges over knots 1 to 3 and 3 to 5; two entries mean no corner,
  // and the curve stays whole.
  std::vector<TopoDS_Edge> edges;
  if (split.size () == 2)
    {
      edges.push_back (edgeon (c));
      return edges;
    }
  for (std::size_t i = 0; i + 1 < split.size (); i++)
    edges.push_back (edgeon (GeomConvert::SplitBSplineCurve (c, split[i], split[i + 1], true)));
  return edges;
}

TopoDS_Edge segmentedge (const gp_Pnt &a, const gp_Pnt &m, const gp_Pnt &b)
{
  if (std::isnan (m.X ()))
    return BRepBuilderAPI_MakeEdge (a, b).Edge ();
  // The cross product's length is l times the midpoint's height over the chord, so the test below
  // compares height with 1e-6 l. On a chord of 10, a midpoint up to 0.00001 off the line gives a
  // straight edge.
  const gp_Vec chord (a, b);
  const double l = chord.Magnitude ();
  // A midpoint this close to the chord's line would make a huge, unstable arc.
  if (l > 0 && gp_Vec (a, m).Crossed (chord).Magnitude () <= 1e-6 * l * l)
    return BRepBuilderAPI_MakeEdge (a, b).Edge ();
  return edgeon (GC_MakeArcOfCircle (a, m, b).Value ());
}

namespace {

// Open CASCADE takes a line parameter from 1e100 up for infinite; with every
// coordinate within 1e99 no segment comes near that.
const double reach = 1e99;

void within (const gp_Pnt &p, const std::string &caller)
{
  // The negated comparison refuses NaN as well as values that are too large.
  for (int k = 1; k <= 3; k++)
    if (! (std::abs (p.Coord (k)) <= reach))
      callerfails (caller, "path coordinates must stay within %g.", reach);
}

}

TopoDS_Wire chain (const path &p, const std::string &caller)
{
  const std::size_t n = p.vertices.size ();
  // Four vertices make four segments when closed and three when open; the test for n > 0 keeps the
  // unsigned n - 1 from wrapping round on an empty path.
  const std::size_t segments = p.closed ? n : (n > 0 ? n - 1 : 0);
  if (segments == 0)
    callerfails (caller, "a path must have at least one segment.");
  BRepBuilderAPI_MakeWire wire;
  for (std::size_t i = 0; i < segments; i++)
    {
      // A spline takes the place of the whole segment: its vertices and midpoint are not read, so
      // it is the curve's own ends that must meet the neighbouring segments.
      const std::optional<spline> &s = p.splines.at (i);
      if (s)
        {
          for (const gp_Pnt &q : s->poles)
            within (q, caller);
          for (const TopoDS_Edge &e : splineedges (*s))
            {
              wire.Add (e);
              if (! wire.IsDone ())
                callerfails (caller, "the segments of a path must meet end to end.");
            }
          continue;
        }
      const gp_Pnt &a = p.vertices[i];
      // The remainder brings the last segment of a closed path back to vertex 0; in an open path i
      // + 1 stays below n.
      const gp_Pnt &b = p.vertices[(i + 1) % n];
      const gp_Pnt &m = p.midpoints.at (i);
      within (a, caller);
      within (b, caller);
      // A NaN x marks a straight segment and would be refused by within, so such a midpoint is not
      // checked.
      if (! std::isnan (m.X ()))
        within (m, caller);
      // Open CASCADE builds no edge between points this close, straight or
      // round.
      if (a.Distance (b) <= Precision::Confusion ())
        callerfails (caller, "the ends of a path segment must lie more than %g apart.",
                     Precision::Confusion ());
      TopoDS_Edge e;
      try
        {
          e = segmentedge (a, m, b);
        }
      catch (const StdFail_NotDone &)
        {
          // Far from the origin the rounding of a slanted line's points
          // exceeds the fixed tolerance with which its ends are checked.
          callerfails (caller,
                       "segment %zu of a path lies too far out for Open CASCADE's "
                       "tolerance of %g.",
                       i + 1, Precision::Confusion ());
        }
      wire.Add (e);
      if (! wire.IsDone ())
        callerfails (caller, "the segments of a path must meet end to end.");
    }
  return wire.Wire ();
}

TopoDS_Face planarface (const region &r)
{
  // Face () of a builder that is not done hands back a null face here.
  BRepBuilderAPI_MakeFace make (r.outline, true);
  if (! make.IsDone ())
    throw StdFail_NotDone ("BRep_API: command not done");
  for (const TopoDS_Wire &h : r.holes)
    make.Add (h);
  if (! make.IsDone ())
    throw StdFail_NotDone ("BRep_API: command not done");
  return make.Face ();
}

std::vector<std::vector<gp_Pnt>> alongwire (const TopoDS_Wire &wire, int n)
{
  std::vector<std::vector<gp_Pnt>> out;
  // The wire explorer follows the edges as they connect, whereas a plain TopExp_Explorer would
  // give them in stored order.
  for (BRepTools_WireExplorer ex (wire); ex.More (); ex.Next ())
    {
      const TopoDS_Edge &e = ex.Current ();
      const BRepAdaptor_Curve c (e);
      const double f = c.FirstParameter (), l = c.LastParameter ();
      // A reversed edge is walked from its last parameter to its first: with f = 0, l = 1 and n =
      // 2 the parameters are 1, 0.5, 0. Each edge thus starts where the one before ended. n must
      // be at least 1.
      const bool back = e.Orientation () == TopAbs_REVERSED;
      std::vector<gp_Pnt> &points = out.emplace_back ();
      for (int i = 0; i <= n; i++)
        points.push_back (c.Value (back ? l - i * (l - f) / n : f + i * (l - f) / n));
    }
  return out;
}

gp_XYZ vectorarea (const TopoDS_Wire &wire)
{
  // For a closed wire the sum does not depend on where the origin lies. The unit square (0,0),
  // (1,0), (1,1), (0,1) adds 0, 1/2, 1/2 and 0, giving (0, 0, 1).
  gp_XYZ area (0, 0, 0);
  for (const std::vector<gp_Pnt> &edge : alongwire (wire, 64))
    for (std::size_t i = 1; i < edge.size (); i++)
      area += edge[i - 1].XYZ ().Crossed (edge[i].XYZ ()) / 2;
  return area;
}

namespace {

// Whether some point of the wire lies inside the face, or else none lies
// off it (a hole along the outline itself is no fault of this kind).
bool meetsinside (const TopoDS_Wire &wire, const TopoDS_Face &face)
{
  // Nine points per edge are classified, and the first one found inside settles the answer, so a
  // wire that is partly outside still passes. If all lie on the boundary, off stays false and the
  // result is true.
  BRepClass_FaceClassifier classify;
  bool off = false;
  for (const std::vector<gp_Pnt> &edge : alongwire (wire, 8))
    for (const gp_Pnt &p : edge)
      {
        classify.Perform (face, p, 1e-7);
        const TopAbs_State state = classify.State ();
        if (state == TopAbs_IN)
          return true;
        off = off || state == TopAbs_OUT;
      }
  return ! off;
}

}

void orientholes (region &r, const std::string &caller)
{
  if (r.holes.empty ())
    return;
  // An outline that makes no face is planarface's to refuse.
  const BRepBuilderAPI_MakeFace outline (r.outline, true);
  if (! outline.IsDone ())
    return;
  const gp_XYZ turn = vectorarea (r.outline);
  for (TopoDS_Wire &h : r.holes)
    {
      if (! meetsinside (h, outline.Face ()))
        callerfails (caller, "a hole must lie inside its outline.");
      // A positive product means that the hole turns the same way as the outline. An outline of
      // (0, 0, 4) and a hole of (0, 0, 1) give 4, so the hole is reversed; one already running
      // against the outline is left alone.
      if (vectorarea (h).Dot (turn) > 0)
        h.Reverse ();
    }
}

}

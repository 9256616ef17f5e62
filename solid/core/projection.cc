/*
 * Turns a solid into its shadow by cutting a flat face with the solid's projected edges and
 * keeping the cells that a vertical line through the solid meets. Edges pass through quarters,
 * repeat and straightedge, so that the splitter gets few overlapping tools; straight pieces go the
 * separate way of segment and disjoint. The cells kept are merged, their straight runs joined by
 * joinstraight, and checked by walkable before facesout reads them. One tolerance, derived from
 * the box, governs all of these steps. The order counts: an edge is compared only with those kept
 * before it.
 */
#include "projection.h"
#include "interrupt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <IntTools_Context.hxx>
#include <Message_Report.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include "reporting.h"
#include "shapes.h"

namespace solid {

namespace {

// The edge cut into pieces that turn by at most about a quarter turn each.
void quarters (const TopoDS_Edge &e, std::vector<TopoDS_Edge> &pieces)
{
  double f, l;
  const Handle (Geom_Curve) g = BRep_Tool::Curve (e, f, l);
  // Lines do not turn, and an edge that is degenerate or lacks a 3D curve has nothing to measure,
  // so these go through whole.
  if (g.IsNull () || BRep_Tool::Degenerated (e) || BRepAdaptor_Curve (e).GetType () == GeomAbs_Line)
    {
      pieces.push_back (e);
      return;
    }
  // The turn is the sum of the angles between successive tangents at 257 evenly spaced parameters,
  // so bends to either side add up instead of cancelling.
  double turn = 0;
  gp_Vec last;
  bool have = false;
  for (int i = 0; i <= 256; i++)
    {
      gp_Pnt p;
      gp_Vec d;
      g->D1 (f + i * (l - f) / 256, p, d);
      // A vanishing derivative has no direction and Angle would raise an error on it; the next
      // usable tangent is compared with the last good one.
      if (d.Magnitude () < DBL_MIN)
        continue;
      if (have)
        turn += last.Angle (d);
      last = d;
      have = true;
    }
  // A full circle sums to 2 pi, which gives 4 pieces. The 1e-9 keeps rounding in the sum from
  // lifting an exact 4 to 5.
  const double n = std::ceil (turn / (M_PI / 2) - 1e-9);
  // Written as a negation so that a NaN also leaves the edge whole.
  if (! (n >= 2))
    {
      pieces.push_back (e);
      return;
    }
  // The cuts are even in parameter, not in turn, so on a curve of uneven bend a piece can turn
  // more than a quarter.
  const int k = int (n);
  for (int i = 0; i < k; i++)
    pieces.push_back (
      BRepBuilderAPI_MakeEdge (g, f + i * (l - f) / k, f + (i + 1) * (l - f) / k).Edge ());
}

// An edge already accepted, in the form repeat tests against: its curve with the parameter range f
// to l, and a box whose gap is at least the tolerance.
struct kept
{
  Bnd_Box box;
  Handle (Geom_Curve) curve;
  double f, l;
};

// A piece every one of whose nine points lies on some kept edge.
bool repeat (const TopoDS_Edge &e, const std::vector<kept> &edges, double t)
{
  const BRepAdaptor_Curve c (e);
  const double f = c.FirstParameter (), l = c.LastParameter ();
  ShapeAnalysis_Curve sa;
  for (int k = 0; k <= 8; k++)
    {
      // The nine points may lie on different kept edges, so a piece covered by several shorter
      // ones is dropped too.
      const gp_Pnt p = c.Value (f + k * (l - f) / 8);
      bool on = false;
      for (const kept &q : edges)
        {
          // The box test is a cheap way out before the costly projection onto the curve. It loses
          // no point within t, because the box was widened by that much.
          if (q.box.IsOut (p) || q.curve.IsNull ())
            continue;
          gp_Pnt proj;
          double u;
          if (sa.Project (q.curve, p, t, proj, u, q.f, q.l, true) <= t)
            {
              on = true;
              break;
            }
        }
      if (! on)
        return false;
    }
  return true;
}

// Tells whether the edge can stand for its chord: a line by type, or a curve whose points at a
// quarter, half and three quarters lie within t of the line through its ends. A closed or tiny
// curve has no usable chord and counts as not straight.
bool straightedge (const TopoDS_Edge &e, double t)
{
  const BRepAdaptor_Curve c (e);
  if (c.GetType () == GeomAbs_Line)
    return true;
  const double f = c.FirstParameter (), l = c.LastParameter ();
  const gp_Pnt a = c.Value (f), b = c.Value (l);
  const gp_Vec ab (a, b);
  const double len = ab.Magnitude ();
  if (len <= t)
    return false;
  for (int k = 1; k <= 3; k++)
    {
      const gp_Pnt p = c.Value (f + k * (l - f) / 4);
      if (gp_Vec (a, p).Crossed (ab).Magnitude () / len > t)
        return false;
    }
  return true;
}

// Distance from p to the endless line through s and e, so a point far beyond either end can still
// give zero. With s and e coinciding it is the distance to that point.
double online (const gp_Pnt &p, const gp_Pnt &s, const gp_Pnt &e)
{
  const gp_Vec se (s, e);
  const double len = se.Magnitude ();
  if (len <= 0)
    return s.Distance (p);
  return gp_Vec (s, p).Crossed (se).Magnitude () / len;
}

struct segment
{
  gp_Pnt a, b;
};

// Straight pieces as line edges, collinear overlapping ones merged: a
// planar curve seen edge on (a torus's seam circle) comes out as two
// straight edges, one lying over the other, and the splitter gives up on
// such overlaps.
std::vector<TopoDS_Edge> disjoint (const std::vector<segment> &lines, double t)
{
  std::vector<bool> used (lines.size (), false);
  std::vector<TopoDS_Edge> out;
  for (std::size_t i = 0; i < lines.size (); i++)
    {
      if (used[i])
        continue;
      const gp_Pnt o = lines[i].a;
      const gp_Vec d = gp_Vec (lines[i].a, lines[i].b).Normalized ();
      // Intervals along d of every segment on this line.
      std::vector<std::pair<double, double>> spans;
      // Starting at i puts the segment itself among the spans; those before i are already used.
      for (std::size_t j = i; j < lines.size (); j++)
        {
          if (used[j] || online (lines[j].a, o, lines[i].b) > t
              || online (lines[j].b, o, lines[i].b) > t)
            continue;
          used[j] = true;
          // Positions are measured from o along d, and a segment running the other way gives u >
          // v, hence the min and max.
          const double u = gp_Vec (o, lines[j].a).Dot (d), v = gp_Vec (o, lines[j].b).Dot (d);
          spans.push_back ({std::min (u, v), std::max (u, v)});
        }
      // Sorted by lower end, the spans merge in one sweep: 0 to 4, 3 to 7 and 9 to 10 become 0 to
      // 7 and 9 to 10. Gaps up to t are closed, and results no longer than t are dropped.
      std::sort (spans.begin (), spans.end ());
      std::size_t k = 0;
      while (k < spans.size ())
        {
          double lo = spans[k].first, hi = spans[k].second;
          for (k++; k < spans.size () && spans[k].first <= hi + t; k++)
            hi = std::max (hi, spans[k].second);
          if (hi - lo > t)
            out.push_back (
              BRepBuilderAPI_MakeEdge (o.Translated (lo * d), o.Translated (hi * d)).Edge ());
        }
    }
  return out;
}

}

// Each wire is read into parallel arrays of edges, end points and straightness, then rebuilt only
// if something in it can be simplified. The face must lie in the plane z = 0, since the new one is
// built there.
TopoDS_Face joinstraight (const TopoDS_Face &face, double t)
{
  const TopoDS_Wire outer = BRepTools::OuterWire (face);
  std::vector<TopoDS_Wire> wires;
  bool changed = false;
  for (TopoDS_Iterator it (face); it.More (); it.Next ())
    {
      if (it.Value ().ShapeType () != TopAbs_WIRE)
        continue;
      const TopoDS_Wire w = TopoDS::Wire (it.Value ());
      std::vector<TopoDS_Edge> e;
      std::vector<gp_Pnt> s, f;
      std::vector<bool> line, straight;
      for (BRepTools_WireExplorer ex (w); ex.More (); ex.Next ())
        {
          const TopoDS_Edge &x = ex.Current ();
          e.push_back (x);
          s.push_back (BRep_Tool::Pnt (TopExp::FirstVertex (x, true)));
          f.push_back (BRep_Tool::Pnt (TopExp::LastVertex (x, true)));
          line.push_back (BRepAdaptor_Curve (x).GetType () == GeomAbs_Line);
          straight.push_back (straightedge (x, t));
        }
      const std::size_t n = e.size ();
      std::vector<bool> goes (n, false);  // continues its predecessor
      bool any = false;
      for (std::size_t i = 0; i < n; i++)
        {
          const std::size_t p = (i + n - 1) % n;
          // The start of edge i is the end of its predecessor, so only its far end needs testing
          // against the line. The positive dot product keeps an edge that doubles back from being
          // joined.
          goes[i] = straight[p] && straight[i] && online (f[i], s[p], f[p]) <= t
                    && gp_Vec (s[i], f[i]).Dot (gp_Vec (s[p], f[p])) > 0;
          // A straight edge whose curve is not a line also calls for a rebuild, as it gets
          // replaced by a line edge.
          any = any || goes[i] || (straight[i] && ! line[i]);
        }
      // Begins at an edge that starts a run, so that a run passing the wire's first edge is not
      // cut in two. If no such edge exists, start reaches n and the wire stays as it is.
      std::size_t start = 0;
      while (start < n && goes[start])
        start++;
      TopoDS_Wire out = w;
      if (n >= 2 && start < n && any)
        {
          BRepBuilderAPI_MakeWire make;
          for (std::size_t k = 0; k < n;)
            {
              const std::size_t c = (start + k) % n;
              if (k + 1 < n && goes[(c + 1) % n])
                {
                  // Extends the run as far as it goes. For a square whose bottom is edges 0 and 1,
                  // goes[1] is set, so k = 0 gives last = 1, one edge from s[0] to f[1], and k
                  // moves on to 2.
                  std::size_t last = k + 1;
                  while (last + 1 < n && goes[(start + last + 1) % n])
                    last++;
                  make.Add (BRepBuilderAPI_MakeEdge (s[c], f[(start + last) % n]).Edge ());
                  k = last + 1;
                  continue;
                }
              if (straight[c] && ! line[c])
                make.Add (BRepBuilderAPI_MakeEdge (s[c], f[c]).Edge ());
              else
                make.Add (e[c]);
              k++;
            }
          if (! make.IsDone ())
            return face;
          out = make.Wire ();
          changed = true;
        }
      // The outer wire must come first: the face is made from wires.front () and the rest are
      // added as its holes.
      if (w.IsSame (outer) && w.Location () == outer.Location ())
        wires.insert (wires.begin (), out);
      else
        wires.push_back (out);
    }
  if (! changed || wires.empty ())
    return face;
  BRepBuilderAPI_MakeFace make (gp_Pln (gp::XOY ()), wires.front (), true);
  for (std::size_t i = 1; i < wires.size (); i++)
    make.Add (wires[i]);
  return make.IsDone () ? make.Face () : face;
}

namespace {

// Whether every wire of the face can be walked edge by edge. The merge of
// covered faces can leave a wire whose walk stops after one edge; read
// out, it would be a region of one point and the area it bounds lost.
bool walkable (const TopoDS_Face &face)
{
  for (TopExp_Explorer w (face, TopAbs_WIRE); w.More (); w.Next ())
    {
      const TopoDS_Wire &wire = TopoDS::Wire (w.Current ());
      int edges = 0, walked = 0;
      for (TopoDS_Iterator e (wire); e.More (); e.Next ())
        {
          // Internal and external edges bound nothing and are not part of the walk, so they are
          // left out of the count.
          const TopAbs_Orientation o = e.Value ().Orientation ();
          edges += o == TopAbs_FORWARD || o == TopAbs_REVERSED;
        }
      for (BRepTools_WireExplorer ex (wire, face); ex.More (); ex.Next ())
        walked++;
      if (walked < edges)
        return false;
    }
  return true;
}

}

void checkreach (const Bnd_Box &box, const std::string &caller)
{
  const double reach = 1e99;
  double lo[3], hi[3];
  box.Get (lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
  // The negated test refuses NaN as well, and a box open to one side, whose bound Open CASCADE
  // reports as 1e100.
  for (int k = 0; k < 3; k++)
    if (! (lo[k] >= -reach && hi[k] <= reach))
      callerfails (caller, "the shape's coordinates must stay within %g.", reach);
}

std::vector<regionout> projection (const TopoDS_Shape &shape, const std::string &caller)
{
  const std::optional<Bnd_Box> box = tolerantbox (shape);
  if (! box)
    return {};
  checkreach (*box, caller);
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box->Get (xmin, ymin, zmin, xmax, ymax, zmax);
  // A box of 10 by 20 by 30 gives t = 6e-4. The same t decides repeats, straightness, merging and
  // the splitter's fuzzy value, so they agree on what coincides.
  const double t = 1e-5 * ((xmax - xmin) + (ymax - ymin) + (zmax - zmin));
  const std::string failed = callersays (caller, "Open CASCADE could not compute the projection.");

  Handle (HLRBRep_Algo) hlr = new HLRBRep_Algo ();
  hlr->Add (shape, 0);
  // Looking along Z with X kept as X leaves the projected edges in the shape's own x and y.
  hlr->Projector (HLRAlgo_Projector (gp_Ax2 (gp::Origin (), gp::DZ (), gp::DX ())));
  // Hidden-line removal takes no progress range: stops come between its steps.
  hlr->Update ();
  breakpoint ();
  // Hiding is not computed: an edge behind other parts may still be needed as a cut, and the rays
  // below decide what is covered.
  hlr->ShowAll ();
  HLRBRep_HLRToShape out (hlr);
  // Sharp edges first: of two coincident edges the earlier one stays.
  const HLRBRep_TypeOfResultingEdge types[] = {HLRBRep_Sharp, HLRBRep_OutLine, HLRBRep_Rg1Line,
                                               HLRBRep_RgNLine};
  std::vector<TopoDS_Shape> compounds;
  for (bool visible : {true, false})
    for (HLRBRep_TypeOfResultingEdge type : types)
      {
        compounds.push_back (out.CompoundOfEdges (type, visible, false));
        breakpoint ();
      }

  std::vector<kept> edges;
  std::vector<segment> lines;
  TopTools_ListOfShape tools;
  for (TopoDS_Shape &c : compounds)
    {
      if (c.IsNull ())
        continue;
      // The edges come with curves on the projection plane only; without this step
      // BRep_Tool::Curve would give null for them.
      BRepLib::BuildCurves3d (c);
      for (TopExp_Explorer ex (c, TopAbs_EDGE); ex.More (); ex.Next ())
        {
          breakpoint ();
          std::vector<TopoDS_Edge> pieces;
          quarters (TopoDS::Edge (ex.Current ()), pieces);
          for (const TopoDS_Edge &p : pieces)
            {
              if (BRep_Tool::Degenerated (p))
                continue;
              if (repeat (p, edges, t))
                continue;
              const bool straight = straightedge (p, t);
              // Straight pieces wait in lines until all are known, as merging overlaps needs the
              // full set. They still join edges below, so later repeats of them are dropped.
              if (straight)
                {
                  const BRepAdaptor_Curve c (p);
                  lines.push_back ({c.Value (c.FirstParameter ()), c.Value (c.LastParameter ())});
                }
              kept k;
              BRepBndLib::Add (p, k.box, true);
              if (k.box.GetGap () < std::fabs (t))
                k.box.SetGap (std::fabs (t));
              k.curve = BRep_Tool::Curve (p, k.f, k.l);
              edges.push_back (k);
              if (! straight)
                tools.Append (p);
            }
        }
    }
  if (edges.empty ())
    return {};
  for (const TopoDS_Edge &e : disjoint (lines, t))
    tools.Append (e);

  BRepAlgoAPI_Splitter split;
  TopTools_ListOfShape args;
  args.Append (coverface (*box));
  split.SetArguments (args);
  split.SetTools (tools);
  split.SetFuzzyValue (t);
  buildstoppably (split);
  if (! split.GetReport ()->GetAlerts (Message_Fail).IsEmpty () || ! split.IsDone ())
    throw failure (failed);

  BRep_Builder b;
  TopoDS_Compound covered;
  b.MakeCompound (covered);
  bool any = false;
  Handle (IntTools_Context) context = new IntTools_Context ();
  for (TopExp_Explorer ex (split.Shape (), TopAbs_FACE); ex.More (); ex.Next ())
    {
      breakpoint ();
      const TopoDS_Face &f = TopoDS::Face (ex.Current ());
      gp_Pnt p;
      gp_Pnt2d uv;
      // Without an inner point the cell cannot be tested. A sliver is skipped, for a 100 by 50 box
      // one of area up to 5e-9; a larger cell is an error, since skipping it would silently lose
      // area.
      if (BOPTools_AlgoTools3D::PointInFace (f, p, uv, context) != 0)
        {
          GProp_GProps props;
          BRepGProp::SurfaceProperties (f, props);
          if (std::fabs (props.Mass ()) > (xmax - xmin) * (ymax - ymin) * 1e-12)
            throw failure (failed);
          continue;
        }
      // The line is endless both ways, so material above or below z = 0 counts alike. One point
      // speaks for the whole cell because the projected edges have already cut the face wherever
      // coverage can change.
      BRepIntCurveSurface_Inter hit;
      hit.Init (shape, gp_Lin (p, gp::DZ ()), 1e-7);
      if (hit.More ())
        {
          b.Add (covered, f);
          any = true;
        }
    }
  if (! any)
    return {};

  // Merges neighbouring cells and then collinear edges, which removes the cuts left inside the
  // shadow by edges that do not bound it.
  ShapeUpgrade_UnifySameDomain unify (covered, true, true, false);
  unify.Build ();
  breakpoint ();
  TopoDS_Compound result;
  b.MakeCompound (result);
  for (TopExp_Explorer ex (unify.Shape (), TopAbs_FACE); ex.More (); ex.Next ())
    {
      const TopoDS_Face face = joinstraight (withoutinternal (TopoDS::Face (ex.Current ())), t);
      if (! walkable (face))
        throw failure (failed);
      b.Add (result, face);
    }
  // The scale has the form areascale uses, but comes from the whole shape's box, not the result's.
  return facesout (result, (xmax - xmin) * (ymax - ymin) + 1, caller);
}

}

#include "sweeps.h"
#include "interrupt.h"
#include "pipesolid.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Mat.hxx>
#include <gp_GTrsf.hxx>
#include <TopLoc_Location.hxx>
#include <TopExp.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Trsf.hxx>

#include "boolean.h"
#include "finite.h"
#include "planar.h"
#include "reporting.h"
#include "taper.h"
#include "transforms.h"

namespace solid {

namespace {

const double degree = M_PI / 180;

// Edges of a helix, one per turn: far beyond what the pipe sweeps in
// reasonable time and memory, and within an int.
const double mostedges = 1e6;

// The work a helix may take, in turns of a wire: each wire swept costs per
// turn about as much again for every eight of its edges. A square swept
// 2000 turns took 36 s of CPU and 1.6 GB, 5000 turns 93 s and 3.6 GB; a
// circle (two edges) 2000 turns 31 s.
const double mosthelixwork = 4000;

double turnwork (const TopoDS_Wire &w)
{
  int edges = 0;
  for (TopExp_Explorer ex (w, TopAbs_EDGE); ex.More (); ex.Next ())
    edges++;
  return 1 + edges / 8.0;
}

[[noreturn]] void nosweep (const std::string &caller)
{
  callerfails (caller, "Open CASCADE could not compute the sweep.");
}

// The region on wires of its own. The two sides of an extrusion must not
// share edges: a planar face built on one side adds its curves to the
// other's edges, and the fuse of the two then comes out invalid.
region apart (const region &r)
{
  region c = r;
  c.outline = TopoDS::Wire (BRepBuilderAPI_Copy (r.outline).Shape ());
  for (TopoDS_Wire &w : c.holes)
    w = TopoDS::Wire (BRepBuilderAPI_Copy (w).Shape ());
  return c;
}

// The wire a region gives to a loft: its outline (hole < 0) or one hole;
// null when the region has no such hole.
const TopoDS_Wire *wireof (const region &r, int hole)
{
  if (hole < 0)
    return &r.outline;
  if (hole < (int)r.holes.size ())
    return &r.holes[hole];
  return nullptr;
}

// What keeps a region's wire from a loft: coordinates beyond what Open
// CASCADE takes for finite, a wire beside the frame's plane (the loft reads
// the coordinates, never the frame), or one that encloses no area. Null
// when there is nothing.
const char *loftfault (const TopoDS_Wire &w, const gp_Pnt &origin, const gp_Dir &normal)
{
  // A few points per edge, in the wire's order.
  std::vector<gp_Pnt> points;
  for (const std::vector<gp_Pnt> &edge : alongwire (w, 8))
    points.insert (points.end (), edge.begin (), edge.end () - 1);
  for (const gp_Pnt &p : points)
    for (int k = 1; k <= 3; k++)
      if (! (std::abs (p.Coord (k)) < Precision::Infinite ()))
        return "region %zu lies too far out: coordinates must stay within 1e100.";
  const gp_Vec n (normal);
  gp_Vec area;
  double size = 0;
  for (size_t i = 0; i < points.size (); i++)
    {
      const gp_Vec p (origin, points[i]), q (origin, points[(i + 1) % points.size ()]);
      if (! (std::abs (p.Dot (n)) <= 1e-7 + 1e-9 * p.Magnitude ()))
        return "region %zu does not lie in its frame's plane.";
      area += p.Crossed (q);
      size = std::max (size, points[i].Distance (points[0]));
    }
  if (! (std::abs (area.Dot (n)) > 1e-12 * size * size))
    return "region %zu encloses no area.";
  return nullptr;
}

TopoDS_Shape loftthrough (const std::vector<region> &regions, int hole, bool isruled,
                          const std::string &caller)
{
  const std::string failed = callersays (caller, "Open CASCADE could not compute the loft.");
  // One section alone makes Open CASCADE throw about a void box.
  if (regions.size () < 2)
    throw failure (failed);
  BRepOffsetAPI_ThruSections loft (true, isruled, 1e-6);
  for (const region &r : regions)
    {
      const TopoDS_Wire *w = wireof (r, hole);
      if (! w)
        throw failure (failed);
      loft.AddWire (*w);
    }
  buildstoppably (loft);
  if (! loft.IsDone ())
    throw failure (failed);
  return loft.Shape ();
}

// The helix about the z axis of the standard frame, starting at (radius,
// 0, 0): the line rising pitch per full turn on the unrolled cylinder, in
// edges of at most one turn each. Open CASCADE approximates an edge's 3D
// curve with at most 30 spans by default, stretched over any number of turns
// and still reporting success: from about 37 turns on in one edge the curve
// leaves the cylinder and the sweep comes out inside out or too small. One
// turn is within its reach, and edges of one turn also keep the faces of the
// sweep small enough for sections and projections to run in seconds. Each
// curve is checked against the helix, since the approximation gives up
// silently. Null when there is no helix (zero turns) or a curve fails.
TopoDS_Wire helixwire (double pitch, double turns, double radius)
{
  const double tolerance = 1e-5;
  const double edges = std::ceil (std::abs (turns));
  if (! (edges >= 1 && edges <= mostedges))
    return TopoDS_Wire ();
  Handle (Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface (gp::XOY (), radius);
  // The line's parameter is its length, in which angle and height grow.
  const double perturn = std::hypot (2 * M_PI, pitch);
  Handle (Geom2d_Line) line =
    new Geom2d_Line (gp_Lin2d (gp_Pnt2d (0, 0), gp_Dir2d (2 * M_PI, pitch)));
  const int n = int (edges);
  // Edges of equal length, so that a fraction of a turn leaves no sliver.
  const double step = turns * perturn / n;
  auto exact = [&] (double t) {
    const double angle = 2 * M_PI * t / perturn;
    return gp_Pnt (radius * std::cos (angle), radius * std::sin (angle), pitch * t / perturn);
  };
  BRepBuilderAPI_MakeWire wire;
  TopoDS_Vertex start = BRepBuilderAPI_MakeVertex (exact (0));
  for (int k = 0; k < n; k++)
    {
      breakpoint ();
      const double t0 = k * step, t1 = (k + 1) * step;
      const TopoDS_Vertex end = BRepBuilderAPI_MakeVertex (exact (t1));
      BRepBuilderAPI_MakeEdge make (line, cylinder, start, end, t0, t1);
      if (! make.IsDone ())
        return TopoDS_Wire ();
      const TopoDS_Edge edge = make.Edge ();
      if (! BRepLib::BuildCurve3d (edge, tolerance))
        return TopoDS_Wire ();
      double first, last;
      const Handle (Geom_Curve) curve = BRep_Tool::Curve (edge, first, last);
      if (curve.IsNull ())
        return TopoDS_Wire ();
      const int samples = 64;
      for (int i = 0; i <= samples; i++)
        {
          const double t = first + (last - first) * i / samples;
          if (curve->Value (t).Distance (exact (t)) > 10 * tolerance)
            return TopoDS_Wire ();
        }
      wire.Add (edge);
      start = end;
    }
  return wire.Wire ();
}

// Whether the holes lie apart from each other inside the outline, so that
// whatever moves the region rigidly keeps their solids inside its solid.
bool nested (const region &r)
{
  return r.holes.empty () || BRepCheck_Analyzer (planarface (r), true, false).IsValid ();
}

// One solid of the body's shell with each hole solid's shell turned inside
// out as a void: what the cut gives when the holes lie inside the body
// apart, without the boolean, which on a long pipe costs many times the
// pipes themselves.
TopoDS_Shape hollowed (const TopoDS_Shape &body, const std::vector<TopoDS_Shape> &holes)
{
  BRep_Builder b;
  TopoDS_Solid solid;
  b.MakeSolid (solid);
  for (TopoDS_Iterator s (body); s.More (); s.Next ())
    b.Add (solid, s.Value ());
  for (const TopoDS_Shape &hole : holes)
    for (TopoDS_Iterator s (hole); s.More (); s.Next ())
      b.Add (solid, s.Value ().Reversed ());
  return solid;
}

// Hole solids first, so that a failing hole is the one reported.
template <class F>
TopoDS_Shape eachwire (const region &r, F solidof, const std::string &caller)
{
  std::vector<TopoDS_Shape> holes;
  for (const TopoDS_Wire &hole : r.holes)
    holes.push_back (solidof (hole));
  const TopoDS_Shape body = solidof (r.outline);
  return nested (r) ? hollowed (body, holes) : cutall (body, holes, caller);
}

TopoDS_Shape piped (const region &r, const TopoDS_Wire &spine, bool frenet,
                    const std::string &caller)
{
  return eachwire (
    r, [&] (const TopoDS_Wire &w) { return pipe (spine, w, frenet, caller); }, caller);
}

// The corners of an open spine of straight edges, in order; empty for any
// other spine.
std::vector<gp_Pnt> corners (const TopoDS_Wire &spine)
{
  std::vector<gp_Pnt> c;
  for (BRepTools_WireExplorer ex (spine); ex.More (); ex.Next ())
    {
      if (BRepAdaptor_Curve (ex.Current ()).GetType () != GeomAbs_Line)
        return {};
      TopoDS_Vertex v0, v1;
      TopExp::Vertices (ex.Current (), v0, v1, true);
      if (c.empty ())
        c.push_back (BRep_Tool::Pnt (v0));
      c.push_back (BRep_Tool::Pnt (v1));
      if (c.back ().Distance (c[c.size () - 2]) <= Precision::Confusion ())
        return {};
    }
  if (c.size () < 2 || c.front ().Distance (c.back ()) <= Precision::Confusion ())
    return {};
  return c;
}

// What the pipe with right corners makes of a spine of straight segments:
// segment j moves the profile rigidly by the rotations that take each
// segment's direction to the next by the shortest arc, and sweeps it
// straight from one plane to the next. Consecutive segments meet in the
// plane through their corner square to the sum of their directions, where
// both cut the same section; the first and last planes are the profile's
// own. Built as a ruled loft through those sections, which costs a small
// part of the pipe's trimming of every corner.
class mitres
{
public:
  // Empty (no segments) when the profile is beside the spine's plane at an
  // end or a segment would not reach from one plane to the next at some
  // point of a profile: the pipe takes those.
  mitres (const std::vector<gp_Pnt> &corners, const region &r)
  {
    const size_t n = corners.size () - 1;
    gp_Quaternion turn;
    for (size_t j = 0; j < n; j++)
      {
        const gp_Vec d = gp_Vec (corners[j], corners[j + 1]).Normalized ();
        if (j > 0)
          turn = gp_Quaternion (dir.back (), d) * turn;
        dir.push_back (d);
        gp_Trsf m;
        m.SetTransformation (turn, gp_Vec (corners[j].XYZ ())
                                     - turn.Multiply (gp_Vec (corners[0].XYZ ())));
        move.push_back (m);
      }
    gp_Trsf last = move.back ();
    last.SetTranslationPart (last.TranslationPart () + (corners[n].XYZ () - corners[n - 1].XYZ ()));
    move.push_back (last);
    std::vector<gp_Pnt> hull = hullof (r.outline);
    for (const TopoDS_Wire &h : r.holes)
      {
        const std::vector<gp_Pnt> more = hullof (h);
        hull.insert (hull.end (), more.begin (), more.end ());
      }
    // The profile's own plane, whatever the region's frame says: the pipe
    // takes the wires where they are.
    const gp_XYZ area = vectorarea (r.outline);
    if (hull.empty () || ! (area.Modulus () > 0))
      {
        dir.clear ();
        return;
      }
    normal = gp_Vec (area).Normalized ();
    const gp_Pnt at = hull[0];
    for (const gp_Pnt &p : hull)
      if (! (std::abs (gp_Vec (at, p).Dot (normal))
             <= Precision::Confusion () + 1e-9 * at.Distance (p)))
        {
          dir.clear ();
          return;
        }
    planes.push_back ({at, normal});
    for (size_t j = 1; j < n; j++)
      planes.push_back ({corners[j], (dir[j - 1] + dir[j]).Normalized ()});
    planes.push_back ({at.Transformed (last), normal.Transformed (last)});
    if (! reaches (hull))
      dir.clear ();
  }

  bool empty () const { return dir.empty (); }

  // The loft takes no stop and costs more per section the more it has: it
  // lofts a few hundred sections at a time through shared wires, and the
  // sides of the pieces with the two ends make one shell.
  TopoDS_Shape solidof (const TopoDS_Wire &profile, const std::string &caller) const
  {
    const TopoDS_Wire nurbs = TopoDS::Wire (BRepBuilderAPI_NurbsConvert (profile, true).Shape ());
    std::vector<TopoDS_Wire> sections;
    for (size_t j = 0; j < planes.size (); j++)
      {
        breakpoint ();
        sections.push_back (section (nurbs, j));
      }
    const size_t n = dir.size (), most = 200;
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell (shell);
    for (size_t first = 0; first < n; first += most)
      {
        const size_t last = std::min (first + most, n);
        BRepOffsetAPI_ThruSections loft (true, true, 1e-6);
        loft.CheckCompatibility (false);
        for (size_t j = first; j <= last; j++)
          loft.AddWire (sections[j]);
        buildstoppably (loft);
        if (! loft.IsDone ())
          nosweep (caller);
        const TopoDS_Shape piece = outward (loft, dir[first]);
        for (TopExp_Explorer f (piece, TopAbs_FACE); f.More (); f.Next ())
          if (! (first > 0 && f.Current ().IsSame (loft.FirstShape ()))
              && ! (last < n && f.Current ().IsSame (loft.LastShape ())))
            b.Add (shell, f.Current ());
      }
    shell.Closed (true);
    TopoDS_Solid solid;
    b.MakeSolid (solid);
    b.Add (solid, shell);
    return solid;
  }

private:
  struct plane
  {
    gp_Pnt at;
    gp_Vec normal;
  };
  std::vector<gp_Vec> dir;    // unit, one per segment
  std::vector<gp_Trsf> move;  // the profile's place on segment j; the last at the spine's end
  std::vector<plane> planes;  // one per corner, ends included
  gp_Vec normal;              // the profile's

  // The loft orients its solid by a ray from afar, which long pipes have
  // fooled; its first end must face back along its first segment.
  static TopoDS_Shape outward (BRepOffsetAPI_ThruSections &loft, const gp_Vec &along)
  {
    const TopoDS_Shape solid = loft.Shape ();
    for (TopExp_Explorer f (solid, TopAbs_FACE); f.More (); f.Next ())
      if (f.Current ().IsSame (loft.FirstShape ()))
        {
          const BRepAdaptor_Surface end (TopoDS::Face (f.Current ()));
          if (end.GetType () != GeomAbs_Plane)
            break;
          gp_Vec out (end.Plane ().Axis ().Direction ());
          if (f.Current ().Orientation () == TopAbs_REVERSED)
            out.Reverse ();
          return out.Dot (along) > 0 ? solid.Reversed () : solid;
        }
    return solid;
  }

  // Where along segment j's direction the line through p meets plane k.
  double along (size_t j, const gp_Pnt &p, size_t k) const
  {
    return gp_Vec (p, planes[k].at).Dot (planes[k].normal) / dir[j].Dot (planes[k].normal);
  }

  // Each segment's length between its planes is affine on the profile's
  // plane, so the corners of its wires' control polygons bound it.
  bool reaches (const std::vector<gp_Pnt> &hull) const
  {
    for (size_t j = 0; j < dir.size (); j++)
      {
        const double a = std::abs (dir[j].Dot (planes[j].normal));
        const double b = std::abs (dir[j].Dot (planes[j + 1].normal));
        if (! (a > 1e-6 && b > 1e-6))
          return false;
        for (const gp_Pnt &x : hull)
          {
            const gp_Pnt p = x.Transformed (move[j]);
            if (! (along (j, p, j + 1) - along (j, p, j) > Precision::Confusion ()))
              return false;
          }
      }
    return true;
  }

  static std::vector<gp_Pnt> hullof (const TopoDS_Wire &w)
  {
    std::vector<gp_Pnt> out;
    for (TopExp_Explorer ex (w, TopAbs_EDGE); ex.More (); ex.Next ())
      {
        const TopoDS_Edge &e = TopoDS::Edge (ex.Current ());
        double first, last;
        TopLoc_Location where;
        const Handle (Geom_Curve) c = BRep_Tool::Curve (e, where, first, last);
        if (c.IsNull ())
          continue;
        const Handle (Geom_BSplineCurve) b =
          GeomConvert::CurveToBSplineCurve (new Geom_TrimmedCurve (c, first, last));
        for (int i = 1; i <= b->NbPoles (); i++)
          out.push_back (b->Pole (i).Transformed (where.Transformation ()));
      }
    return out;
  }

  // The profile moved to segment j (the last segment for the end) and
  // slid along it into plane j. The slide is affine but flat; the profile's
  // own normal, sent along the plane's, makes it a map Open CASCADE takes.
  TopoDS_Wire section (const TopoDS_Wire &profile, size_t j) const
  {
    if (j == 0 || j == dir.size ())
      return TopoDS::Wire (BRepBuilderAPI_Transform (profile, move[j], true).Shape ());
    const gp_Vec &d = dir[j];
    const gp_XYZ m = planes[j].normal.XYZ (), o = planes[j].at.XYZ ();
    const double dm = d.Dot (planes[j].normal);
    auto slide = [&] (const gp_XYZ &v) { return v - d.XYZ () * (v.Dot (m) / dm); };
    gp_Mat linear;
    for (int k = 1; k <= 3; k++)
      {
        gp_XYZ e (0, 0, 0);
        e.SetCoord (k, 1);
        linear.SetCol (k, slide (move[j].HVectorialPart () * e) + m * normal.XYZ ().Coord (k));
      }
    gp_GTrsf g;
    g.SetVectorialPart (linear);
    g.SetTranslationPart (slide (move[j].TranslationPart () - o) + o
                          - m * normal.XYZ ().Dot (planes[0].at.XYZ ()));
    return TopoDS::Wire (BRepBuilderAPI_GTransform (profile, g, true).Shape ());
  }
};
}

TopoDS_Shape extrusion (const region &r, double up, double down, double taperup, double taperdown,
                        const std::string &caller)
{
  finite ({up, down}, caller, "the heights");
  // Open CASCADE refuses a prism of no height in its own words.
  if (up + down == 0)
    callerfails (caller, "the extrusion has no height: up and down add up to zero.");
  const double a = taperup * degree, b = taperdown * degree;
  const gp_Vec n (r.normal);
  if (a == 0 && b == 0)
    {
      gp_Trsf drop;
      drop.SetTranslation (-down * n);
      const TopoDS_Shape face = transform (planarface (r), drop);
      return BRepPrimAPI_MakePrism (face, (up + down) * n, false, true).Shape ();
    }
  // The same span as the straight prism's, whatever the signs: each side of
  // the region's plane leans by its own taper from the plane, even where
  // the span leaves the plane behind.
  const double lo = std::min (-down, up), hi = std::max (-down, up);
  TopoDS_Shape upper, lower;
  if (hi > 0)
    upper = taperedside (r, std::max (lo, 0.0), hi, a, caller);
  if (lo < 0)
    {
      gp_Trsf flip;
      flip.SetMirror (gp_Ax2 (r.origin, r.normal));
      lower = transform (taperedside (apart (r), std::max (-hi, 0.0), -lo, b, caller), flip);
    }
  if (lower.IsNull ())
    return upper;
  if (upper.IsNull ())
    return lower;
  return booleanof<BRepAlgoAPI_Fuse> (upper, {lower}, caller, "extrusion");
}

TopoDS_Shape revolution (const region &r, double angle, const std::string &caller)
{
  finite ({angle}, caller, "the angle");
  const gp_Ax1 axis (r.origin, r.y);
  const TopoDS_Face face = planarface (r);
  if (angle >= 360)
    return BRepPrimAPI_MakeRevol (face, axis, false).Shape ();
  return BRepPrimAPI_MakeRevol (face, axis, angle * degree, false).Shape ();
}

TopoDS_Shape loft (const std::vector<region> &regions, bool isruled, const std::string &caller)
{
  for (size_t i = 0; i < regions.size (); i++)
    {
      const region &r = regions[i];
      const char *fault = loftfault (r.outline, r.origin, r.normal);
      for (size_t k = 0; k < r.holes.size () && ! fault; k++)
        fault = loftfault (r.holes[k], r.origin, r.normal);
      if (fault)
        callerfails (caller, fault, i + 1);
    }
  const TopoDS_Shape body = loftthrough (regions, -1, isruled, caller);
  std::vector<TopoDS_Shape> holes;
  // The body's loft has refused fewer than two regions.
  const int n = regions[0].holes.size ();
  for (int k = 0; k < n; k++)
    holes.push_back (loftthrough (regions, k, isruled, caller));
  return cutall (body, holes, caller);
}

TopoDS_Shape pipe (const TopoDS_Wire &spine, const TopoDS_Wire &profile, bool frenet,
                   const std::string &caller)
{
  BRepOffsetAPI_MakePipeShell ps (spine);
  if (frenet)
    ps.SetMode (true);
  else
    ps.SetTransitionMode (BRepBuilderAPI_RightCorner);
  ps.Add (profile, false, false);
  buildstoppably (ps);
  const TopoDS_Shape solid = ps.IsDone () ? pipesolid (ps) : TopoDS_Shape ();
  if (solid.IsNull ())
    nosweep (caller);
  return solid;
}

TopoDS_Shape sweep (const region &r, const TopoDS_Wire &spine, const std::string &caller)
{
  // Where the spine turns right back, the pipe's trihedron has no
  // direction and Open CASCADE fails with an empty text.
  gp_Vec before;
  for (BRepTools_WireExplorer ex (spine); ex.More (); ex.Next ())
    {
      const BRepAdaptor_Curve c (ex.Current ());
      const bool reversed = ex.Current ().Orientation () == TopAbs_REVERSED;
      gp_Pnt p;
      gp_Vec start, end;
      c.D1 (reversed ? c.LastParameter () : c.FirstParameter (), p, start);
      c.D1 (reversed ? c.FirstParameter () : c.LastParameter (), p, end);
      if (reversed)
        start.Reverse (), end.Reverse ();
      if (before.Magnitude () > 0 && start.Magnitude () > 0
          && before.Dot (start) <= -(1 - 1e-12) * before.Magnitude () * start.Magnitude ())
        callerfails (caller, "the spine must not turn back on itself.");
      before = end;
    }
  const std::vector<gp_Pnt> c = corners (spine);
  if (! c.empty ())
    {
      const mitres m (c, r);
      if (! m.empty ())
        return eachwire (
          r, [&] (const TopoDS_Wire &w) { return m.solidof (w, caller); }, caller);
    }
  return piped (r, spine, false, caller);
}

TopoDS_Shape helix (const region &r, double pitch, double turns, double radius,
                    const std::string &caller)
{
  finite ({pitch, turns, radius}, caller, "the pitch, turns and radius");
  if (! (radius > 0))
    callerfails (caller, "the radius of a helix must be above zero.");
  gp_Trsf place;
  place.SetDisplacement (gp_Ax3 (gp::XOY ()), gp_Ax3 (r.origin, r.y, r.x));
  // The sweep moves the profile by a screw about the axis: a profile that
  // touches the axis, or turns that meet the next, make a solid that cuts
  // itself and may still pass as valid. In the helix's own frame the axis
  // is z and the profile starts out along +x.
  Bnd_Box box;
  BRepBndLib::AddOptimal (transform (r.outline, place.Inverted ()), box, false, false);
  double x0, y0, z0, x1, y1, z1;
  box.Get (x0, y0, z0, x1, y1, z1);
  const double near = Precision::Confusion ();
  if (! (x0 > near || x1 < -near))
    callerfails (caller, "the profile of a helix must not reach its axis.");
  // Turns a few times the tolerance of the helix's curves (1e-5) apart
  // touch as far as the sweep can tell, and it fails in its own words.
  const double gap = 4e-5;
  if (std::abs (turns) >= 1 && ! (std::abs (pitch) > z1 - z0 + gap))
    callerfails (caller, "the turns of the helix would overlap: the pitch must exceed the "
                         "profile's extent along the axis.");
  double perturn = turnwork (r.outline);
  for (const TopoDS_Wire &hole : r.holes)
    perturn += turnwork (hole);
  const double most = std::floor (mosthelixwork / perturn);
  if (std::ceil (std::abs (turns)) > most)
    callerfails (caller,
                 "a helix of %.9g turns of this region would take more than about a minute to"
                 " build; choose at most %.9g turns.",
                 turns, most);
  const TopoDS_Wire path = helixwire (pitch, turns, radius);
  // Without a helix (no length: zero turns) the pipe would crash.
  if (path.IsNull ())
    nosweep (caller);
  const TopoDS_Wire spine = TopoDS::Wire (transform (path, place));
  return piped (r, spine, true, caller);
}

}

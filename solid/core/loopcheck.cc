/*
 * Decides which closed loops in a plane cross themselves, which meet each other and which lie
 * inside which. Each loop is projected to 2D and cut into pieces, with splines split at their
 * knots. A sweep over the pieces' boxes then picks the pairs worth an exact test. Only when no
 * loop crosses itself are faces built and nesting tested, with one point per loop.
 */
#include "loopcheck.h"

#include <algorithm>
#include <cmath>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <GCE2d_MakeArcOfCircle.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI.hxx>
#include <Geom_Curve.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <Standard_ConstructionError.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

namespace solid {

namespace {

// Points this close count as one, and pieces this close as touching.
constexpr double tol = 1e-7;

// One curve of a loop, numbered from 0 along it so that neighbours can be told by index. The box
// serves the sweep; the edge is the same curve laid in the XY plane, for distances and wires.
struct piece
{
  Handle (Geom2d_Curve) curve;
  int loop = 0;
  int index = 0;
  bool spline = false;
  gp_Pnt2d start, end;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  TopoDS_Edge edge;
};

// Drops whatever part of a point lies off the plane. Distances stay true only if x and y are
// perpendicular unit vectors.
struct plane2d
{
  gp_XYZ o, x, y;
  gp_Pnt2d operator() (const gp_Pnt &p) const
  {
    const gp_XYZ d = p.XYZ () - o;
    return gp_Pnt2d (d.Dot (x), d.Dot (y));
  }
};

void addpiece (std::vector<piece> &pieces, const Handle (Geom2d_Curve) &c, int loop, int index,
               bool spline)
{
  piece p;
  p.curve = c;
  p.loop = loop;
  p.index = index;
  p.spline = spline;
  p.start = c->Value (c->FirstParameter ());
  p.end = c->Value (c->LastParameter ());
  Bnd_Box2d box;
  BndLib_Add2dCurve::AddOptimal (c, c->FirstParameter (), c->LastParameter (), tol, box);
  box.Get (p.xmin, p.ymin, p.xmax, p.ymax);
  const gp_Pln xy (gp_Ax3 (gp::XOY ()));
  p.edge = BRepBuilderAPI_MakeEdge (GeomAPI::To3d (c, xy)).Edge ();
  pieces.push_back (p);
}

// The straight segment, or the arc through m; a midpoint on the chord's
// line makes it straight.
Handle (Geom2d_Curve) segment2d (const gp_Pnt2d &a, const gp_Pnt2d &b, const gp_Pnt2d &m,
                                 bool straight)
{
  if (! straight)
    {
      const double l = a.Distance (b);
      const double c =
        (m.X () - a.X ()) * (b.Y () - a.Y ()) - (b.X () - a.X ()) * (m.Y () - a.Y ());
      // c is the chord length times the height of m above it, so the test bounds height over
      // length by 1e-6. With a chord of 10 and a height of 0.000005, c is 0.00005, under the limit
      // of 0.0001, and the side is straight.
      straight = l > 0 && std::abs (c) <= 1e-6 * l * l;
    }
  if (straight)
    return Handle (Geom2d_Curve) (GCE2d_MakeSegment (a, b).Value ());
  return Handle (Geom2d_Curve) (GCE2d_MakeArcOfCircle (a, m, b).Value ());
}

Handle (Geom2d_BSplineCurve) spline2d (const spline &s, const plane2d &to2d)
{
  const int np = s.poles.size (), nk = s.knots.size ();
  // Arrays of no element cannot even be made; Open CASCADE would refuse
  // such a curve anyway.
  if (np == 0 || nk == 0)
    throw Standard_ConstructionError ("Geom2d_BSplineCurve: no poles or no knots");
  TColgp_Array1OfPnt2d poles (1, np);
  TColStd_Array1OfReal weights (1, np);
  TColStd_Array1OfReal knots (1, nk);
  TColStd_Array1OfInteger mults (1, nk);
  for (int i = 0; i < np; i++)
    {
      poles (i + 1) = to2d (s.poles[i]);
      // A missing weight throws here instead of reading past the end, as a missing multiplicity
      // does below.
      weights (i + 1) = s.weights.at (i);
    }
  for (int i = 0; i < nk; i++)
    {
      knots (i + 1) = s.knots[i];
      mults (i + 1) = s.mults.at (i);
    }
  return new Geom2d_BSplineCurve (poles, weights, knots, mults, s.degree, false);
}

// Side j runs from vertex j to the next, and the last one returns to vertex 0. The index counts
// pieces, not sides, because a spline side may give several.
void cutloop (std::vector<piece> &pieces, const path &p, int loop, const plane2d &to2d)
{
  const std::size_t n = p.vertices.size ();
  int index = 0;
  for (std::size_t j = 0; j < n; j++)
    {
      const gp_Pnt2d a = to2d (p.vertices[j]), b = to2d (p.vertices[(j + 1) % n]);
      const std::optional<spline> &s = p.splines.at (j);
      if (! s)
        {
          const gp_Pnt &m = p.midpoints.at (j);
          // A NaN x in the midpoint marks a straight side; segment2d then never reads the
          // midpoint.
          addpiece (pieces, segment2d (a, b, to2d (m), std::isnan (m.X ())), loop, index++, false);
          continue;
        }
      const Handle (Geom2d_BSplineCurve) c = spline2d (*s, to2d);
      // Knots 0, 1 and 3 give two pieces, 0 to 1 and 1 to 3. Segment trims in place, so each span
      // starts from a fresh copy.
      for (int k = c->FirstUKnotIndex (); k < c->LastUKnotIndex (); k++)
        {
          Handle (Geom2d_BSplineCurve) span = Handle (Geom2d_BSplineCurve)::DownCast (c->Copy ());
          span->Segment (c->Knot (k), c->Knot (k + 1), 1e-9);
          addpiece (pieces, span, loop, index++, true);
        }
    }
}

bool near (const gp_Pnt2d &a, const gp_Pnt2d &b)
{
  return a.Distance (b) <= tol;
}

// The first shared point within reach of q, or -1.
int sharedat (const std::vector<gp_Pnt2d> &shared, const gp_Pnt2d &q)
{
  for (std::size_t k = 0; k < shared.size (); k++)
    if (near (shared[k], q))
      return k;
  return -1;
}

// Neighbouring pieces meet at their common ends; they cross when they meet
// anywhere else.
bool neighbourscross (const piece &a, const piece &b)
{
  // Two pieces that make up a whole loop share both ends, so there can be more than one shared
  // point.
  std::vector<gp_Pnt2d> shared;
  for (const gp_Pnt2d &p : {a.start, a.end})
    for (const gp_Pnt2d &q : {b.start, b.end})
      if (near (p, q))
        shared.push_back (p);
  const Geom2dAPI_InterCurveCurve inter (a.curve, b.curve, tol);
  for (int k = 1; k <= inter.NbPoints (); k++)
    if (sharedat (shared, inter.Point (k)) < 0)
      return true;
  const Geom2dInt_GInter &g = inter.Intersector ();
  for (int k = 1; k <= inter.NbSegments (); k++)
    {
      const IntRes2d_IntersectionSegment &s = g.Segment (k);
      // An overlap is forgiven only if both its ends lie at the same shared point, where it is a
      // mere contact. One reaching from one shared point to another means the pieces run over each
      // other.
      if (! s.HasFirstPoint () || ! s.HasLastPoint () || shared.empty ())
        return true;
      const int first = sharedat (shared, s.FirstPoint ().Value ());
      if (first < 0 || sharedat (shared, s.LastPoint ().Value ()) != first)
        return true;
    }
  return false;
}

bool touching (const piece &a, const piece &b)
{
  BRepExtrema_DistShapeShape d (a.edge, b.edge);
  return d.IsDone () && d.Value () <= tol;
}

}

loopverdict loopcheck (const std::vector<path> &loops, const gp_XYZ &origin, const gp_XYZ &x,
                       const gp_XYZ &y)
{
  const int n = loops.size ();
  const plane2d to2d {origin, x, y};
  std::vector<piece> pieces;
  std::vector<int> count (n, 0);
  for (int i = 0; i < n; i++)
    {
      const std::size_t before = pieces.size ();
      cutloop (pieces, loops[i], i, to2d);
      count[i] = pieces.size () - before;
    }

  loopverdict v;
  v.cross.assign (n, false);
  v.meet.assign (n, std::vector<bool> (n, false));
  v.inside.assign (n, std::vector<bool> (n, false));

  // Only spline pieces need a test against themselves, as a segment or an arc cannot cross itself.
  for (const piece &p : pieces)
    if (p.spline && ! v.cross[p.loop])
      {
        const Geom2dAPI_InterCurveCurve self (p.curve, tol);
        v.cross[p.loop] = self.NbPoints () > 0 || self.NbSegments () > 0;
      }

  // These pointers go into pieces, which must not grow from here on.
  std::vector<const piece *> order;
  for (const piece &p : pieces)
    order.push_back (&p);
  std::stable_sort (order.begin (), order.end (),
                    [] (const piece *a, const piece *b) { return a->xmin < b->xmin; });

  for (std::size_t i = 0; i < order.size (); i++)
    {
      const piece &a = *order[i];
      for (std::size_t j = i + 1; j < order.size (); j++)
        {
          const piece &b = *order[j];
          // The order is by xmin, so no later piece can reach a either: if a ends at 2 and b
          // starts at 3, the rest start at 3 or beyond.
          if (a.xmax < b.xmin)
            break;
          if (b.ymin > a.ymax || a.ymin > b.ymax)
            continue;
          if (a.loop == b.loop)
            {
              if (v.cross[a.loop])
                continue;
              const int d = std::abs (a.index - b.index);
              // The first and last pieces are neighbours too: in a loop of 5, indices 0 and 4
              // differ by 4. Neighbours may share their ends, while other pieces of one loop may
              // not touch at all.
              if (d == 1 || d == count[a.loop] - 1)
                v.cross[a.loop] = neighbourscross (a, b);
              else
                v.cross[a.loop] = touching (a, b);
            }
          else if (! v.meet[a.loop][b.loop])
            v.meet[a.loop][b.loop] = v.meet[b.loop][a.loop] = touching (a, b);
        }
    }

  // With a single loop, or once one crosses itself, inside stays all false.
  if (n < 2 || std::find (v.cross.begin (), v.cross.end (), true) != v.cross.end ())
    return v;

  struct outline
  {
    TopoDS_Face face;
    double xmin, ymin, xmax, ymax;
    gp_Pnt sample;
  };
  std::vector<outline> outlines (n);
  std::vector<BRepBuilderAPI_MakeWire> wires (n);
  for (const piece &p : pieces)
    {
      outline &o = outlines[p.loop];
      // cutloop appended each loop's pieces in order, so index 0 comes first and sets the box
      // before others widen it. The same order lets the wire grow end to end.
      if (p.index == 0)
        {
          o.xmin = p.xmin, o.ymin = p.ymin, o.xmax = p.xmax, o.ymax = p.ymax;
          o.sample = gp_Pnt (p.start.X (), p.start.Y (), 0);
        }
      else
        {
          o.xmin = std::min (o.xmin, p.xmin), o.ymin = std::min (o.ymin, p.ymin);
          o.xmax = std::max (o.xmax, p.xmax), o.ymax = std::max (o.ymax, p.ymax);
        }
      wires[p.loop].Add (p.edge);
    }
  const gp_Pln xy (gp_Ax3 (gp::XOY ()));
  for (int i = 0; i < n; i++)
    // A loop without pieces makes no wire, and Wire () throws before its
    // unset box or sample is ever read.
    outlines[i].face = BRepBuilderAPI_MakeFace (xy, wires[i].Wire (), true).Face ();

  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      {
        const outline &a = outlines[i], &b = outlines[j];
        // Loops that do not meet lie wholly inside or wholly outside each other, so one sample
        // point settles it. The box test first spares the classifier pairs where a reaches beyond
        // b.
        if (i == j || v.meet[i][j] || a.xmin < b.xmin || a.ymin < b.ymin || a.xmax > b.xmax
            || a.ymax > b.ymax)
          continue;
        BRepClass_FaceClassifier c (b.face, a.sample, tol, false, 0.1);
        // Every enclosing loop is marked, not just the nearest: of three nested loops, the
        // innermost is inside two.
        v.inside[i][j] = c.State () == TopAbs_IN;
      }
  return v;
}

}

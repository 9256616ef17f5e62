/*
 * Builds small planar shapes with Open CASCADE and checks how they are written out as loops of
 * "line", "arc" and "spline" pieces. Most tests make a wire, turn it into a face with faceof and
 * pass it to facesout, which gives regions with an outline and holes; a few call sectionedge
 * directly, which appends the pieces of a single edge to a loop. The helpers near and joined check
 * points and closure, and rebuilt turns a spline piece back into a curve so that its fields are
 * tested together. The string passed last names the caller and starts the message of a failure.
 * The last test covers withoutinternal, whose result goes through facesout again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "guard.h"
#include "shapes.h"
#include "regions.h"
#include "testshapes.h"

using namespace solid;

namespace {

// Parameter 0 of a circle or ellipse on these axes lies on +X, and the curve runs
// counter-clockwise seen from +Z. The expected start points and midpoints below rest on this.
const gp_Ax2 xoy (gp_Pnt (0, 0, 0), gp_Dir (0, 0, 1));

TopoDS_Face faceof (const TopoDS_Wire &w)
{
  // With true a face is made for a planar wire only; for any other wire Face () throws.
  return BRepBuilderAPI_MakeFace (w, true).Face ();
}

TopoDS_Face faceof (const TopoDS_Edge &e)
{
  // The single edge has to close on itself, as a full circle or ellipse does, to bound a face.
  return faceof (BRepBuilderAPI_MakeWire (e).Wire ());
}

loop outline (const TopoDS_Shape &s)
{
  // The second argument sets how small a face may be before it is dropped. It is not an area
  // itself: with 1, a face of area 4e-12 is still kept.
  const std::vector<regionout> r = facesout (s, 1, "c");
  // EXPECT_EQ lets the function go on after a mismatch, so the return below must cope with an
  // empty result.
  EXPECT_EQ (r.size (), 1u);
  return r.empty () ? loop () : r[0].outline;
}

void near (const gp_Pnt &a, const gp_Pnt &b, double tol = 1e-12)
{
  // The bound is inclusive, so a tolerance of 0 asks for exactly the same point.
  EXPECT_LE (a.Distance (b), tol) << "(" << a.X () << ", " << a.Y () << ", " << a.Z () << ") vs ("
                                  << b.X () << ", " << b.Y () << ", " << b.Z () << ")";
}

// Each piece starts where the one before ended, all round.
void joined (const loop &l)
{
  // The modulo compares the last piece with the first, so the closing joint is checked too. A loop
  // of one piece is compared with itself.
  for (std::size_t i = 0; i < l.size (); i++)
    near (l[i].points.back (), l[(i + 1) % l.size ()].points.front (), 1e-9);
}

Handle (Geom_BSplineCurve) rebuilt (const piece &p)
{
  // Needs a spline piece: a weight is read for each pole, and lines carry no weights or knots. The
  // curve's constructor throws when the counts, knots and multiplicities do not fit together, so
  // building it is a check in itself.
  const int n = int (p.points.size ()), k = int (p.knots.size ());
  TColgp_Array1OfPnt poles (1, n);
  TColStd_Array1OfReal weights (1, n), knots (1, k);
  TColStd_Array1OfInteger mults (1, k);
  for (int i = 0; i < n; i++)
    {
      poles.SetValue (i + 1, p.points[i]);
      weights.SetValue (i + 1, p.weights[i]);
    }
  for (int i = 0; i < k; i++)
    {
      knots.SetValue (i + 1, p.knots[i]);
      // Multiplicities are stored as doubles in a piece, but Open CASCADE takes integers.
      mults.SetValue (i + 1, int (p.mults[i]));
    }
  return new Geom_BSplineCurve (poles, weights, knots, mults, p.degree);
}

// Degree 1 through the given poles, one knot per pole.
TopoDS_Edge polylineedge (std::vector<gp_Pnt> pts)
{
  const int n = int (pts.size ());
  TColgp_Array1OfPnt poles (1, n);
  TColStd_Array1OfReal knots (1, n);
  TColStd_Array1OfInteger mults (1, n);
  for (int i = 0; i < n; i++)
    {
      poles.SetValue (i + 1, pts[i]);
      knots.SetValue (i + 1, i);
      // End knots of multiplicity 2, degree plus one, make the curve start and end on its outer
      // poles. The sum must be poles + degree + 1: for four poles 2 + 1 + 1 + 2 = 6.
      mults.SetValue (i + 1, i == 0 || i == n - 1 ? 2 : 1);
    }
  return BRepBuilderAPI_MakeEdge (
           Handle (Geom_Curve) (new Geom_BSplineCurve (poles, knots, mults, 1)))
    .Edge ();
}

TEST (regions, a_square_is_four_lines_flattened)
{
  const loop l = outline (
    faceof (polygon ({gp_Pnt (0, 0, 3), gp_Pnt (2, 0, 3), gp_Pnt (2, 1, 3), gp_Pnt (0, 1, 3)})));
  ASSERT_EQ (l.size (), 4u);
  for (const piece &p : l)
    {
      EXPECT_STREQ (p.type, "line");
      ASSERT_EQ (p.points.size (), 2u);
      // The square lies at z = 3; the pieces are 2D, so z must be exactly 0 and not merely close.
      EXPECT_EQ (p.points[0].Z (), 0);
      EXPECT_EQ (p.points[1].Z (), 0);
      EXPECT_TRUE (p.weights.empty () && p.knots.empty ());
    }
  joined (l);
  EXPECT_TRUE (
    facesout (faceof (polygon ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (0, 1, 0)})), 1, "c")[0]
      .holes.empty ());
}

TEST (regions, circles_become_arcs)
{
  // A disc: one closed edge, two arcs that meet at its vertex.
  const loop disc = outline (faceof (BRepBuilderAPI_MakeEdge (gp_Circ (xoy, 2)).Edge ()));
  // An arc is given by its start, a point midway and its end. A whole circle would start and end
  // on one point, which does not fix it, hence two halves.
  ASSERT_EQ (disc.size (), 2u);
  for (const piece &p : disc)
    {
      EXPECT_STREQ (p.type, "arc");
      ASSERT_EQ (p.points.size (), 3u);
    }
  near (disc[0].points[0], gp_Pnt (2, 0, 0));
  near (disc[0].points[1], gp_Pnt (0, 2, 0));
  near (disc[0].points[2], gp_Pnt (-2, 0, 0));
  near (disc[1].points[0], gp_Pnt (-2, 0, 0));
  near (disc[1].points[1], gp_Pnt (0, -2, 0));
  // Tolerance 0: the second arc must end on the very point where the first starts, leaving no
  // rounding gap.
  near (disc[1].points[2], disc[0].points[0], 0);

  // A quarter: the middle row is the arc's own midpoint.
  const Handle (Geom_TrimmedCurve) quarter =
    GC_MakeArcOfCircle (gp_Circ (xoy, 1), 0, M_PI / 2, true).Value ();
  BRepBuilderAPI_MakeWire w;
  w.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)).Edge ());
  w.Add (BRepBuilderAPI_MakeEdge (quarter).Edge ());
  w.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 1, 0), gp_Pnt (0, 0, 0)).Edge ());
  const loop slice = outline (faceof (w.Wire ()));
  ASSERT_EQ (slice.size (), 3u);
  int arcs = 0;
  // The arc is looked up by type, and either end may come first, so the test does not depend on
  // where the loop starts or which way it runs.
  for (const piece &p : slice)
    if (std::string (p.type) == "arc")
      {
        arcs++;
        // The midpoint of the quarter lies at 45 degrees, where cosine and sine are both sqrt
        // (0.5).
        const double h = std::sqrt (0.5);
        near (p.points[1], gp_Pnt (h, h, 0));
        EXPECT_TRUE (p.points[0].Distance (gp_Pnt (1, 0, 0)) < 1e-12
                     || p.points[0].Distance (gp_Pnt (0, 1, 0)) < 1e-12);
      }
  EXPECT_EQ (arcs, 1);
  joined (slice);
}

TEST (regions, an_ellipse_is_one_rational_spline)
{
  const loop l = outline (faceof (BRepBuilderAPI_MakeEdge (gp_Elips (xoy, 3, 1)).Edge ()));
  ASSERT_EQ (l.size (), 1u);
  const piece &p = l[0];
  EXPECT_STREQ (p.type, "spline");
  EXPECT_EQ (p.degree, 2);
  const std::size_t n = p.points.size ();
  ASSERT_EQ (p.weights.size (), n);
  ASSERT_EQ (p.knots.size (), p.mults.size ());
  double total = 0;
  for (double m : p.mults)
    total += m;
  // The rule for a spline that is not periodic: multiplicities add up to poles + degree + 1.
  EXPECT_EQ (total, double (n + p.degree + 1));
  bool rational = false;
  // One weight that differs from the first is enough; equal weights would make the curve a plain
  // polynomial, which cannot trace an ellipse.
  for (double w : p.weights)
    rational = rational || w != p.weights[0];
  EXPECT_TRUE (rational);
  for (std::size_t i = 1; i < p.knots.size (); i++)
    EXPECT_LT (p.knots[i - 1], p.knots[i]);
  // Starts and ends exactly at the edge's vertex.
  near (p.points.front (), gp_Pnt (3, 0, 0), 0);
  near (p.points.back (), gp_Pnt (3, 0, 0), 0);
  // The fields rebuild the ellipse itself.
  const Handle (Geom_BSplineCurve) c = rebuilt (p);
  // Samples 21 points, both ends included, against x^2/9 + y^2 = 1 for the half axes 3 and 1. A
  // wrong pole, weight or knot would move the curve off it.
  for (int i = 0; i <= 20; i++)
    {
      const gp_Pnt q =
        c->Value (c->FirstParameter () + i * (c->LastParameter () - c->FirstParameter ()) / 20);
      EXPECT_NEAR (q.X () * q.X () / 9 + q.Y () * q.Y (), 1, 1e-12);
    }
}

TEST (regions, degree_one_splines_are_lines_without_repeats)
{
  // The second and third poles are closer than the tolerance: one line less.
  const TopoDS_Edge e = polylineedge ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1 + 1e-9, 0, 0),
                                       gp_Pnt (1, 1, 0), gp_Pnt (0, 1, 0)});
  BRepBuilderAPI_MakeWire w;
  w.Add (e);
  w.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 1, 0), gp_Pnt (0, 0, 0)).Edge ());
  const loop l = outline (faceof (w.Wire ()));
  // Five poles have four spans; the one of length 1e-9 is dropped, and the closing edge adds a
  // line: 4 - 1 + 1 = 4.
  ASSERT_EQ (l.size (), 4u);
  for (const piece &p : l)
    EXPECT_STREQ (p.type, "line");
  joined (l);

  // A repeat at the end is dropped too: the last line ends on the pole
  // before, within the tolerance of the vertex.
  loop back;
  sectionedge (
    polylineedge ({gp_Pnt (0, 0, 0), gp_Pnt (2, 0, 0), gp_Pnt (2, 2, 0), gp_Pnt (2, 2 + 1e-9, 0)}),
    back, "c");
  // Three spans, of which the last is only 1e-9 long, leave two lines.
  ASSERT_EQ (back.size (), 2u);
  near (back[1].points[1], gp_Pnt (2, 2, 0), 0);
}

TEST (regions, reversed_edges_run_from_their_last_vertex)
{
  const TopoDS_Edge line = BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)).Edge ();
  const TopoDS_Edge arc =
    BRepBuilderAPI_MakeEdge (GC_MakeArcOfCircle (gp_Circ (xoy, 1), 0, M_PI / 2, true).Value ())
      .Edge ();
  const TopoDS_Edge poly = polylineedge ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0)});
  // It stops at 4 radians, short of a full turn, so its two ends differ and the direction can be
  // seen.
  const TopoDS_Edge ellipse = BRepBuilderAPI_MakeEdge (gp_Elips (xoy, 3, 1), 0, 4).Edge ();
  const gp_Pnt ellipseend (3 * std::cos (4.0), std::sin (4.0), 0);
  const struct
  {
    TopoDS_Edge edge;
    std::vector<gp_Pnt> first;  // points of the first piece, reversed
  } rows[] = {
    {line, {gp_Pnt (1, 0, 0), gp_Pnt (0, 0, 0)}},
    {arc, {gp_Pnt (0, 1, 0), gp_Pnt (std::sqrt (0.5), std::sqrt (0.5), 0), gp_Pnt (1, 0, 0)}},
    {poly, {gp_Pnt (1, 1, 0), gp_Pnt (1, 0, 0)}},
  };
  for (const auto &r : rows)
    {
      loop l;
      // Reversed () flips only the orientation flag and shares the curve, so sectionedge has to
      // turn the points round itself. For the polyline that also means the last span comes out
      // first.
      sectionedge (TopoDS::Edge (r.edge.Reversed ()), l, "c");
      ASSERT_FALSE (l.empty ());
      ASSERT_EQ (l[0].points.size (), r.first.size ());
      for (std::size_t i = 0; i < r.first.size (); i++)
        near (l[0].points[i], r.first[i]);
    }
  loop l;
  sectionedge (TopoDS::Edge (ellipse.Reversed ()), l, "c");
  ASSERT_EQ (l.size (), 1u);
  near (l[0].points.front (), ellipseend, 1e-15);
  near (l[0].points.back (), gp_Pnt (3, 0, 0), 0);
  // The poles run backwards with their weights: every point is on the ellipse.
  const Handle (Geom_BSplineCurve) c = rebuilt (l[0]);
  for (int i = 0; i <= 10; i++)
    {
      const gp_Pnt q =
        c->Value (c->FirstParameter () + i * (c->LastParameter () - c->FirstParameter ()) / 10);
      EXPECT_NEAR (q.X () * q.X () / 9 + q.Y () * q.Y (), 1, 1e-12);
    }
}

TEST (regions, holes_follow_the_face_wires_without_the_outline)
{
  const TopoDS_Face plain =
    faceof (polygon ({gp_Pnt (0, 0, 0), gp_Pnt (10, 0, 0), gp_Pnt (10, 10, 0), gp_Pnt (0, 10, 0)}));
  // The holes go in before the outer wire, so the explorer meets them first.
  TopoDS_Face f = TopoDS::Face (plain.EmptyCopied ());
  BRep_Builder b;
  const TopoDS_Wire round =
    BRepBuilderAPI_MakeWire (
      BRepBuilderAPI_MakeEdge (gp_Circ (gp_Ax2 (gp_Pnt (3, 5, 0), gp_Dir (0, 0, 1)), 1)).Edge ())
      .Wire ();
  // Holes run against the outer wire: the circle is counter-clockwise as built and is therefore
  // reversed, while the square hole below already lists its corners clockwise.
  b.Add (f, round.Reversed ());
  b.Add (f, polygon ({gp_Pnt (6, 4, 0), gp_Pnt (6, 6, 0), gp_Pnt (8, 6, 0), gp_Pnt (8, 4, 0)}));
  // The outer wire goes in last, so taking the first wire as the outline would give the circle.
  for (TopExp_Explorer ex (plain, TopAbs_WIRE); ex.More (); ex.Next ())
    b.Add (f, ex.Current ());

  const std::vector<regionout> r = facesout (f, 100, "c");
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].outline.size (), 4u);
  // The outline is left out of the holes, which keep the order in which they were added: circle,
  // then square.
  ASSERT_EQ (r[0].holes.size (), 2u);
  ASSERT_EQ (r[0].holes[0].size (), 2u);
  EXPECT_STREQ (r[0].holes[0][0].type, "arc");
  near (r[0].holes[0][0].points[0], gp_Pnt (4, 5, 0));
  // Reversed wire: the hole runs clockwise.
  EXPECT_LT (r[0].holes[0][0].points[1].Y (), 5);
  ASSERT_EQ (r[0].holes[1].size (), 4u);
  near (r[0].holes[1][0].points[0], gp_Pnt (6, 4, 0));
  joined (r[0].holes[1]);
}

TEST (regions, faces_at_or_below_the_threshold_are_dropped)
{
  const double s = 2e-6;  // area 4e-12
  const TopoDS_Face tiny =
    faceof (polygon ({gp_Pnt (0, 0, 0), gp_Pnt (s, 0, 0), gp_Pnt (s, s, 0), gp_Pnt (0, s, 0)}));
  // The same face of area 4e-12 is dropped with 10 and kept with 1, so the limit grows with the
  // second argument.
  EXPECT_TRUE (facesout (tiny, 10, "c").empty ());
  EXPECT_EQ (facesout (tiny, 1, "c").size (), 1u);
  const TopoDS_Face big = faceof (polygon ({gp_Pnt (5, 5, 0), gp_Pnt (6, 5, 0), gp_Pnt (6, 6, 0)}));
  // Each face is measured on its own: the tiny one goes although the big one, of area 0.5, stays.
  EXPECT_EQ (facesout (gather ({tiny, big}), 100, "c").size (), 1u);
  // No faces, no regions.
  EXPECT_TRUE (
    facesout (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)).Edge (), 1, "c")
      .empty ());
  // A null shape counts as having no faces and is not an error.
  EXPECT_TRUE (facesout (TopoDS_Shape (), 1, "c").empty ());
}

TEST (regions, edges_without_3d_curves)
{
  // A circle known only on its plane: its 3D curve is built first.
  const Handle (Geom_Plane) plane = new Geom_Plane (gp_Ax3 (xoy));
  const TopoDS_Edge e =
    BRepBuilderAPI_MakeEdge (
      Handle (Geom2d_Curve) (new Geom2d_Circle (gp_Ax2d (gp_Pnt2d (1, 1), gp_Dir2d (1, 0)), 2)),
      plane)
      .Edge ();
  double f, l;
  // Confirms the starting point of the test: the edge has only its curve on the plane. Were a 3D
  // curve already there, the rest would prove nothing about building one.
  ASSERT_TRUE (BRep_Tool::Curve (e, f, l).IsNull ());
  const TopoDS_Face face =
    BRepBuilderAPI_MakeFace (plane, BRepBuilderAPI_MakeWire (e).Wire ()).Face ();
  loop disc;
  // An exception from Open CASCADE is reported with its type and message, which tell more than a
  // bare failure.
  try
    {
      disc = outline (face);
    }
  catch (const Standard_Failure &x)
    {
      FAIL () << x.DynamicType ()->Name () << " " << x.GetMessageString ();
    }
  ASSERT_EQ (disc.size (), 2u);
  EXPECT_STREQ (disc[0].type, "arc");
  // Centre (1, 1) and radius 2 put the start at x = 1 + 2 = 3 and the end of the first half at x =
  // 1 - 2 = -1.
  near (disc[0].points[0], gp_Pnt (3, 1, 0), 1e-7);
  near (disc[0].points[2], gp_Pnt (-1, 1, 0), 1e-7);

  // An edge with no curve at all cannot be written.
  TopoDS_Edge bare;
  BRep_Builder b;
  // MakeEdge without a curve gives an edge with no geometry; the two vertices, forward for the
  // start and reversed for the end, are all it has.
  b.MakeEdge (bare);
  TopoDS_Vertex v1, v2;
  b.MakeVertex (v1, gp_Pnt (0, 0, 0), 1e-7);
  b.MakeVertex (v2, gp_Pnt (1, 0, 0), 1e-7);
  b.Add (bare, v1.Oriented (TopAbs_FORWARD));
  b.Add (bare, v2.Oriented (TopAbs_REVERSED));
  loop pieces;
  try
    {
      sectionedge (bare, pieces, "solid.Shape.section");
      // Reached only if sectionedge did not throw. FAIL records the failure and returns from the
      // test.
      FAIL ();
    }
  catch (const failure &x)
    {
      // The message begins with the name passed as the last argument, so callers can rely on it to
      // say which operation failed.
      EXPECT_STREQ (x.what (), "solid.Shape.section: Open CASCADE could not convert an edge.");
    }
  catch (const Standard_Failure &x)
    {
      FAIL () << x.DynamicType ()->Name () << " " << x.GetMessageString ();
    }
}

int count (const TopoDS_Shape &s, TopAbs_ShapeEnum kind)
{
  // Counts visits, not distinct shapes: an edge shared by two wires or faces is counted once for
  // each.
  int n = 0;
  for (TopExp_Explorer ex (s, kind); ex.More (); ex.Next ())
    n++;
  return n;
}

TEST (regions, withoutinternal_keeps_only_boundary_edges)
{
  const TopoDS_Face square =
    faceof (polygon ({gp_Pnt (0, 0, 0), gp_Pnt (4, 0, 0), gp_Pnt (4, 4, 0), gp_Pnt (0, 4, 0)}));
  BRep_Builder b;
  // The outer wire again, with one internal edge among its edges.
  TopoDS_Face f = TopoDS::Face (square.EmptyCopied ());
  TopoDS_Wire outer;
  b.MakeWire (outer);
  // The square has exactly one wire, so Current () is valid without asking More () first.
  TopExp_Explorer w (square, TopAbs_WIRE);
  for (TopoDS_Iterator it (w.Current ()); it.More (); it.Next ())
    b.Add (outer, it.Value ());
  const TopoDS_Edge seam = BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (2, 2, 0)).Edge ();
  // An internal edge has the face on both sides and bounds nothing. This one runs from a corner to
  // the centre, inside the outer wire's list of edges.
  b.Add (outer, seam.Oriented (TopAbs_INTERNAL));
  b.Add (f, outer);
  // A wire of internal edges only.
  TopoDS_Wire inner;
  b.MakeWire (inner);
  b.Add (inner, BRepBuilderAPI_MakeEdge (gp_Pnt (1, 3, 0), gp_Pnt (3, 3, 0))
                  .Edge ()
                  .Oriented (TopAbs_INTERNAL));
  b.Add (f, inner);
  // A reversed face shows whether the orientation is carried over; a forward one would pass even
  // if it were lost.
  f.Orientation (TopAbs_REVERSED);
  // Four sides, the internal edge in the outer wire and the one in the inner wire.
  ASSERT_EQ (count (f, TopAbs_EDGE), 6);

  const TopoDS_Face clean = withoutinternal (f);
  // The inner wire has no boundary edge left, so the whole wire goes rather than staying behind
  // empty.
  EXPECT_EQ (count (clean, TopAbs_WIRE), 1);
  EXPECT_EQ (count (clean, TopAbs_EDGE), 4);
  EXPECT_EQ (clean.Orientation (), TopAbs_REVERSED);
  // Compares handles: the result must share the surface object, not hold an equal copy.
  EXPECT_TRUE (BRep_Tool::Surface (clean) == BRep_Tool::Surface (f));
  // The boundary stays as it was: four lines, joined.
  const std::vector<regionout> r = facesout (clean, 16, "c");
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].outline.size (), 4u);
  EXPECT_TRUE (r[0].holes.empty ());
  joined (r[0].outline);
}

}

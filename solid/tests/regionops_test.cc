#include <gtest/gtest.h>

#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BezierCurve.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>

#include "guard.h"
#include "interrupt.h"
#include "shapes.h"
#include "planar.h"
#include "polyhedron.h"
#include "projection.h"
#include "regionops.h"
#include "transforms.h"
#include "testshapes.h"

using namespace solid;

namespace {

TopoDS_Wire square (double x0, double y0, double x1, double y1)
{
  return polygon ({gp_Pnt (x0, y0, 0), gp_Pnt (x1, y0, 0), gp_Pnt (x1, y1, 0), gp_Pnt (x0, y1, 0)});
}

TopoDS_Wire reversed (const TopoDS_Wire &w)
{
  return TopoDS::Wire (w.Reversed ());
}

// Area of a loop of line pieces from their start points, and its box.
double lineloop (const loop &l)
{
  double a = 0;
  for (std::size_t i = 0; i < l.size (); i++)
    {
      const gp_Pnt &p = l[i].points.front (), &q = l[(i + 1) % l.size ()].points.front ();
      a += (p.X () * q.Y () - q.X () * p.Y ()) / 2;
    }
  return a;
}

double faceareas (const TopoDS_Shape &s)
{
  GProp_GProps g;
  BRepGProp::SurfaceProperties (s, g);
  return g.Mass ();
}

std::vector<regionout> text (const TopoDS_Shape &s)
{
  std::vector<regionout> r;
  shielded ("c", [&] { r = facesof (s, true, "c"); });
  return r;
}

}

TEST (wirearea, squares_and_circles_by_64_chords)
{
  EXPECT_NEAR (wirearea (square (0, 0, 1, 1)), 1, 1e-15);
  EXPECT_NEAR (wirearea (reversed (square (0, 0, 1, 1))), -1, 1e-15);
  // Away from the origin the sum still cancels to the area.
  EXPECT_NEAR (wirearea (square (5, 7, 8, 9)), 6, 1e-12);
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge (gp_Circ (gp::XOY (), 1)).Edge ();
  const TopoDS_Wire w = BRepBuilderAPI_MakeWire (circle).Wire ();
  EXPECT_NEAR (wirearea (w), 32 * std::sin (M_PI / 32), 1e-12);
  EXPECT_NEAR (wirearea (reversed (w)), -32 * std::sin (M_PI / 32), 1e-12);
}

TEST (faces2d, text_mode_tells_outlines_from_counters)
{
  // An O whose outer wire runs either way, the inner one against it.
  for (bool flip : {false, true})
    {
      TopoDS_Wire outer = square (0, 0, 4, 6), inner = reversed (square (1, 1, 3, 5));
      if (flip)
        {
          outer = reversed (outer);
          inner = reversed (inner);
        }
      const std::vector<regionout> r = text (gather ({inner, outer}));
      ASSERT_EQ (r.size (), 1u) << flip;
      ASSERT_EQ (r[0].holes.size (), 1u);
      EXPECT_NEAR (std::fabs (lineloop (r[0].outline)), 24, 1e-9);
      EXPECT_NEAR (std::fabs (lineloop (r[0].holes[0])), 8, 1e-9);
    }
  // Two bars of one sign: two regions. Overlapping outlines fuse.
  EXPECT_EQ (text (gather ({square (0, 0, 1, 5), square (3, 0, 4, 5)})).size (), 2u);
  const std::vector<regionout> r = text (gather ({square (0, 0, 2, 2), square (1, 1, 3, 3)}));
  ASSERT_EQ (r.size (), 1u);
  EXPECT_TRUE (r[0].holes.empty ());
  EXPECT_NEAR (std::fabs (lineloop (r[0].outline)), 7, 1e-9);
  // No wire at all, no region.
  EXPECT_TRUE (text (gather ({})).empty ());
}

TEST (faces2d, plain_mode_writes_faces_in_the_frame)
{
  const TopoDS_Face f = BRepBuilderAPI_MakeFace (square (0, 0, 2, 3)).Face ();
  const gp_Trsf t = intoframe (gp_XYZ (5, 1, 7), gp_XYZ (0, 1, 0), gp_XYZ (0, 0, 1));
  const std::vector<regionout> r = facesof (transform (f, t), false, "c");
  ASSERT_EQ (r.size (), 1u);
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const piece &p : r[0].outline)
    for (const gp_Pnt &q : p.points)
      {
        lo[0] = std::min (lo[0], q.X ()), hi[0] = std::max (hi[0], q.X ());
        lo[1] = std::min (lo[1], q.Y ()), hi[1] = std::max (hi[1], q.Y ());
        EXPECT_EQ (q.Z (), 0);
      }
  // World x runs along the frame's -y, world y along its x.
  EXPECT_NEAR (lo[0], -1, 1e-12);
  EXPECT_NEAR (hi[0], 2, 1e-12);
  EXPECT_NEAR (lo[1], 3, 1e-12);
  EXPECT_NEAR (hi[1], 5, 1e-12);
}

TEST (faces2d, faces_facing_down_are_read_from_above)
{
  // A box's bottom face faces -Z: its outline, like the top's, comes out
  // counter-clockwise; its four sides have no area seen along Z.
  const std::vector<regionout> r =
    facesof (BRepPrimAPI_MakeBox (gp_Pnt (1, 1, 0), 2, 3, 4).Shape (), false, "c");
  ASSERT_EQ (r.size (), 6u);
  std::vector<double> areas;
  for (const regionout &q : r)
    if (std::fabs (lineloop (q.outline)) > 1e-9)
      areas.push_back (lineloop (q.outline));
  EXPECT_EQ (areas, std::vector<double> ({6, 6}));
}

TEST (chamferwire, only_arcs_between_lines_become_chamfers)
{
  // A square with a round corner at (2, 0) of radius 1 centred on a vertex
  // of the face, next to a line and to another corner arc.
  const TopoDS_Face face = BRepBuilderAPI_MakeFace (square (0, 0, 2, 2)).Face ();
  const gp_Pnt a (2, -1, 0), b (3, 0, 0), c (2, 1, 0);
  const TopoDS_Edge arc1 =
    BRepBuilderAPI_MakeEdge (
      GC_MakeArcOfCircle (a, gp_Pnt (2 + M_SQRT1_2, -M_SQRT1_2, 0), b).Value ())
      .Edge ();
  const TopoDS_Edge arc2 =
    BRepBuilderAPI_MakeEdge (
      GC_MakeArcOfCircle (b, gp_Pnt (2 + M_SQRT1_2, M_SQRT1_2, 0), c).Value ())
      .Edge ();
  BRepBuilderAPI_MakeWire make;
  make.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, -1, 0), a).Edge ());
  make.Add (arc1);
  make.Add (arc2);
  make.Add (BRepBuilderAPI_MakeEdge (c, gp_Pnt (0, -1, 0)).Edge ());
  const TopoDS_Wire w = chamferwire (make.Wire (), face, 1);
  int lines = 0, circles = 0;
  for (TopExp_Explorer ex (w, TopAbs_EDGE); ex.More (); ex.Next ())
    (BRepAdaptor_Curve (TopoDS::Edge (ex.Current ())).GetType () == GeomAbs_Line ? lines
                                                                                 : circles)++;
  EXPECT_EQ (lines, 2);
  EXPECT_EQ (circles, 2);

  // Between two lines the arc is cut at its middle, tangent to it.
  BRepBuilderAPI_MakeWire m2;
  m2.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, -1, 0), a).Edge ());
  m2.Add (arc1);
  m2.Add (BRepBuilderAPI_MakeEdge (b, gp_Pnt (3, 2, 0)).Edge ());
  m2.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (3, 2, 0), gp_Pnt (0, -1, 0)).Edge ());
  const TopoDS_Wire v = chamferwire (m2.Wire (), face, 1);
  int n = 0;
  for (TopExp_Explorer ex (v, TopAbs_EDGE); ex.More (); ex.Next (), n++)
    {
      const BRepAdaptor_Curve k (TopoDS::Edge (ex.Current ()));
      ASSERT_EQ (k.GetType (), GeomAbs_Line);
      if (n == 1)
        {
          const gp_Pnt mid = k.Value ((k.FirstParameter () + k.LastParameter ()) / 2);
          EXPECT_NEAR (mid.Distance (gp_Pnt (2, 0, 0)), 1, 1e-12);
          EXPECT_NEAR (
            k.Value (k.FirstParameter ()).Distance (gp_Pnt (2 + std::tan (M_PI / 8), -1, 0)), 0,
            1e-12);
        }
    }
  EXPECT_EQ (n, 4);
}

TEST (joinstraight, runs_of_collinear_edges)
{
  auto edgesof = [] (const TopoDS_Face &f) {
    int n = 0;
    for (TopExp_Explorer ex (f, TopAbs_EDGE); ex.More (); ex.Next ())
      n++;
    return n;
  };
  // Two collinear edges in the same sense become one.
  const TopoDS_Face f =
    BRepBuilderAPI_MakeFace (polygon ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (2, 0, 0),
                                       gp_Pnt (2, 1, 0), gp_Pnt (0, 1, 0)}))
      .Face ();
  const TopoDS_Face g = joinstraight (f, 1e-6);
  EXPECT_EQ (edgesof (g), 4);
  EXPECT_NEAR (faceareas (g), 2, 1e-12);
  // A plain square comes back as it was.
  const TopoDS_Face s = BRepBuilderAPI_MakeFace (square (0, 0, 1, 1)).Face ();
  EXPECT_TRUE (joinstraight (s, 1e-6).IsSame (s));
  // A hole keeps its place after the outer wire; a nearly flat arc that
  // continues a line joins it.
  BRepBuilderAPI_MakeWire m;
  m.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (2, 0, 0)).Edge ());
  m.Add (BRepBuilderAPI_MakeEdge (
           GC_MakeArcOfCircle (gp_Pnt (2, 0, 0), gp_Pnt (3, -1e-7, 0), gp_Pnt (4, 0, 0)).Value ())
           .Edge ());
  m.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (4, 0, 0), gp_Pnt (4, 4, 0)).Edge ());
  m.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (4, 4, 0), gp_Pnt (0, 4, 0)).Edge ());
  m.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 4, 0), gp_Pnt (0, 0, 0)).Edge ());
  BRepBuilderAPI_MakeFace h (m.Wire (), true);
  h.Add (reversed (square (1, 1, 2, 2)));
  const TopoDS_Face j = joinstraight (h.Face (), 1e-6);
  EXPECT_EQ (edgesof (j), 8);
  EXPECT_NEAR (faceareas (j), 15, 1e-6);
}

TEST (joinstraight, opposite_senses_stay_apart_and_straight_curves_become_lines)
{
  auto lines = [] (const TopoDS_Face &f, int &all) {
    int n = 0;
    all = 0;
    for (TopExp_Explorer ex (f, TopAbs_EDGE); ex.More (); ex.Next (), all++)
      n += BRepAdaptor_Curve (TopoDS::Edge (ex.Current ())).GetType () == GeomAbs_Line;
    return n;
  };
  // A square with a slit from the top down to its middle and back, and its
  // bottom in two collinear pieces: the bottom joins, the slit's two sides
  // (collinear, opposite senses) stay two edges.
  const TopoDS_Face slit =
    BRepBuilderAPI_MakeFace (
      polygon ({gp_Pnt (0, 0, 0), gp_Pnt (5, 0, 0), gp_Pnt (10, 0, 0), gp_Pnt (10, 10, 0),
                gp_Pnt (5, 10, 0), gp_Pnt (5, 5, 0), gp_Pnt (5, 10, 0), gp_Pnt (0, 10, 0)}),
      true)
      .Face ();
  TopoDS_Face j;
  ASSERT_NO_THROW (j = joinstraight (slit, 1e-6));
  int all = 0;
  EXPECT_EQ (lines (j, all), 7);
  EXPECT_EQ (all, 7);
  EXPECT_NEAR (faceareas (j), 100, 1e-9);

  // A square whose sides are straight cubic Bezier curves: each side alone
  // is rebuilt as a line.
  const gp_Pnt c[] = {gp_Pnt (0, 0, 0), gp_Pnt (3, 0, 0), gp_Pnt (3, 3, 0), gp_Pnt (0, 3, 0)};
  BRepBuilderAPI_MakeWire m;
  for (int i = 0; i < 4; i++)
    {
      const gp_Pnt &a = c[i], &b = c[(i + 1) % 4];
      TColgp_Array1OfPnt poles (1, 4);
      for (int k = 0; k < 4; k++)
        poles.SetValue (k + 1, gp_Pnt (a.XYZ () + k / 3.0 * (b.XYZ () - a.XYZ ())));
      m.Add (BRepBuilderAPI_MakeEdge (Handle (Geom_Curve) (new Geom_BezierCurve (poles))).Edge ());
    }
  const TopoDS_Face bent = BRepBuilderAPI_MakeFace (m.Wire (), true).Face ();
  ASSERT_EQ (lines (bent, all), 0);
  const TopoDS_Face g = joinstraight (bent, 1e-6);
  EXPECT_EQ (lines (g, all), 4);
  EXPECT_EQ (all, 4);
  EXPECT_NEAR (faceareas (g), 9, 1e-9);
}

TEST (offsetregions, stops_when_asked)
{
  // A plain face needs no boolean, whose own range would stop it; one with
  // a hole is offset boundary by boundary.
  BRepBuilderAPI_MakeFace holed (square (0, 0, 10, 10), true);
  holed.Add (reversed (square (3, 3, 7, 7)));
  const TopoDS_Face faces[] = {BRepBuilderAPI_MakeFace (square (0, 0, 10, 10)).Face (),
                               holed.Face ()};
  setbreaktest ([] { return true; });
  for (const TopoDS_Face &f : faces)
    for (int corner : {0, 1, 2})
      EXPECT_THROW (offsetregions (f, -1, corner, "c"), interruption) << corner;
  setbreaktest (nullptr);
  EXPECT_EQ (offsetregions (faces[1], -1, 1, "c").size (), 1u);
}

TEST (polyhedron, solids_apart_come_in_the_order_of_their_first_triangles)
{
  // Two unit tetrahedra, the one at x = 5 listed first.
  const double v[] = {0, 1, 0, 0, 5, 6, 5, 5,   // x
                      0, 0, 1, 0, 0, 0, 1, 0,   // y
                      0, 0, 0, 1, 0, 0, 0, 1};  // z
  const double t[] = {5, 5, 6, 5, 1, 1, 2, 1, 7, 6, 7, 8, 3, 2, 3, 4, 6, 8, 8, 7, 2, 4, 4, 3};
  TopoDS_Shape s;
  shielded ("c", [&] { s = polyhedron ({v, 8, 3}, {t, 8, 3}, false, "c"); });
  ASSERT_EQ (s.ShapeType (), TopAbs_COMPOUND);
  std::vector<double> xs;
  for (TopoDS_Iterator it (s); it.More (); it.Next ())
    {
      Bnd_Box b;
      BRepBndLib::Add (it.Value (), b);
      double x0, y0, z0, x1, y1, z1;
      b.Get (x0, y0, z0, x1, y1, z1);
      xs.push_back (x0);
    }
  ASSERT_EQ (xs.size (), 2u);
  EXPECT_NEAR (xs[0], 5, 1e-6);
  EXPECT_NEAR (xs[1], 0, 1e-6);
}

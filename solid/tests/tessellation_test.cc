// Triangle meshes face by face: node and triangle counts, solid numbers,
// the order of faces, and windings that face out of every solid.
#include <cmath>

#include <gtest/gtest.h>

#include <BOPAlgo_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "failtext.h"
#include "guard.h"
#include "reporting.h"
#include "shapes.h"
#include "tessellation.h"

using namespace solid;

namespace {

gp_Pnt node (const trimesh &m, int k)
{
  return gp_Pnt (m.nodes[3 * (k - 1)], m.nodes[3 * (k - 1) + 1], m.nodes[3 * (k - 1) + 2]);
}

// The winding normal of triangle i (right-hand rule), not normalised.
gp_Vec normal (const trimesh &m, std::size_t i, gp_Pnt &mid)
{
  const gp_Pnt a = node (m, m.triangles[3 * i]), b = node (m, m.triangles[3 * i + 1]),
               c = node (m, m.triangles[3 * i + 2]);
  mid = gp_Pnt ((a.XYZ () + b.XYZ () + c.XYZ ()) / 3);
  return gp_Vec (a, b).Crossed (gp_Vec (a, c));
}

// Triangles whose winding points away from a centre (they face out of a
// convex solid around it); degenerate triangles are not counted at all.
int outward (const trimesh &m, const gp_Pnt &centre, int &degenerate, double tiny = 1e-12)
{
  int n = 0;
  degenerate = 0;
  for (std::size_t i = 0; i < m.solids.size (); i++)
    {
      gp_Pnt mid;
      const gp_Vec v = normal (m, i, mid);
      if (v.Magnitude () < tiny)
        degenerate++;
      else
        n += v.Dot (gp_Vec (centre, mid)) > 0;
    }
  return n;
}

TopoDS_Shape unitbox ()
{
  return BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
}

const double angle = 0.5;

TEST (tessellation, unit_box_has_24_nodes_and_12_outward_triangles_of_solid_1)
{
  const trimesh m = tessellation (unitbox (), 0.1, angle, "t");
  EXPECT_EQ (m.nodes.size (), 24u * 3);
  ASSERT_EQ (m.triangles.size (), 12u * 3);
  ASSERT_EQ (m.solids.size (), 12u);
  for (std::int32_t s : m.solids)
    EXPECT_EQ (s, 1);
  for (std::int32_t k : m.triangles)
    EXPECT_TRUE (k >= 1 && k <= 24);
  int degenerate;
  EXPECT_EQ (outward (m, gp_Pnt (0.5, 0.5, 0.5), degenerate), 12);
}

TEST (tessellation, windings_face_out_also_when_placed_by_a_mirror_or_reversed)
{
  // The box has reversed faces of its own; a mirroring location turns
  // every face once more, and a reversed solid faces in throughout.
  gp_Trsf mirror;
  mirror.SetMirror (gp_Ax2 (gp_Pnt (2, 0, 0), gp_Dir (1, 0, 0)));
  const TopoDS_Shape mirrored = unitbox ().Located (TopLoc_Location (mirror), false);
  int degenerate;
  const trimesh m = tessellation (mirrored, 0.1, angle, "t");
  ASSERT_EQ (m.solids.size (), 12u);
  EXPECT_EQ (outward (m, gp_Pnt (3.5, 0.5, 0.5), degenerate), 12);
  const trimesh r = tessellation (unitbox ().Reversed (), 0.1, angle, "t");
  EXPECT_EQ (outward (r, gp_Pnt (0.5, 0.5, 0.5), degenerate), 0);
}

TEST (tessellation, sphere_triangles_face_out_and_keep_an_absolute_deflection)
{
  // A sphere ten units across and a small deflection: were the deflection
  // taken relative to the shape's size, the sag would be ten times bigger.
  const double r = 10, deflection = 0.05;
  const trimesh m = tessellation (BRepPrimAPI_MakeSphere (r).Shape (), deflection, angle, "t");
  const std::size_t n = m.solids.size ();
  ASSERT_GT (n, 0u);
  int degenerate;
  const int out = outward (m, gp_Pnt (0, 0, 0), degenerate, 1e-9 * r * r);
  EXPECT_EQ (std::size_t (out), n - degenerate);
  EXPECT_LE (degenerate, 2);  // the poles
  double sag = 0;
  for (std::size_t i = 0; i < n; i++)
    {
      gp_Pnt mid;
      normal (m, i, mid);
      sag = std::max (sag, r - mid.Distance (gp_Pnt (0, 0, 0)));
    }
  EXPECT_LE (sag, deflection * 1.01);
  EXPECT_GT (sag, deflection / 10);  // and not far finer than asked either
}

TEST (tessellation, loose_faces_come_after_the_solids_with_number_0)
{
  const TopoDS_Face face =
    BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, 5), gp_Dir (0, 0, 1)), 0, 1, 0, 1);
  // The face first in the compound, last in the mesh.
  const trimesh m = tessellation (gather ({face, unitbox ()}), 0.1, angle, "t");
  ASSERT_EQ (m.solids.size (), 14u);
  for (std::size_t i = 0; i < 14; i++)
    EXPECT_EQ (m.solids[i], i < 12 ? 1 : 0) << i;
  EXPECT_EQ (m.nodes.size (), 28u * 3);
  EXPECT_DOUBLE_EQ (m.nodes.back (), 5);

  // A shell alone is in no solid.
  BRep_Builder b;
  TopoDS_Shell shell;
  b.MakeShell (shell);
  b.Add (shell, face);
  const trimesh s = tessellation (shell, 0.1, angle, "t");
  EXPECT_EQ (s.solids, std::vector<std::int32_t> ({0, 0}));
}

TEST (tessellation, a_face_two_solids_share_is_listed_once_for_each)
{
  BOPAlgo_Builder split;
  split.AddArgument (unitbox ());
  split.AddArgument (BRepPrimAPI_MakeBox (gp_Pnt (1, 0, 0), 1, 1, 1).Shape ());
  split.Perform ();
  ASSERT_FALSE (split.HasErrors ());
  const TopoDS_Shape both = split.Shape ();
  ASSERT_EQ (count (both, TopAbs_FACE), 11);  // the face at x = 1 is shared
  const trimesh m = tessellation (both, 0.1, angle, "t");
  ASSERT_EQ (m.solids.size (), 24u);
  for (std::size_t i = 0; i < 24; i++)
    EXPECT_EQ (m.solids[i], i < 12 ? 1 : 2) << i;
  EXPECT_EQ (m.nodes.size (), 48u * 3);
  EXPECT_EQ (surfacepoints (both, 0.1, angle, "t").size (), 48u * 3);
}

TEST (tessellation, points_are_the_nodes_of_one_solid)
{
  const TopoDS_Shape s = BRepPrimAPI_MakeSphere (gp_Pnt (1, 2, 3), 2).Shape ();
  const trimesh m = tessellation (s, 0.01, angle, "t");
  EXPECT_EQ (surfacepoints (s, 0.01, angle, "t"), m.nodes);
}

TEST (tessellation, nothing_to_mesh_gives_nothing)
{
  const trimesh m = tessellation (TopoDS_Shape (), 0.1, angle, "t");
  EXPECT_TRUE (m.nodes.empty () && m.triangles.empty () && m.solids.empty ());
  EXPECT_TRUE (surfacepoints (TopoDS_Shape (), 0.1, angle, "t").empty ());
}

// A face with area that the mesher reports done yet leaves bare (its wire
// is an open V) is an error naming its face number, for both commands;
// before, its triangles were silently missing.
TEST (tessellation, bare_face_with_area_is_named)
{
  BRep_Builder b;
  TopoDS_Face open;
  b.MakeFace (open, new Geom_Plane (gp_Pln ()), 1e-7);
  b.Add (open, BRepBuilderAPI_MakeWire (
                 BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)).Edge (),
                 BRepBuilderAPI_MakeEdge (gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0)).Edge ())
                 .Wire ());
  const TopoDS_Shape c = gather (
    {BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, 5), gp_Dir (0, 0, 1)), 0, 1, 0, 1).Face (),
     open});
  const std::string want = "t: Open CASCADE could not triangulate face 2.";
  EXPECT_EQ (failtext ([&] { tessellation (c, 0.01, 0.5, "t"); }, "no error"), want);
  EXPECT_EQ (failtext ([&] { surfacepoints (c, 0.01, 0.5, "t"); }, "no error"), want);
}

// The forecast made before meshing against what the mesher then makes, over
// every kind of surface it meshes: the triangles it forecasts (inside faces
// and along their boundaries) stay within a small factor of the real ones,
// so that the bytes built on them refuse what would exhaust memory and let
// through what meshes in seconds.
TopoDS_Shape bezier (double a, bool revolve)
{
  TColgp_Array1OfPnt p (1, 3);
  p (1) = gp_Pnt (a, 0, 0);
  p (2) = revolve ? gp_Pnt (1.5 * a, 0, a / 2) : gp_Pnt (2 * a, a, 0);
  p (3) = revolve ? gp_Pnt (a, 0, a) : gp_Pnt (3 * a, 0, 0);
  const TopoDS_Edge e = BRepBuilderAPI_MakeEdge (new Geom_BezierCurve (p));
  if (revolve)
    return BRepPrimAPI_MakeRevol (e, gp_Ax1 (gp_Pnt (0, 0, 0), gp_Dir (0, 0, 1))).Shape ();
  return BRepPrimAPI_MakePrism (e, gp_Vec (0, 0, a)).Shape ();
}

TopoDS_Shape offsetside (double r)
{
  const TopoDS_Face side = TopoDS::Face (
    TopExp_Explorer (BRepPrimAPI_MakeCylinder (r, r).Shape (), TopAbs_FACE).Current ());
  double u0, u1, v0, v1;
  BRepTools::UVBounds (side, u0, u1, v0, v1);
  const Handle (Geom_OffsetSurface) o = new Geom_OffsetSurface (BRep_Tool::Surface (side), r / 10);
  return BRepBuilderAPI_MakeFace (o, u0, u1, v0, v1, 1e-7).Shape ();
}

TEST (tessellation, forecast_follows_the_mesher_on_every_kind_of_surface)
{
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder (1, 1).Shape ();
  const struct
  {
    const char *name;
    TopoDS_Shape shape;
    double deflection;
  } rows[] = {
    {"box", unitbox (), 1e-6},
    {"cylinder", cylinder, 1e-3},
    {"cylinder fine", cylinder, 1e-5},
    {"wide cylinder", BRepPrimAPI_MakeCylinder (1e4, 1).Shape (), 1e-2},
    {"cone", BRepPrimAPI_MakeCone (1, 0.5, 1).Shape (), 1e-4},
    {"sphere", BRepPrimAPI_MakeSphere (1).Shape (), 1e-3},
    {"torus", BRepPrimAPI_MakeTorus (10, 1).Shape (), 1e-2},
    {"revolution", bezier (1, true), 1e-3},
    {"extrusion", bezier (1, false), 1e-4},
    {"b-spline", BRepBuilderAPI_NurbsConvert (cylinder).Shape (), 1e-4},
    {"offset", offsetside (1), 1e-4},
  };
  for (const auto &row : rows)
    {
      const meshforecast f = forecast (row.shape, row.deflection, angle);
      tessellation (row.shape, row.deflection, angle, "t");
      double triangles = 0;
      for (TopExp_Explorer ex (row.shape, TopAbs_FACE); ex.More (); ex.Next ())
        {
          TopLoc_Location loc;
          const Handle (Poly_Triangulation) t =
            BRep_Tool::Triangulation (TopoDS::Face (ex.Current ()), loc);
          triangles += t.IsNull () ? 0 : t->NbTriangles ();
        }
      const double forecast = f.triangles + f.boundarynodes;
      EXPECT_GE (forecast, triangles / 3) << row.name << ": " << triangles << " triangles";
      EXPECT_LE (forecast, triangles * 3 + 20) << row.name << ": " << triangles << " triangles";
    }
}

}

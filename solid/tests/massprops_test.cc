// Volume, centre of mass and area, above all of solids whose swept faces
// have a basis curve with a corner at a knot.
#include <cmath>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <ShapeUpgrade_FaceDivide.hxx>
#include <ShapeUpgrade_ShapeDivide.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include "massprops.h"
#include "shapes.h"

using namespace solid;

namespace {

// A quadratic B-spline in the xz plane through (2,0), (2,1) and (1,2) with
// a corner (a C0 knot) at (2,1); without the corner, one smooth segment.
Handle (Geom_BSplineCurve) profilecurve (bool corner)
{
  if (! corner)
    {
      TColgp_Array1OfPnt poles (1, 3);
      poles (1) = gp_Pnt (2, 0, 0);
      poles (2) = gp_Pnt (2.6, 0, 1);
      poles (3) = gp_Pnt (1, 0, 2);
      TColStd_Array1OfReal knots (1, 2);
      knots (1) = 0;
      knots (2) = 1;
      TColStd_Array1OfInteger mults (1, 2);
      mults (1) = 3;
      mults (2) = 3;
      return new Geom_BSplineCurve (poles, knots, mults, 2);
    }
  TColgp_Array1OfPnt poles (1, 5);
  poles (1) = gp_Pnt (2, 0, 0);
  poles (2) = gp_Pnt (2.6, 0, 0.5);
  poles (3) = gp_Pnt (2, 0, 1);
  poles (4) = gp_Pnt (1, 0, 1.5);
  poles (5) = gp_Pnt (3, 0, 2);
  TColStd_Array1OfReal knots (1, 3);
  knots (1) = 0;
  knots (2) = 1;
  knots (3) = 2;
  TColStd_Array1OfInteger mults (1, 3);
  mults (1) = 3;
  mults (2) = 2;
  mults (3) = 3;
  return new Geom_BSplineCurve (poles, knots, mults, 2);
}

// The profile closed along the z axis and turned a full turn about it.
TopoDS_Shape turned (bool corner)
{
  const Handle (Geom_BSplineCurve) c = profilecurve (corner);
  const gp_Pnt top = c->EndPoint ();
  BRepBuilderAPI_MakeWire w;
  w.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (2, 0, 0)));
  w.Add (BRepBuilderAPI_MakeEdge (c));
  w.Add (BRepBuilderAPI_MakeEdge (top, gp_Pnt (0, 0, top.Z ())));
  w.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, top.Z ()), gp_Pnt (0, 0, 0)));
  const TopoDS_Face f = BRepBuilderAPI_MakeFace (w.Wire (), true);
  return BRepPrimAPI_MakeRevol (f, gp_Ax1 (gp_Pnt (0, 0, 0), gp_Dir (0, 0, 1))).Shape ();
}

TopoDS_Face firstface (const TopoDS_Shape &s, GeomAbs_SurfaceType type)
{
  for (TopExp_Explorer ex (s, TopAbs_FACE); ex.More (); ex.Next ())
    if (BRepAdaptor_Surface (TopoDS::Face (ex.Current ())).GetType () == type)
      return TopoDS::Face (ex.Current ());
  return TopoDS_Face ();
}

// The exact values of turned (true): Pappus's theorems over the two
// quadratic pieces, integrated to 1e-12 by composite Gauss-Legendre.
constexpr double exactvolume = 28.215690819441;
constexpr double exactz = 1.001039192399;
constexpr double exactarea = 85.112079894191;

TEST (massprops, corner_in_a_swept_profile_is_integrated_exactly)
{
  const TopoDS_Shape s = turned (true);
  // A coarse tolerance shows the difference most: across the corner the
  // integration alone is off in the third digit.
  for (double tol : {1e-3, 0.1})
    {
      const GProp_GProps p = volumeprops (s, true, tol);
      EXPECT_NEAR (p.Mass (), exactvolume, 1e-9 * exactvolume) << tol;
      EXPECT_NEAR (p.CentreOfMass ().Z (), exactz, 1e-9) << tol;
      EXPECT_NEAR (p.CentreOfMass ().X (), 0, 1e-9) << tol;
    }
  EXPECT_NEAR (centroid (s, 0.1)[2], exactz, 1e-9);
  EXPECT_NEAR (area (s), exactarea, 1e-8 * exactarea);
  // Volume without the centre of mass is the same.
  EXPECT_NEAR (volumeprops (s, false, 0.1).Mass (), exactvolume, 1e-9 * exactvolume);
}

TEST (massprops, swept_means_a_surface_of_revolution_or_extrusion_with_a_break)
{
  const Handle (Geom_BSplineCurve) bent = profilecurve (true);
  const TopoDS_Shape prism =
    BRepPrimAPI_MakePrism (BRepBuilderAPI_MakeEdge (bent).Edge (), gp_Vec (0, 1, 0)).Shape ();
  const TopoDS_Shape cyl = BRepPrimAPI_MakeCylinder (1, 2).Shape ();
  const struct
  {
    const char *name;
    TopoDS_Face face;
    bool swept;
  } rows[] = {
    {"revolved corner", firstface (turned (true), GeomAbs_SurfaceOfRevolution), true},
    {"revolved smooth", firstface (turned (false), GeomAbs_SurfaceOfRevolution), false},
    {"extruded corner", firstface (prism, GeomAbs_SurfaceOfExtrusion), true},
    {"cylinder", firstface (cyl, GeomAbs_Cylinder), false},
    {"plane", firstface (cyl, GeomAbs_Plane), false},
  };
  for (const auto &r : rows)
    {
      ASSERT_FALSE (r.face.IsNull ()) << r.name;
      EXPECT_EQ (swept (r.face), r.swept) << r.name;
    }
}

int faces (const TopoDS_Shape &s)
{
  return count (s, TopAbs_FACE);
}

TEST (massprops, knotsplit_cuts_swept_surfaces_at_their_breaks_only)
{
  // The revolved B-spline face is cut in two at the corner; the planes
  // and the smooth revolved face stay whole.
  for (bool corner : {true, false})
    {
      const TopoDS_Shape s = turned (corner);
      ShapeUpgrade_ShapeDivide divide (s);
      Handle (ShapeUpgrade_FaceDivide) fd = new ShapeUpgrade_FaceDivide;
      fd->SetSplitSurfaceTool (new knotsplit);
      divide.SetSplitFaceTool (fd);
      divide.Perform (true);
      EXPECT_EQ (faces (divide.Result ()), faces (s) + (corner ? 1 : 0)) << corner;
    }
}

TopoDS_Shape unitbox ()
{
  return BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
}

TEST (massprops, simple_shapes)
{
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (gp_Pnt (1, 2, 3), 1, 2, 3).Shape ();
  BRep_Builder b;
  // The unit box without its top: open shells are integrated too, not left out
  // (the numbers are Open CASCADE's for an open shell).
  TopoDS_Shell open;
  b.MakeShell (open);
  for (TopExp_Explorer ex (unitbox (), TopAbs_FACE); ex.More (); ex.Next ())
    {
      GProp_GProps p;
      BRepGProp::SurfaceProperties (ex.Current (), p);
      if (p.CentreOfMass ().Z () < 1)
        b.Add (open, ex.Current ());
    }
  const TopoDS_Face face = BRepBuilderAPI_MakeFace (gp_Pln (), 0, 1, 0, 1);
  const TopoDS_Shape twice = gather ({face, face});
  const double nan = std::nan ("");
  const struct
  {
    const char *name;
    TopoDS_Shape shape;
    double volume, area, x, y, z;
  } rows[] = {
    {"box", box, 6, 22, 1.5, 3, 4.5},
    {"null", TopoDS_Shape (), 0, 0, nan, nan, nan},
    {"reversed", unitbox ().Reversed (), -1, 6, nan, nan, nan},
    {"open shell", open, 0.8, 5, 0.5, 0.5, 0.4125},
    {"face twice", twice, 0, 2, nan, nan, nan},
  };
  for (const auto &r : rows)
    {
      EXPECT_NEAR (volumeprops (r.shape, false, 1e-9).Mass (), r.volume, 1e-9) << r.name;
      EXPECT_NEAR (area (r.shape), r.area, 1e-9) << r.name;
      const std::array<double, 3> c = centroid (r.shape, 1e-9);
      const double want[3] = {r.x, r.y, r.z};
      for (int i = 0; i < 3; i++)
        if (std::isnan (want[i]))
          EXPECT_TRUE (std::isnan (c[i])) << r.name << " " << i;
        else
          EXPECT_NEAR (c[i], want[i], 1e-9) << r.name << " " << i;
    }
}

}

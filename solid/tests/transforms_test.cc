/*
 * Pushes a unit box and a unit cylinder through a stretch along X and checks what planarize makes
 * of them: the count of faces per surface type, the validity of the result and, for the box, its
 * volume. The unitdir tests feed it raw rows and compare either the components of the direction or
 * the text of the exception. The tests share no state, so they can run in any order.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include "transforms.h"

using namespace solid;

namespace {

TopoDS_Shape stretched (const TopoDS_Shape &s)
{
  gp_GTrsf g;
  // Doubling X alone is not a similarity, so a gp_Trsf cannot hold it and the general
  // transformation is needed.
  g.SetVectorialPart (gp_Mat (2, 0, 0, 0, 1, 0, 0, 0, 1));
  return BRepBuilderAPI_GTransform (s, g, true).Shape ();
}

int kinds (const TopoDS_Shape &s, GeomAbs_SurfaceType t)
{
  int n = 0;
  for (TopExp_Explorer ex (s, TopAbs_FACE); ex.More (); ex.Next ())
    n += BRepAdaptor_Surface (TopoDS::Face (ex.Current ())).GetType () == t;
  return n;
}

TEST (unitdir, refuses_zero_nan_and_infinite_rows_alike)
{
  const double nan = std::numeric_limits<double>::quiet_NaN ();
  const double inf = std::numeric_limits<double>::infinity ();
  // 1e200 squares to infinity: its length cannot divide it.
  const gp_XYZ none[] = {
    gp_XYZ (0, 0, 0),   gp_XYZ (nan, 0, 0),   gp_XYZ (0, nan, 1),
    gp_XYZ (1, 1, nan), gp_XYZ (inf, 0, 0),   gp_XYZ (0, -inf, 0),
    gp_XYZ (1, 0, inf), gp_XYZ (1e200, 0, 0), gp_XYZ (nan, inf, -inf),
  };
  for (const gp_XYZ &row : none)
    {
      // Stays as it is when nothing is thrown, so a row that is accepted fails the comparison
      // below.
      std::string seen = "no failure";
      try
        {
          unitdir (row);
        }
      catch (const Standard_ConstructionError &e)
        {
          seen = e.GetMessageString ();
        }
      EXPECT_EQ (seen, "gp_Dir() - input vector has zero norm")
        << row.X () << " " << row.Y () << " " << row.Z ();
    }
}

TEST (unitdir, divides_by_the_length_and_keeps_unit_rows)
{
  // The length is 5, hence 3/5 and 4/5.
  const gp_Dir d = unitdir (gp_XYZ (3, 4, 0));
  EXPECT_DOUBLE_EQ (d.X (), 0.6);
  EXPECT_DOUBLE_EQ (d.Y (), 0.8);
  EXPECT_EQ (d.Z (), 0);
  // Shorter than gp_Dir's own resolution, but a direction all the same.
  EXPECT_EQ (unitdir (gp_XYZ (0, 0, -1e-150)).Z (), -1);
}

TEST (planarize, stretched_box_faces_come_back_on_planes_facing_out)
{
  const TopoDS_Shape g = stretched (BRepPrimAPI_MakeBox (1, 1, 1).Shape ());
  ASSERT_EQ (kinds (g, GeomAbs_Plane), 0);  // the general transformation made B-splines
  const TopoDS_Shape p = planarize (g);
  EXPECT_EQ (kinds (p, GeomAbs_Plane), 6);
  EXPECT_TRUE (BRepCheck_Analyzer (p, true, false).IsValid ());
  GProp_GProps props;
  BRepGProp::VolumeProperties (p, props);
  EXPECT_NEAR (props.Mass (), 2.0, 1e-9);  // positive: orientations kept
}

TEST (planarize, curved_faces_are_left_alone)
{
  const TopoDS_Shape g = stretched (BRepPrimAPI_MakeCylinder (1, 1).Shape ());
  const TopoDS_Shape p = planarize (g);
  // The two caps are flat and return to planes; the side, now an elliptic cylinder, must stay a
  // B-spline.
  EXPECT_EQ (kinds (p, GeomAbs_Plane), 2);
  EXPECT_EQ (kinds (p, GeomAbs_BSplineSurface), 1);
  EXPECT_TRUE (BRepCheck_Analyzer (p, true, false).IsValid ());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
  // IsSame compares identity, not geometry: with nothing to rebuild, planarize has to return its
  // input, not an equal copy.
  EXPECT_TRUE (planarize (box).IsSame (box));
}

}

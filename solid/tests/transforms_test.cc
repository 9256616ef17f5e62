#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <BRepGProp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf.hxx>

#include "transforms.h"

namespace {

TopoDS_Shape stretched (const TopoDS_Shape &s)
{
  gp_GTrsf g;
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
  EXPECT_EQ (kinds (p, GeomAbs_Plane), 2);
  EXPECT_EQ (kinds (p, GeomAbs_BSplineSurface), 1);
  EXPECT_TRUE (BRepCheck_Analyzer (p, true, false).IsValid ());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
  EXPECT_TRUE (planarize (box).IsSame (box));
}

}

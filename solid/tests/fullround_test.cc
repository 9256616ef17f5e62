// The full round on boxes: the round's cylinder where the three planes put
// it, and the rows it refuses.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>

#include "failtext.h"
#include "fullround.h"

using namespace solid;

namespace {

// Faces of a box: 1 x = 0, 2 x = dx, 3 y = 0, 4 y = dy, 5 z = 0, 6 z = dz.
TopoDS_Shape box (double dx, double dy, double dz)
{
  return BRepPrimAPI_MakeBox (dx, dy, dz).Shape ();
}

}

TEST (fullround, boxtop)
{
  // The top of a 10 x 20 x 30 box between its sides x = 0 and x = 10: a
  // half cylinder of radius 5 about the line x = 5, z = 25 along y.
  const TopoDS_Shape s = fullround (box (10, 20, 30), {{1, 6, 2}}, "c").shape;
  ASSERT_TRUE (BRepCheck_Analyzer (s).IsValid ());
  GProp_GProps p;
  BRepGProp::VolumeProperties (s, p);
  EXPECT_NEAR (p.Mass (), 10 * 20 * 25 + 20 * M_PI * 25 / 2, 1e-6);
  int cylinders = 0;
  for (TopExp_Explorer ex (s, TopAbs_FACE); ex.More (); ex.Next ())
    {
      const BRepAdaptor_Surface f (TopoDS::Face (ex.Current ()));
      if (f.GetType () != GeomAbs_Cylinder)
        continue;
      cylinders++;
      const gp_Cylinder c = f.Cylinder ();
      EXPECT_NEAR (c.Radius (), 5, 1e-9);
      const gp_Ax1 axis = c.Axis ();
      EXPECT_NEAR (std::abs (axis.Direction ().Y ()), 1, 1e-12);
      EXPECT_NEAR (axis.Location ().X (), 5, 1e-9);
      EXPECT_NEAR (axis.Location ().Z (), 25, 1e-9);
    }
  EXPECT_EQ (cylinders, 1);
}

TEST (fullround, refusals)
{
  const TopoDS_Shape tall = box (10, 20, 30);
  const struct
  {
    TopoDS_Shape shape;
    std::vector<std::array<double, 3>> rows;
    std::string message;
  } cases[] = {
    {tall, {{1, 1, 2}}, "c: row 1 of F must name three different faces."},
    {tall, {{1, 6, 2}, {2, 6, 2}}, "c: row 2 of F must name three different faces."},
    {tall, {{1, 6, 7}}, "c: there is no face number 7."},
    {BRepPrimAPI_MakeCylinder (5, 10).Shape (),
     {{1, 2, 3}},
     "c: the faces in row 1 of F must be planar."},
    // The side y = 0 meets the axis' start: a round of radius 0.
    {tall, {{1, 6, 3}}, "c: no round is tangent to all three faces in row 1 of F."},
    // Radius 15 fits the cube, but the top and the bottom are parallel:
    // the corner between them has no solution.
    {box (30, 20, 30), {{1, 6, 5}}, "c: no round is tangent to all three faces in row 1 of F."},
    // Only 4 high: the sides would be touched 1 below the bottom.
    {box (10, 20, 4), {{1, 6, 2}}, "c: the round in row 1 of F reaches past its faces."},
  };
  for (const auto &c : cases)
    EXPECT_EQ (failtext ([&] { fullround (c.shape, c.rows, "c"); }), c.message);
  // Faces 1 and 2 parallel leave no axis; Open CASCADE says so itself.
  EXPECT_THROW (fullround (tall, {{1, 2, 6}}, "c"), Standard_Failure);
}

// The edge and face reports on shapes whose edges and faces are known by
// construction: a cylinder, a cone to a point, a box with a free edge, a
// plane face and a circle each forward and reversed, and no shape at all.
#include <cmath>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "reports.h"
#include "shapes.h"

using namespace solid;

namespace {

// A NaN component fails here as well, because no comparison with NaN holds, and so does the
// opposite direction.
void expectdir (const triple &got, double x, double y, double z)
{
  EXPECT_NEAR (got[0], x, 1e-12);
  EXPECT_NEAR (got[1], y, 1e-12);
  EXPECT_NEAR (got[2], z, 1e-12);
}

// A row that is NaN in part gives false, so a half-filled direction does not pass for an absent
// one.
bool nanrow (const triple &t)
{
  return std::isnan (t[0]) && std::isnan (t[1]) && std::isnan (t[2]);
}

// The first match wins when a kind occurs more than once. Callers assert that the result is not -1
// before they index with it.
int findkind (const std::vector<std::string> &kinds, const std::string &k)
{
  for (std::size_t i = 0; i < kinds.size (); i++)
    if (kinds[i] == k)
      return i;
  return -1;
}

TEST (reports, cylinder)
{
  // r 1, height 2 along z: a lateral face, two caps; a seam, two circles.
  const TopoDS_Shape c = BRepPrimAPI_MakeCylinder (1, 2).Shape ();
  const facereport f = faceinfo (c);
  // The loop below indexes rows 0 to 2, so a wrong count has to end the test here.
  ASSERT_EQ (f.kinds.size (), 3u);
  const int side = findkind (f.kinds, "cylinder");
  ASSERT_GE (side, 0);
  expectdir (f.axes[side], 0, 0, 1);
  EXPECT_TRUE (nanrow (f.normals[side]));
  const double sidebox[6] = {-1, -1, 0, 1, 1, 2};
  for (int k = 0; k < 6; k++)
    EXPECT_NEAR (f.boxes[side][k], sidebox[k], 1e-9);
  // The caps' normals point out of the solid, whichever way their planes run.
  for (int i = 0; i < 3; i++)
    if (i != side)
      {
        EXPECT_EQ (f.kinds[i], "plane");
        EXPECT_TRUE (nanrow (f.axes[i]));
        // Entry 2 of a box is its lowest z. The upper cap starts at z = 2 and must face +1; the
        // lower one starts at 0 and must face -1.
        const double top = f.boxes[i][2] > 1 ? 1 : -1;
        expectdir (f.normals[i], 0, 0, top);
      }

  const edgereport e = edgeinfo (c);
  ASSERT_EQ (e.kinds.size (), 3u);
  int circles = 0;
  for (int i = 0; i < 3; i++)
    if (e.kinds[i] == "line")
      {
        // The seam: one face, listed once though the face holds it twice.
        EXPECT_TRUE (e.flags[i]);
        expectdir (e.directions[i], 0, 0, 1);
        // Face numbers count from one in the order of the rows of faceinfo, so row side appears as
        // side + 1.
        EXPECT_EQ (e.faces[i], std::vector<int> ({side + 1}));
      }
    else
      {
        ASSERT_EQ (e.kinds[i], "circle");
        circles++;
        EXPECT_FALSE (e.flags[i]);
        // A circle's axis may run either way along z, hence the absolute value.
        EXPECT_NEAR (std::abs (e.directions[i][2]), 1, 1e-12);
        ASSERT_EQ (e.faces[i].size (), 2u);
        // Strictly ascending numbers also rule out the same face listed twice.
        EXPECT_LT (e.faces[i][0], e.faces[i][1]);
        EXPECT_TRUE (e.faces[i][0] == side + 1 || e.faces[i][1] == side + 1);
      }
  EXPECT_EQ (circles, 2);
}

TEST (reports, coneapex)
{
  const TopoDS_Shape c = BRepPrimAPI_MakeCone (1, 0, 1).Shape ();
  const edgereport e = edgeinfo (c);
  const int apex = findkind (e.kinds, "degenerate");
  ASSERT_GE (apex, 0);
  // The edge shrunk to the apex has its flag set as a seam has, yet it reports neither a direction
  // nor a face.
  EXPECT_TRUE (e.flags[apex]);
  EXPECT_TRUE (nanrow (e.directions[apex]));
  EXPECT_TRUE (e.faces[apex].empty ());
  const int seam = findkind (e.kinds, "line");
  ASSERT_GE (seam, 0);
  EXPECT_TRUE (e.flags[seam]);
  EXPECT_EQ (e.faces[seam].size (), 1u);
  const facereport f = faceinfo (c);
  const int side = findkind (f.kinds, "cone");
  ASSERT_GE (side, 0);
  expectdir (f.axes[side], 0, 0, 1);
}

TEST (reports, boxandfreeedge)
{
  // The loop below relies on the order given here: the box's twelve edges take rows 0 to 11 and
  // the free edge row 12.
  const TopoDS_Shape c =
    gather ({BRepPrimAPI_MakeBox (1, 2, 3).Shape (),
             BRepBuilderAPI_MakeEdge (gp_Pnt (5, 0, 0), gp_Pnt (5, 0, 4)).Edge ()});
  const edgereport e = edgeinfo (c);
  ASSERT_EQ (e.kinds.size (), 13u);
  for (int i = 0; i < 12; i++)
    {
      EXPECT_EQ (e.kinds[i], "line");
      EXPECT_FALSE (e.flags[i]);
      ASSERT_EQ (e.faces[i].size (), 2u);
      EXPECT_LT (e.faces[i][0], e.faces[i][1]);
    }
  EXPECT_EQ (e.kinds[12], "line");
  EXPECT_FALSE (e.flags[12]);
  EXPECT_TRUE (e.faces[12].empty ());
  expectdir (e.directions[12], 0, 0, 1);
  // The edge has no extent in x or y. At 1e-9, a box widened by Open CASCADE's usual 1e-7
  // tolerance would fail.
  const double box[6] = {5, 0, 0, 5, 0, 4};
  for (int k = 0; k < 6; k++)
    EXPECT_NEAR (e.boxes[12][k], box[k], 1e-9);
}

TEST (reports, turnedfaceandcircle)
{
  const TopoDS_Shape face =
    BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, 1), gp_Dir (0, 1, 0)), -1, 1, -1, 1).Face ();
  // Reversing a face turns its reported normal round, from +y to -y.
  expectdir (faceinfo (face).normals[0], 0, 1, 0);
  expectdir (faceinfo (face.Reversed ()).normals[0], 0, -1, 0);

  const TopoDS_Shape circle =
    BRepBuilderAPI_MakeEdge (gp_Circ (gp_Ax2 (gp_Pnt (1, 2, 3), gp_Dir (1, 0, 0)), 2)).Edge ();
  // Unlike the face's normal, the circle's axis must stay +x in both orientations.
  for (const TopoDS_Shape &s : {circle, circle.Reversed ()})
    {
      const edgereport e = edgeinfo (s);
      ASSERT_EQ (e.kinds.size (), 1u);
      EXPECT_EQ (e.kinds[0], "circle");
      expectdir (e.directions[0], 1, 0, 0);
      EXPECT_TRUE (e.faces[0].empty ());
    }
}

TEST (reports, noshape)
{
  // A null shape gives a report without rows and does not throw.
  EXPECT_TRUE (edgeinfo (TopoDS_Shape ()).kinds.empty ());
  EXPECT_TRUE (faceinfo (TopoDS_Shape ()).kinds.empty ());
}

}

/*
 * Cuts shapes of known size by a plane and checks the regions returned: how many there are,
 * whether their pieces are lines or arcs, and where their points lie. The cut is made at z = 0 of
 * the shape's own coordinates, so a test first moves the shape into the plane's frame, mostly
 * through at(), and then calls sectionof. The last two tests build a walled solid and a bare shell
 * by hand, and look at the Open CASCADE cut itself beside the result of sectionof.
 */
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>

#include "guard.h"
#include "shapes.h"
#include "planar.h"
#include "shapesection.h"
#include "transforms.h"

using namespace solid;

namespace {

// The shape cut by the plane z = h.
std::vector<regionout> at (const TopoDS_Shape &s, double h)
{
  // The frame's origin goes to height h, so what lay at z = h comes to z = 0. With h = 0.5 a unit
  // cube then spans z from -0.5 to 0.5.
  return sectionof (transform (s, intoframe (gp_XYZ (0, 0, h), gp_XYZ (1, 0, 0), gp_XYZ (0, 0, 1))),
                    "c");
}

// An empty loop gives false, so a missing outline cannot pass as one whose pieces all match.
bool all (const loop &l, const char *type)
{
  for (const piece &p : l)
    if (std::string (p.type) != type)
      return false;
  return ! l.empty ();
}

// The first three numbers are the lowest corner and the last three are sizes, not the opposite
// corner.
TopoDS_Shape box (double x, double y, double z, double dx, double dy, double dz)
{
  return BRepPrimAPI_MakeBox (gp_Pnt (x, y, z), dx, dy, dz).Shape ();
}

TEST (section, a_cube_gives_a_square)
{
  const std::vector<regionout> r = at (box (0, 0, 0, 1, 1, 1), 0.5);
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].outline.size (), 4u);
  EXPECT_TRUE (all (r[0].outline, "line"));
  EXPECT_TRUE (r[0].holes.empty ());
  for (const piece &p : r[0].outline)
    for (const gp_Pnt &q : p.points)
      {
        // Both x = 0 and x = 1 lie 0.5 from the middle, so one check covers the two sides.
        EXPECT_NEAR (std::abs (q.X () - 0.5), 0.5, 1e-12);
        EXPECT_EQ (q.Z (), 0);
      }
}

TEST (section, a_tube_across_its_axis_gives_a_ring_of_arcs)
{
  const TopoDS_Shape tube = BRepAlgoAPI_Cut (BRepPrimAPI_MakeCylinder (2, 5).Shape (),
                                             BRepPrimAPI_MakeCylinder (1, 5).Shape ())
                              .Shape ();
  const std::vector<regionout> r = at (tube, 2.5);
  ASSERT_EQ (r.size (), 1u);
  ASSERT_EQ (r[0].holes.size (), 1u);
  EXPECT_TRUE (all (r[0].outline, "arc"));
  EXPECT_TRUE (all (r[0].holes[0], "arc"));
  // The tube's axis passes through the frame's origin, so a point's distance from there is its
  // radius: 2 outside, 1 for the hole.
  EXPECT_NEAR (r[0].outline[0].points[0].Distance (gp::Origin ()), 2, 1e-9);
  EXPECT_NEAR (r[0].holes[0][0].points[0].Distance (gp::Origin ()), 1, 1e-9);
}

TEST (section, separate_solids_give_separate_regions)
{
  const std::vector<regionout> r =
    at (gather ({box (0, 0, 0, 1, 1, 1), box (3, 0, 0, 1, 2, 1)}), 0.5);
  ASSERT_EQ (r.size (), 2u);
  for (const regionout &x : r)
    EXPECT_EQ (x.outline.size (), 4u);
}

TEST (section, works_in_the_frame_coordinates)
{
  // Normal along world x, frame x along world y: frame y is world z. The
  // frame's y row plays no part.
  const TopoDS_Shape s = box (0, 0, 0, 1, 2, 3);
  // The world point (0.5, 2, 3) becomes (2, 3, 0), so the section must measure 2 by 3.
  const gp_Trsf t = intoframe (gp_XYZ (0.5, 0, 0), gp_XYZ (0, 1, 0), gp_XYZ (1, 0, 0));
  const std::vector<regionout> r = sectionof (transform (s, t), "c");
  ASSERT_EQ (r.size (), 1u);
  // The limits start inside out, so the first point sets both ends of each range.
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const piece &p : r[0].outline)
    for (const gp_Pnt &q : p.points)
      {
        x0 = std::min (x0, q.X ()), x1 = std::max (x1, q.X ());
        y0 = std::min (y0, q.Y ()), y1 = std::max (y1, q.Y ());
      }
  EXPECT_NEAR (x0, 0, 1e-12);
  EXPECT_NEAR (x1, 2, 1e-12);
  EXPECT_NEAR (y0, 0, 1e-12);
  EXPECT_NEAR (y1, 3, 1e-12);
}

TEST (section, a_plane_that_misses_gives_nothing)
{
  const TopoDS_Shape s = box (0, 0, 0, 1, 1, 1);
  EXPECT_TRUE (at (s, 2).empty ());
  EXPECT_TRUE (at (s, -1).empty ());
  // A null shape and an empty compound both give no regions, and neither counts as a failure.
  EXPECT_TRUE (sectionof (TopoDS_Shape (), "c").empty ());
  EXPECT_TRUE (sectionof (gather ({}), "c").empty ());
  // Touching a face still cuts.
  EXPECT_EQ (at (s, 1).size (), 1u);
}

TEST (section, internal_edges_of_the_cut_are_dropped)
{
  // A box with an internal wall that stops short of its sides: the cut face
  // carries the wall's trace as a dangling internal edge.
  const TopoDS_Shape whole = box (0, 0, 0, 2, 1, 1);
  // This plane's second axis runs along world -y, so the bounds -0.8 to -0.2 place the wall at y
  // from 0.2 to 0.8. In z it takes the full height, 0 to 1.
  const TopoDS_Face wall =
    BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (1, 0, 0), gp_Dir (1, 0, 0)), 0, 1, -0.8, -0.2).Face ();
  TopoDS_Shell shell;
  BRep_Builder b;
  b.MakeShell (shell);
  for (TopExp_Explorer ex (whole, TopAbs_FACE); ex.More (); ex.Next ())
    b.Add (shell, ex.Current ());
  // The internal orientation makes the wall lie within the solid without bounding it.
  b.Add (shell, wall.Oriented (TopAbs_INTERNAL));
  shell.Closed (true);
  TopoDS_Solid walled;
  b.MakeSolid (walled);
  b.Add (walled, shell);

  // The cut itself keeps the wall's trace inside the face.
  const TopoDS_Face plane =
    BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, 0.5), gp_Dir (0, 0, 1)), -5, 5, -5, 5).Face ();
  BRepAlgoAPI_Common common (walled, plane);
  common.SimplifyResult (true, true, 1e-12);
  int internal = 0;
  for (TopExp_Explorer ex (common.Shape (), TopAbs_EDGE); ex.More (); ex.Next ())
    internal += ex.Current ().Orientation () == TopAbs_INTERNAL;
  // Without an internal edge in the raw cut, the checks below would pass with nothing to drop.
  ASSERT_GT (internal, 0);

  const std::vector<regionout> r = at (walled, 0.5);
  ASSERT_EQ (r.size (), 1u);
  EXPECT_EQ (r[0].outline.size (), 4u);
  EXPECT_TRUE (r[0].holes.empty ());
  // A piece with both ends at x = 1 would be the wall's trace.
  for (const piece &p : r[0].outline)
    EXPECT_FALSE (std::abs (p.points[0].X () - 1) < 1e-9 && std::abs (p.points[1].X () - 1) < 1e-9);
}

TEST (section, cutbroken_finds_section_edges_missing_from_the_result)
{
  // A closed shell without its solid: the plane meets it in a square, yet
  // the common of two surfaces keeps nothing of it.
  const TopoDS_Shape solid = box (0, 0, -1, 1, 1, 2);
  const TopoDS_Shape shell = TopExp_Explorer (solid, TopAbs_SHELL).Current ();
  const TopoDS_Face plane = BRepBuilderAPI_MakeFace (gp_Pln (gp::XOY ()), -5, 5, -5, 5).Face ();
  BRepAlgoAPI_Common whole (solid, plane);
  // The same plane and box faces, cut as a solid, serve as the sound case.
  EXPECT_FALSE (cutbroken (solid, whole, 1e-5));
  BRepAlgoAPI_Common hollow (shell, plane);
  // Open CASCADE reports success although the piece is missing, so IsDone alone cannot reveal it.
  ASSERT_TRUE (hollow.IsDone ());
  EXPECT_TRUE (cutbroken (shell, hollow, 1e-5));
  try
    {
      sectionof (shell, "solid.Shape.section");
      FAIL ();
    }
  catch (const failure &f)
    {
      EXPECT_STREQ (f.what (),
                    "solid.Shape.section: Open CASCADE returned the cut with a piece missing.");
    }
}

}

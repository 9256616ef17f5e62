// The boolean runner's check for cuts that lost a tool, the hollowing
// volumes, and compounds of arguments that hold no faces.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "boolean.h"
#include "combine.h"
#include "failtext.h"
#include "guard.h"
#include "lineage.h"
#include "rounding.h"
#include "shapes.h"

using namespace solid;

namespace {

// The tests pass "c" as the caller, which is why the expected texts begin with "c: ".
const std::string uncut =
  "c: Open CASCADE returned the shape uncut although a tool reaches inside it.";

// Takes two opposite corners, not a corner and sizes: (3, 1, 1, 6, 3, 3) is a box of 3 by 2 by 2.
TopoDS_Shape box (double x0, double y0, double z0, double x1, double y1, double z1)
{
  return BRepPrimAPI_MakeBox (gp_Pnt (x0, y0, z0), gp_Pnt (x1, y1, z1)).Shape ();
}

TopTools_ListOfShape listof (std::initializer_list<TopoDS_Shape> shapes)
{
  TopTools_ListOfShape l;
  for (const TopoDS_Shape &s : shapes)
    l.Append (s);
  return l;
}

// A built cut of target by tools; the check is then run on a chosen result.
struct cutop
{
  // Kept as a member because checkcut takes the operation itself along with a result.
  BRepAlgoAPI_Cut op;
  cutop (const TopoDS_Shape &target, std::initializer_list<TopoDS_Shape> tools)
  {
    op.SetArguments (listof ({target}));
    op.SetTools (listof (tools));
    op.Build ();
  }
};

// The properties are taken at unit density, so the mass is the volume.
double volume (const TopoDS_Shape &s)
{
  GProp_GProps p;
  BRepGProp::VolumeProperties (s, p);
  return p.Mass ();
}

// Hands checkcut the untouched target as if the cut had returned it. The tool runs from x = 3 to 6
// and the target ends at 4, so it reaches 1 deep and an uncut result must be wrong.
TEST (checkcut, refuses_the_argument_returned_uncut)
{
  const TopoDS_Shape target = box (0, 0, 0, 4, 4, 4);
  cutop c (target, {box (3, 1, 1, 6, 3, 3)});
  ASSERT_TRUE (c.op.IsDone ());
  EXPECT_EQ (failtext ([&] { checkcut (c.op, target, "c"); }, ""), uncut);
  // The real result carries the tool's trace and passes.
  EXPECT_EQ (failtext ([&] { checkcut (c.op, c.op.Shape (), "c"); }, ""), "");
}

// The tool starts at x = 10, well past the target's end at 4. The unchanged target is then the
// right answer, so both results must pass.
TEST (checkcut, passes_a_tool_wholly_outside)
{
  const TopoDS_Shape target = box (0, 0, 0, 4, 4, 4);
  cutop c (target, {box (10, 0, 0, 11, 1, 1)});
  EXPECT_EQ (failtext ([&] { checkcut (c.op, c.op.Shape (), "c"); }, ""), "");
  EXPECT_EQ (failtext ([&] { checkcut (c.op, target, "c"); }, ""), "");
}

TEST (checkcut, passes_a_tool_hidden_inside_another)
{
  // The second tool's faces all lie inside the first tool: none of them
  // reaches the result, yet nothing was ignored.
  const TopoDS_Shape target = box (0, 0, 0, 4, 4, 4);
  // The first tool spans 2 to 5 in x and 1 to 3 in y and z; the second, 2.5 to 3.5 and 1.5 to 2.5,
  // lies within it.
  cutop c (target, {box (2, 1, 1, 5, 3, 3), box (2.5, 1.5, 1.5, 3.5, 2.5, 2.5)});
  ASSERT_TRUE (c.op.IsDone ());
  EXPECT_EQ (failtext ([&] { checkcut (c.op, c.op.Shape (), "c"); }, ""), "");
}

TEST (boolean, cuts_and_simplifies)
{
  // Two tools side by side cut one notch; its split faces are unified.
  BRepAlgoAPI_Cut op;
  op.SetArguments (listof ({box (0, 0, 0, 4, 4, 4)}));
  op.SetTools (listof ({box (2, 1, 1, 5, 2, 3), box (2, 2, 1, 5, 3, 3)}));
  const TopoDS_Shape r = boolean (op, "c", "difference");
  // Inside the target each tool takes 2 by 1 by 2, which is 4, so the two take 8.
  EXPECT_NEAR (volume (r), 64 - 8, 1e-9);
  // Six cube faces and five notch walls. Left split at y = 2, the end, the floor and the roof of
  // the notch would count twice and give 14.
  EXPECT_EQ (count (r, TopAbs_FACE), 11);
}

// IsEqual asks for the same underlying shape, location and orientation, so a rebuilt copy would
// fail.
TEST (cutall, without_tools_returns_the_shape_itself)
{
  const TopoDS_Shape b = box (0, 0, 0, 1, 1, 1);
  EXPECT_TRUE (cutall (b, {}, "c").IsEqual (b));
}

// A 10 mm cube; faces 5 and 6 are its bottom (z = 0) and top (z = 10).
TEST (hollow, walls_have_the_thickness_asked_for)
{
  const TopoDS_Shape cube = box (0, 0, 0, 10, 10, 10);
  // Walls are 1 thick except where faces and thick name another value. Inward with the top open,
  // the cavity is 8 by 8 by 9; outward, the block grows to 12 by 12 by 11 and the cube itself is
  // the cavity. A bottom of 2 takes the inward cavity down to 8 high, or the outward block up to
  // 12 high.
  struct row
  {
    std::vector<double> open;
    bool outward;
    std::vector<double> faces, thick;
    double volume;
    std::array<double, 6> bounds;
  } rows[] = {
    {{6}, false, {}, {}, 1000 - 8 * 8 * 9, {0, 0, 0, 10, 10, 10}},
    {{6}, true, {}, {}, 12 * 12 * 11 - 1000, {-1, -1, -1, 11, 11, 10}},
    {{}, false, {}, {}, 1000 - 8 * 8 * 8, {0, 0, 0, 10, 10, 10}},
    {{}, true, {}, {}, 12 * 12 * 12 - 1000, {-1, -1, -1, 11, 11, 11}},
    // A thicker bottom.
    {{6}, false, {5}, {2}, 1000 - 8 * 8 * 8, {0, 0, 0, 10, 10, 10}},
    {{6}, true, {5}, {2}, 12 * 12 * 12 - 1000, {-1, -1, -2, 11, 11, 10}},
  };
  for (const row &r : rows)
    {
      SCOPED_TRACE (std::to_string (r.open.size ()) + " open, outward " + std::to_string (r.outward)
                    + ", " + std::to_string (r.faces.size ()) + " thicker");
      const outcome o =
        hollow (cube, picked (cube, TopAbs_FACE, r.open.data (), r.open.size (), "c"), 1, r.outward,
                picked (cube, TopAbs_FACE, r.faces.data (), r.faces.size (), "c"), r.thick, "c");
      EXPECT_NEAR (volume (o.shape), r.volume, 1e-6);
      // The bounds tell inward from outward: an inward wall leaves the cube's box as it was, an
      // outward one widens it on each closed side.
      const std::array<double, 6> b = bounds (o.shape);
      for (int i = 0; i < 6; i++)
        EXPECT_NEAR (b[i], r.bounds[i], 1e-7);
      EXPECT_EQ (o.sets, lineagesets ({{1}}));
    }
}

TEST (hollow, refuses_a_vanishing_or_impossible_wall)
{
  const TopoDS_Shape cube = box (0, 0, 0, 10, 10, 10);
  const double top = 6;
  const std::string refused = "c: Open CASCADE could not hollow the shape.";
  // A vanishing wall; walls that meet inside; an inward offset of the
  // closed cube that takes nothing away; an "inward" wall that grew.
  struct row
  {
    // Passed to picked as the count: 0 reads nothing from top and leaves the cube closed, 1 opens
    // the top. With t = 6 the opposite walls need 12 of the 10 there are.
    int open;
    double t;
    bool outward;
  } rows[] = {
    {0, 0, false}, {0, 0, true},  {1, 0, false},   {1, 0, true},
    {1, 6, false}, {0, 6, false}, {1, -20, false},
  };
  for (const row &r : rows)
    {
      SCOPED_TRACE (std::to_string (r.open) + " " + std::to_string (r.t));
      const TopTools_ListOfShape open = picked (cube, TopAbs_FACE, &top, r.open, "c");
      EXPECT_EQ (failtext ([&] { hollow (cube, open, r.t, r.outward, {}, {}, "c"); }, ""), refused);
    }
  // One further face is given with an empty thickness list, so the two lists differ in length.
  const double bottom = 5;
  EXPECT_EQ (failtext (
               [&] {
                 hollow (cube, picked (cube, TopAbs_FACE, &top, 1, "c"), 1, false,
                         picked (cube, TopAbs_FACE, &bottom, 1, "c"), {}, "c");
               },
               ""),
             "c: every further face needs its own thickness.");
}

TEST (compounded, leaves_out_arguments_without_faces)
{
  const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)).Shape ();
  const TopoDS_Shape b = box (0, 0, 0, 1, 1, 1);
  // Only b has faces; the two null shapes and the bare edge drop out. The one set is {1}, although
  // b stands second among the arguments.
  const outcome o = compounded ({TopoDS_Shape (), b, edge, TopoDS_Shape ()});
  EXPECT_EQ (o.shape.NbChildren (), 1);
  EXPECT_EQ (o.sets, lineagesets ({{1}}));
  EXPECT_EQ (compounded ({}).shape.NbChildren (), 0);
}

TEST (shapes, lists_counts_and_boxes)
{
  const TopoDS_Shape a = box (0, 0, 0, 1, 1, 1), b = box (1, 0, 0, 2, 1, 1);
  EXPECT_EQ (count (TopoDS_Shape (), TopAbs_FACE), 0);
  EXPECT_EQ (count (TopoDS_Shape (), TopAbs_SOLID), 0);
  // The six faces use four edges each, 24 in all, but neighbours share them, so 12 are distinct.
  EXPECT_EQ (count (a, TopAbs_EDGE), 12);
  EXPECT_EQ (count (a, TopAbs_VERTEX), 8);

  // One shape comes back as it is; two go into a compound, unflattened.
  EXPECT_TRUE (gather ({a}).IsEqual (a));
  const TopoDS_Shape pair = gather ({a, b});
  ASSERT_EQ (pair.ShapeType (), TopAbs_COMPOUND);
  EXPECT_EQ (pair.NbChildren (), 2);
  // The compound stays one child beside a; flattened, there would be three.
  EXPECT_EQ (gather ({pair, a}).NbChildren (), 2);
  EXPECT_EQ (gather ({}).NbChildren (), 0);

  // The solids in map order; a shape without solids is listed itself.
  const std::vector<TopoDS_Shape> solids = eachsolid (pair);
  ASSERT_EQ (solids.size (), 2u);
  EXPECT_TRUE (solids[0].IsSame (a));
  EXPECT_TRUE (solids[1].IsSame (b));
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (a, TopAbs_FACE, faces);
  const std::vector<TopoDS_Shape> face = eachsolid (faces (1));
  ASSERT_EQ (face.size (), 1u);
  EXPECT_TRUE (face[0].IsEqual (faces (1)));

  // Only the row asked for is written.
  struct
  {
    // boxrow writes through (row, column), so this is all the matrix it needs. The zeros show
    // whether rows 0 and 2 were left alone.
    double v[3][6] = {};
    double &operator() (int r, int c) { return v[r][c]; }
  } m;
  boxrow (a, m, 1);
  const double want[6] = {0, 0, 0, 1, 1, 1};
  for (int c = 0; c < 6; c++)
    {
      EXPECT_NEAR (m.v[1][c], want[c], 1e-12);
      EXPECT_EQ (m.v[0][c], 0);
      EXPECT_EQ (m.v[2][c], 0);
    }
  EXPECT_EQ (itself (3), lineagesets ({{1}, {2}, {3}}));
  EXPECT_TRUE (itself (0).empty ());
}

TEST (overlap, boxes_that_touch_count)
{
  const TopoDS_Shape a = box (0, 0, 0, 1, 1, 1), b = box (1, 0, 0, 2, 1, 1),
                     c = box (5, 0, 0, 6, 1, 1);
  // Each set belongs to a solid of the second argument and numbers the solids of the first that it
  // meets. b shares the plane x = 1 with a and coincides with itself, giving {1, 2}; c meets only
  // itself, giving {3}.
  EXPECT_EQ (overlap (gather ({a, b, c}), gather ({b, c})), lineagesets ({{1, 2}, {3}}));
}

TEST (picked, numbers_name_sub_shapes_or_fail)
{
  const TopoDS_Shape b = box (0, 0, 0, 1, 1, 1);
  // Order and repeats are kept: four numbers give four entries, the first and third being the same
  // edge. A fraction above 1, such as 2.9, is accepted.
  const double ok[] = {3, 1, 3, 2.9};
  const TopTools_ListOfShape l = picked (b, TopAbs_EDGE, ok, 4, "c");
  ASSERT_EQ (l.Extent (), 4);
  auto it = l.cbegin ();
  const TopoDS_Shape first = *it++;
  EXPECT_TRUE ((*it++).IsSame (picked (b, TopAbs_EDGE, ok + 1, 1, "c").First ()));
  EXPECT_TRUE ((*it++).IsSame (first));
  EXPECT_TRUE ((*it).IsSame (picked (b, TopAbs_EDGE, &ok[3], 1, "c").Last ()));
  // A box has edges 1 to 12, so 0 and 13 fall just outside. The message repeats the number as
  // given: 1234567 appears in full, where a plain %g would print 1.23457e+06.
  struct row
  {
    double n;
    const char *text;
  } bad[] = {
    {0, "c: there is no edge number 0."},
    {13, "c: there is no edge number 13."},
    {-1, "c: there is no edge number -1."},
    {0.5, "c: there is no edge number 0.5."},
    {NAN, "c: there is no edge number NaN."},
    {1e300, "c: there is no edge number 1e+300."},
    {1234567, "c: there is no edge number 1234567."},
  };
  for (const row &r : bad)
    EXPECT_EQ (failtext ([&] { picked (b, TopAbs_EDGE, &r.n, 1, "c"); }, ""), r.text);
  // A null shape has no sub-shapes, so even an ordinary number fails, and the text names the kind
  // asked for.
  EXPECT_EQ (failtext ([&] { picked (TopoDS_Shape (), TopAbs_FACE, ok, 1, "c"); }, ""),
             "c: there is no face number 3.");
}

}

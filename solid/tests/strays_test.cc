// The solids of a shape and its leftovers, counted and worded.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include "guard.h"
#include "shapes.h"
#include "strays.h"

using namespace solid;

namespace {

// Kinds with a zero count drop out, a count of one takes the singular, and "and" stands only
// before the last kind, so three kinds read "1 surface, 2 curves and 3 points".
TEST (strays, wording)
{
  const struct
  {
    strays counts;
    const char *text;
  } rows[] = {
    {{0, 0, 0}, ""},
    {{1, 0, 0}, "1 surface"},
    {{2, 0, 0}, "2 surfaces"},
    {{0, 1, 1}, "1 curve and 1 point"},
    {{1, 2, 0}, "1 surface and 2 curves"},
    {{1, 2, 3}, "1 surface, 2 curves and 3 points"},
    {{0, 0, 5}, "5 points"},
    {{0, 1, 0}, "1 curve"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (describe (r.counts), r.text);
}

// Catches the failure that nosolid throws and hands back its text. The word "returned" matches no
// expected message, so a nosolid that came back without throwing would fail the comparisons.
std::string nosolidtext (const strays &counts)
{
  try
    {
      nosolid (counts, "a.step", "readstep");
    }
  catch (const failure &f)
    {
      return f.what ();
    }
  return "returned";
}

// Collects each message that leftout passes to its callback, so a test can check how many came as
// well as their wording; an empty vector means it stayed silent.
std::vector<std::string> warnings (const strays &counts)
{
  std::vector<std::string> seen;
  leftout (counts, "a.step", "readstep", [&] (const std::string &t) { seen.push_back (t); });
  return seen;
}

TEST (strays, messages_for_files)
{
  EXPECT_EQ (nosolidtext ({}), "readstep: 'a.step' holds no shape.");
  EXPECT_EQ (nosolidtext ({2, 0, 0}), "readstep: 'a.step' holds no solid, only 2 surfaces.");
  EXPECT_TRUE (warnings ({}).empty ());
  // The verb follows the total over all kinds: one point "is" left out, while one surface and one
  // curve make two and "are" left out.
  EXPECT_EQ (warnings ({0, 0, 1}),
             std::vector<std::string> (
               {"readstep: 'a.step' holds 1 point besides its solids, which is left out."}));
  EXPECT_EQ (
    warnings ({1, 1, 0}),
    std::vector<std::string> (
      {"readstep: 'a.step' holds 1 surface and 1 curve besides its solids, which are left out."}));
}

TopoDS_Shape unitbox ()
{
  return BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
}

TopoDS_Shape boxshell ()
{
  // The explorer already stands on the box's shell once constructed, so Current needs no Next
  // before it.
  TopExp_Explorer ex (unitbox (), TopAbs_SHELL);
  return ex.Current ();
}

TEST (strays, clean_solid_is_kept_as_it_is)
{
  const TopoDS_Shape box = unitbox ();
  strays counts;
  const TopoDS_Shape kept = keepsolids (box, false, counts);
  // IsSame asks for the same underlying shape at the same location, so an equal but rebuilt box
  // would fail here.
  EXPECT_TRUE (kept.IsSame (box));
  EXPECT_EQ (describe (counts), "");
}

TEST (strays, free_closed_shell_is_closed_into_a_solid_only_on_request)
{
  strays open;
  EXPECT_TRUE (keepsolids (boxshell (), false, open).IsNull ());
  // The shell counts as one surface, not as its six faces.
  EXPECT_EQ (describe (open), "1 surface");

  strays closed;
  const TopoDS_Shape kept = keepsolids (gather ({unitbox (), boxshell ()}), true, closed);
  EXPECT_EQ (describe (closed), "");
  EXPECT_EQ (count (kept, TopAbs_SOLID), 2);
  // The solid made from the shell comes last and is oriented outward.
  TopoDS_Iterator last (kept);
  last.Next ();
  GProp_GProps p;
  BRepGProp::VolumeProperties (last.Value (), p);
  // The volume is signed by orientation: a solid turned inside out would give -1.
  EXPECT_NEAR (p.Mass (), 1, 1e-9);
}

TEST (strays, each_leftover_is_counted_once_at_its_highest_free_level)
{
  // A wire of three edges is one curve; a solid's own faces, edges and
  // vertices never count; counts add to what the record holds.
  const TopoDS_Wire wire = BRepBuilderAPI_MakePolygon (gp_Pnt (5, 0, 0), gp_Pnt (6, 0, 0),
                                                       gp_Pnt (6, 1, 0), gp_Pnt (5, 1, 0));
  const TopoDS_Shape face = BRepBuilderAPI_MakeFace (gp_Pln (), 0, 1, 0, 1).Shape ();
  const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 9), gp_Pnt (1, 0, 9)).Shape ();
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex (gp_Pnt (0, 0, 7)).Shape ();
  // Starting from one surface, the loose face makes 2; the wire and the edge make 2 curves; the
  // same vertex gathered twice makes 2 points.
  strays counts {1, 0, 0};
  const TopoDS_Shape kept =
    keepsolids (gather ({wire, unitbox (), face, edge, vertex, vertex}), true, counts);
  EXPECT_EQ (describe (counts), "2 surfaces, 2 curves and 2 points");
  EXPECT_EQ (count (kept, TopAbs_SOLID), 1);
  // A single kept solid comes back bare, not wrapped in a compound.
  EXPECT_EQ (kept.ShapeType (), TopAbs_SOLID);
}

}

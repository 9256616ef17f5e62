// solidbench data R     shape data round trip of a large shape (a box with
//                       20 holes, its 72 edges rounded, copied into a 9 x 9
//                       grid of solids): the bare Open CASCADE binary write
//                       and read beside __occt__'s Octave-side conversion
//                       into a uint8 row and back; checks that the row holds
//                       the bare bytes; prints the two medians and the size
// solidbench fillet R   rounding the 72 edges of that box: the bare fillet
//                       build beside solid::fillet; checks that both give
//                       the same faces; prints the two medians
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <octave/oct.h>
#include <octave/uint8NDArray.h>

#include "measure.h"
#include "octshape.h"
#include "rounding.h"
#include "shapedata.h"

namespace {

double cpu ()
{
  timespec t;
  clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

// Wall seconds of f; adds its processor seconds (all threads) to used.
double seconds (const std::function<void ()> &f, double &used)
{
  const double c0 = cpu ();
  const clk::time_point t0 = clk::now ();
  f ();
  used += cpu () - c0;
  return since (t0);
}

// Medians of f and g and of their ratio g / f, run in turns so that a busy
// machine slows both alike.
struct timing
{
  double f, g, ratio, cpuratio;
};

timing medians (int runs, const std::function<void ()> &f, const std::function<void ()> &g)
{
  std::vector<double> a, b, r, c;
  for (int k = 0; k < runs; k++)
    {
      double fc = 0, gc = 0;
      a.push_back (seconds (f, fc));
      b.push_back (seconds (g, gc));
      r.push_back (b.back () / a.back ());
      c.push_back (gc / fc);
    }
  return {median (a), median (b), median (r), median (c)};
}

// A 100 x 80 x 20 box with 20 through holes of radius 4 in a 5 x 4 grid.
TopoDS_Shape holed ()
{
  TopoDS_Shape s = BRepPrimAPI_MakeBox (100, 80, 20).Shape ();
  TopTools_ListOfShape tools;
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 4; j++)
      tools.Append (
        BRepPrimAPI_MakeCylinder (gp_Ax2 (gp_Pnt (10 + 20 * i, 10 + 20 * j, -1), gp::DZ ()), 4, 22)
          .Shape ());
  BRepAlgoAPI_Cut cut;
  TopTools_ListOfShape args;
  args.Append (s);
  cut.SetArguments (args);
  cut.SetTools (tools);
  cut.Build ();
  return cut.Shape ();
}

TopTools_ListOfShape alledges (const TopoDS_Shape &s)
{
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes (s, TopAbs_EDGE, map);
  TopTools_ListOfShape l;
  for (int i = 1; i <= map.Extent (); i++)
    l.Append (map (i));
  return l;
}

int data (int runs)
{
  const TopoDS_Shape h = holed ();
  const TopoDS_Shape one = solid::fillet (h, alledges (h), 1, "bench").shape;
  TopoDS_Compound grid;
  BRep_Builder b;
  b.MakeCompound (grid);
  for (int i = 0; i < 9; i++)
    for (int j = 0; j < 9; j++)
      {
        gp_Trsf t;
        t.SetTranslation (gp_Vec (120 * i, 100 * j, 0));
        b.Add (grid, BRepBuilderAPI_Transform (one, t, true).Shape ());
      }

  std::string bare;
  octave_value row;
  const timing t = medians (
    runs,
    [&] () {
      std::stringstream ss (std::ios::in | std::ios::out | std::ios::binary);
      BinTools::Write (grid, ss, false, false, BinTools_FormatVersion_VERSION_4,
                       Message_ProgressRange ());
      TopoDS_Shape back;
      BinTools::Read (back, ss, Message_ProgressRange ());
      if (bare.empty ())
        bare = ss.str ();
    },
    [&] () {
      row = todata (grid);
      toshape (row, "bench");
    });
  const uint8NDArray bytes = row.uint8_array_value ();
  if (std::size_t (bytes.numel ()) != bare.size () + solid::shapedata::trailer
      || std::memcmp (bytes.data (), bare.data (), bare.size ()) != 0)
    {
      std::fprintf (stderr, "solidbench: the row does not hold the bare bytes\n");
      return 1;
    }
  std::printf ("%.4f %.4f %.2f %.2f %.1f\n", t.f, t.g, t.ratio, t.cpuratio, bare.size () / 1e6);
  return 0;
}

int fillet (int runs)
{
  const TopoDS_Shape s = holed ();
  const TopTools_ListOfShape edges = alledges (s);
  TopoDS_Shape bare, ours;
  const timing t = medians (
    runs,
    [&] () {
      BRepFilletAPI_MakeFillet make (s, ChFi3d_Rational);
      for (const TopoDS_Shape &e : edges)
        make.Add (1, TopoDS::Edge (e));
      make.Build ();
      bare = make.Shape ();
    },
    [&] () { ours = solid::fillet (s, edges, 1, "bench").shape; });
  TopTools_IndexedMapOfShape a, b;
  TopExp::MapShapes (bare, TopAbs_FACE, a);
  TopExp::MapShapes (ours, TopAbs_FACE, b);
  if (a.Extent () != b.Extent ())
    {
      std::fprintf (stderr, "solidbench: the fillets differ\n");
      return 1;
    }
  std::printf ("%.4f %.4f %.2f %.2f %d\n", t.f, t.g, t.ratio, t.cpuratio, edges.Extent ());
  return 0;
}

}

int main (int argc, char **argv)
{
  if (argc < 3)
    {
      std::fprintf (stderr, "usage: solidbench data|fillet RUNS\n");
      return 2;
    }
  const int runs = std::max (1, std::atoi (argv[2]));
  const std::string what = argv[1];
  return what == "data" ? data (runs) : what == "fillet" ? fillet (runs) : 2;
}

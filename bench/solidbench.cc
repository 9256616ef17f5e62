// solidbench data R     shape data round trip of a large shape (a box with
//                       20 holes, its 72 edges rounded, copied into a 9 x 9
//                       grid of solids): the bare Open CASCADE binary write
//                       and read beside __occt__'s Octave-side conversion
//                       into a uint8 row and back; checks that the row holds
//                       the bare bytes; prints the two medians and the size
// solidbench fillet R   rounding the 72 edges of that box: the bare fillet
//                       build beside solid::fillet; checks that both give
//                       the same faces; prints the two medians
// The bare Open CASCADE side of the rows where __occt__ runs in Octave;
// each prints the processor seconds of its first call in the process and
// the median of W warm ones, and builds what the Octave side builds:
// solidbench sweep N W  a circle of radius 0.5 (two arcs) swept with right
//                       corners along a polyline of N segments zigzagging
//                       up the z axis (each corner turns 20 degrees),
//                       made solid, written as shape data
// solidbench loft N W   a ruled loft through N squares, each turned 1
//                       degree from the last, written as shape data
// solidbench tetra N W  N overlapping tetrahedra on a circle, each sewn
//                       from its four triangles and all fused in one go
// solidbench stepw BREP OUT W
//                       the shape in the binary file BREP written to OUT
//                       as STEP through an XCAF document, colours and
//                       names on, as "writestep" writes it
// solidbench stepr FILE W
//                       FILE read through an XCAF document, its shape
//                       taken, as "readstep" reads it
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
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <Interface_Static.hxx>
#include <fstream>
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
#include "shapevalue.h"
#include "rounding.h"
#include "shapedata.h"

namespace {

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

// The shape as shape data, as __occt__ returns every result.
bool written (const TopoDS_Shape &s)
{
  if (s.IsNull ())
    return false;
  std::stringstream ss (std::ios::in | std::ios::out | std::ios::binary);
  BinTools::Write (s, ss, false, false, BinTools_FormatVersion_VERSION_4, Message_ProgressRange ());
  return ss.tellp () > 0;
}

TopoDS_Wire polyline (const std::vector<gp_Pnt> &p, bool closed)
{
  BRepBuilderAPI_MakeWire w;
  for (std::size_t i = 0; i + 1 < p.size (); i++)
    w.Add (BRepBuilderAPI_MakeEdge (p[i], p[i + 1]).Edge ());
  if (closed)
    w.Add (BRepBuilderAPI_MakeEdge (p.back (), p.front ()).Edge ());
  return w.Wire ();
}

int sweep (int n, int warm)
{
  return firstwarm (warm,
                    [&] () {
                      std::vector<gp_Pnt> p;
                      for (int k = 0; k <= n; k++)
                        {
                          // A zigzag rising along z, each corner turning 20 degrees.
                          p.emplace_back (k % 2 ? 0.364 : 0.0, 0, 2.0 * k);
                        }
                      const TopoDS_Wire spine = polyline (p, false);
                      BRepBuilderAPI_MakeWire circle;
                      circle.Add (BRepBuilderAPI_MakeEdge (GC_MakeArcOfCircle (gp_Pnt (0.5, 0, 0),
                                                                               gp_Pnt (0, 0.5, 0),
                                                                               gp_Pnt (-0.5, 0, 0))
                                                             .Value ())
                                    .Edge ());
                      circle.Add (BRepBuilderAPI_MakeEdge (GC_MakeArcOfCircle (gp_Pnt (-0.5, 0, 0),
                                                                               gp_Pnt (0, -0.5, 0),
                                                                               gp_Pnt (0.5, 0, 0))
                                                             .Value ())
                                    .Edge ());
                      BRepOffsetAPI_MakePipeShell ps (spine);
                      ps.SetTransitionMode (BRepBuilderAPI_RightCorner);
                      ps.Add (circle.Wire (), false, false);
                      ps.Build ();
                      return ps.IsDone () && ps.MakeSolid () && written (ps.Shape ());
                    })
           ? 0
           : 1;
}

int loft (int n, int warm)
{
  return firstwarm (warm,
                    [&] () {
                      BRepOffsetAPI_ThruSections loft (true, true, 1e-6);
                      for (int k = 0; k < n; k++)
                        {
                          const double a = k * M_PI / 180;
                          std::vector<gp_Pnt> p;
                          for (int c = 0; c < 4; c++)
                            {
                              const double b = a + c * M_PI / 2;
                              p.emplace_back (5 * std::cos (b), 5 * std::sin (b), k);
                            }
                          loft.AddWire (polyline (p, true));
                        }
                      loft.Build ();
                      return loft.IsDone () && written (loft.Shape ());
                    })
           ? 0
           : 1;
}

// Tetrahedron k of n: corners around a centre on a circle of radius 3.
std::vector<gp_Pnt> tetrahedron (int k, int n)
{
  const double a = 2 * M_PI * k / n;
  const gp_XYZ c (3 * std::cos (a), 3 * std::sin (a), 0);
  const gp_XYZ d[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  std::vector<gp_Pnt> p;
  for (const gp_XYZ &x : d)
    p.emplace_back (c + x);
  return p;
}

int tetra (int n, int warm)
{
  return firstwarm (warm,
                    [&] () {
                      const int faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
                      TopTools_ListOfShape args, tools;
                      for (int k = 0; k < n; k++)
                        {
                          const std::vector<gp_Pnt> p = tetrahedron (k, n);
                          TopoDS_Vertex v[4];
                          for (int i = 0; i < 4; i++)
                            v[i] = BRepBuilderAPI_MakeVertex (p[i]).Vertex ();
                          TopoDS_Edge e[4][4];
                          for (int i = 0; i < 4; i++)
                            for (int j = i + 1; j < 4; j++)
                              e[i][j] = e[j][i] = BRepBuilderAPI_MakeEdge (v[i], v[j]).Edge ();
                          BRep_Builder b;
                          TopoDS_Shell shell;
                          b.MakeShell (shell);
                          for (const auto &f : faces)
                            {
                              BRepBuilderAPI_MakeWire w;
                              for (int i = 0; i < 3; i++)
                                w.Add (e[f[i]][f[(i + 1) % 3]]);
                              b.Add (shell, BRepBuilderAPI_MakeFace (w.Wire (), true).Face ());
                            }
                          shell.Closed (true);
                          TopoDS_Solid solid;
                          b.MakeSolid (solid);
                          b.Add (solid, shell);
                          (k == 0 ? args : tools).Append (solid);
                        }
                      BRepAlgoAPI_Fuse fuse;
                      fuse.SetArguments (args);
                      fuse.SetTools (tools);
                      fuse.Build ();
                      return fuse.IsDone () && written (fuse.Shape ());
                    })
           ? 0
           : 1;
}

int stepw (const char *brep, const char *out, int warm)
{
  TopoDS_Shape shape;
  std::ifstream in (brep, std::ios::binary);
  BinTools::Read (shape, in, Message_ProgressRange ());
  if (shape.IsNull ())
    return 1;
  return firstwarm (warm,
                    [&] () {
                      Handle (XCAFApp_Application) app = XCAFApp_Application::GetApplication ();
                      Handle (TDocStd_Document) doc;
                      app->NewDocument ("MDTV-XCAF", doc);
                      XCAFDoc_DocumentTool::SetLengthUnit (doc, 0.001);
                      XCAFDoc_DocumentTool::ShapeTool (doc->Main ())->AddShape (shape, false, true);
                      STEPCAFControl_Writer w;
                      w.SetColorMode (true);
                      w.SetNameMode (true);
                      Interface_Static::SetCVal ("write.step.unit", "MM");
                      const bool ok =
                        w.Transfer (doc, STEPControl_AsIs) && w.Write (out) == IFSelect_RetDone;
                      app->Close (doc);
                      return ok;
                    })
           ? 0
           : 1;
}

int stepr (const char *file, int warm)
{
  return firstwarm (warm,
                    [&] () {
                      Handle (XCAFApp_Application) app = XCAFApp_Application::GetApplication ();
                      Handle (TDocStd_Document) doc;
                      app->NewDocument ("MDTV-XCAF", doc);
                      STEPCAFControl_Reader r;
                      r.SetColorMode (true);
                      r.SetNameMode (true);
                      bool ok = r.ReadFile (file) == IFSelect_RetDone && r.Transfer (doc);
                      TDF_LabelSequence free;
                      XCAFDoc_DocumentTool::ShapeTool (doc->Main ())->GetFreeShapes (free);
                      ok = ok && free.Length () > 0
                           && ! XCAFDoc_ShapeTool::GetShape (free.Value (1)).IsNull ();
                      app->Close (doc);
                      return ok;
                    })
           ? 0
           : 1;
}

}

int main (int argc, char **argv)
{
  if (argc < 3)
    {
      std::fprintf (stderr, "usage: solidbench data|fillet RUNS | sweep|loft|tetra N W | "
                            "stepw BREP OUT W | stepr FILE W\n");
      return 2;
    }
  const std::string what = argv[1];
  const int w = argc > 3 ? std::atoi (argv[argc - 1]) : 0;
  if (what == "sweep" && argc == 4)
    return sweep (std::atoi (argv[2]), w);
  if (what == "loft" && argc == 4)
    return loft (std::atoi (argv[2]), w);
  if (what == "tetra" && argc == 4)
    return tetra (std::atoi (argv[2]), w);
  if (what == "stepw" && argc == 5)
    return stepw (argv[2], argv[3], w);
  if (what == "stepr" && argc == 4)
    return stepr (argv[2], w);
  const int runs = std::max (1, std::atoi (argv[2]));
  return what == "data" ? data (runs) : what == "fillet" ? fillet (runs) : 2;
}

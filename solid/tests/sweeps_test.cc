// Face kinds of swept solids, and the face map of the plate with ribs that
// the "fullround" script names its faces by.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Lin2d.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include "combine.h"
#include "sweeps.h"
#include "transforms.h"

using namespace solid;

namespace {

// Normal out of the material and the middle of the face's box, or kind
// "other" for a face that is not planar.
struct faceinfo
{
  bool planar;
  gp_XYZ normal;
  gp_XYZ middle;
};

std::vector<faceinfo> facesof (const TopoDS_Shape &s)
{
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes (s, TopAbs_FACE, map);
  std::vector<faceinfo> out;
  for (int i = 1; i <= map.Extent (); i++)
    {
      const TopoDS_Face f = TopoDS::Face (map (i));
      BRepAdaptor_Surface surface (f, true);
      Bnd_Box b;
      BRepBndLib::Add (f, b);
      double x0, y0, z0, x1, y1, z1;
      b.Get (x0, y0, z0, x1, y1, z1);
      faceinfo info {surface.GetType () == GeomAbs_Plane, gp_XYZ (),
                     gp_XYZ (x0 + x1, y0 + y1, z0 + z1) / 2};
      if (info.planar)
        {
          info.normal = surface.Plane ().Axis ().Direction ().XYZ ();
          if (f.Orientation () == TopAbs_REVERSED)
            info.normal.Reverse ();
        }
      out.push_back (info);
    }
  return out;
}

// Counter-clockwise seen from +z; a hole runs the other way.
TopoDS_Wire square (double x0, double y0, double x1, double y1, bool hole = false)
{
  const gp_Pnt p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  if (hole)
    return BRepBuilderAPI_MakePolygon (p[3], p[2], p[1], p[0], true).Wire ();
  return BRepBuilderAPI_MakePolygon (p[0], p[1], p[2], p[3], true).Wire ();
}

region flat (const TopoDS_Wire &outline, std::vector<TopoDS_Wire> holes = {})
{
  return region {outline,          holes,           gp_Pnt (0, 0, 0), gp_Dir (1, 0, 0),
                 gp_Dir (0, 1, 0), gp_Dir (0, 0, 1)};
}

TopoDS_Shape box (double x, double y, double z, double dx, double dy, double dz)
{
  gp_Trsf t;
  t.SetTranslation (gp_Vec (x, y, z));
  return transform (BRepPrimAPI_MakeBox (dx, dy, dz).Shape (), t);
}

}

// The ruled lofts of a taper come out as spline surfaces; every face of a
// tapered square, holed or not, is put back on a plane.
TEST (sweeps, taperedfacesareplanes)
{
  const std::vector<region> cases = {flat (square (0, 0, 10, 10)),
                                     flat (square (0, 0, 10, 10), {square (4, 4, 6, 6, true)})};
  const size_t faces[] = {6, 10};
  for (size_t c = 0; c < cases.size (); c++)
    {
      const TopoDS_Shape s = extrusion (cases[c], 10, 0, 10, 0, "c");
      const std::vector<faceinfo> info = facesof (s);
      EXPECT_EQ (info.size (), faces[c]);
      for (const faceinfo &f : info)
        EXPECT_TRUE (f.planar);
    }
}

// A spine of many spans fools the far-point test that orients the pipe's
// solid: a square along a 38-turn helix in one edge came out inside out.
TEST (sweeps, pipeisneverinsideout)
{
  Handle (Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface (gp::XOY (), 10);
  Handle (Geom2d_Line) line = new Geom2d_Line (gp_Lin2d (gp_Pnt2d (0, 0), gp_Dir2d (2 * M_PI, 2)));
  for (double turns : {10.0, 38.0, 100.0})
    {
      const TopoDS_Edge e =
        BRepBuilderAPI_MakeEdge (line, cylinder, 0, turns * std::hypot (2 * M_PI, 2)).Edge ();
      ASSERT_TRUE (BRepLib::BuildCurve3d (e, 1e-5, GeomAbs_C1, 14, int (turns) * 8));
      const TopoDS_Wire profile =
        BRepBuilderAPI_MakePolygon (gp_Pnt (9.5, 0, -0.5), gp_Pnt (10.5, 0, -0.5),
                                    gp_Pnt (10.5, 0, 0.5), gp_Pnt (9.5, 0, 0.5), true);
      GProp_GProps p;
      BRepGProp::VolumeProperties (pipe (BRepBuilderAPI_MakeWire (e).Wire (), profile, true, "c"),
                                   p, 1e-6);
      EXPECT_NEAR (p.Mass (), turns * 20 * M_PI, 1e-3 * turns) << turns << " turns";
    }
}

// Along straight segments: a zigzag of 202 segments 30 degrees off the
// profile's normal has level corner planes, so 202 slabs of the region's
// area 2 high, the last one cut by the turned profile's plane instead,
// which adds cos 30 times the region's first moment about x = 0. The
// region lies beside the spine and holds a hole.
TEST (sweeps, sweepalongsegments)
{
  path spine;
  for (int k = 0; k <= 202; k++)
    spine.vertices.push_back (gp_Pnt (2 * std::tan (M_PI / 6) * (k % 2), 0, 2 * k));
  spine.midpoints.assign (202, gp_Pnt (NAN, NAN, NAN));
  spine.splines.resize (202);
  const region r = flat (square (0.2, -0.3, 1, 0.5), {square (0.4, -0.1, 0.7, 0.2, true)});
  const TopoDS_Shape s = sweep (r, chain (spine, "c"), "c");
  EXPECT_TRUE (BRepCheck_Analyzer (s).IsValid ());
  GProp_GProps p;
  BRepGProp::VolumeProperties (s, p, 1e-9);
  EXPECT_NEAR (p.Mass (), 404 * 0.55 + std::cos (M_PI / 6) * 0.3345, 1e-9);
}

// A smooth loft through three squares has one side face per edge; a ruled
// one has one per edge and pair of squares.
TEST (sweeps, ruledloftsides)
{
  std::vector<region> r;
  for (double z : {0.0, 5.0, 10.0})
    {
      const double h = z == 5 ? 2 : 0;
      region g = flat (square (h, h, 10 - h, 10 - h));
      gp_Trsf t;
      t.SetTranslation (gp_Vec (0, 0, z));
      g.outline = TopoDS::Wire (transform (g.outline, t));
      g.origin = gp_Pnt (0, 0, z);
      r.push_back (g);
    }
  EXPECT_EQ (facesof (loft (r, true, "c")).size (), 10u);
  EXPECT_EQ (facesof (loft (r, false, "c")).size (), 6u);
}

// The face numbers the "fullround" script names, on its plates 40 x 20 x 2
// with ribs 10 wide (fused): a rib at x = 15 of height 8 and 4, and two ribs
// at x = 5 and x = 25. Each row: number, outward normal, middle of its box.
TEST (sweeps, ribfaces)
{
  struct facecase
  {
    int number;
    gp_XYZ normal, middle;
  };
  struct fixture
  {
    std::vector<TopoDS_Shape> parts;
    size_t faces;
    std::vector<facecase> named;
  };
  const TopoDS_Shape plate = box (0, 0, 0, 40, 20, 2);
  const fixture cases[] = {
    {{plate, box (15, 0, 2, 10, 20, 8)},
     10,
     {{5, {0, 0, -1}, {20, 10, 0}},
      {8, {-1, 0, 0}, {15, 10, 6}},
      {9, {1, 0, 0}, {25, 10, 6}},
      {10, {0, 0, 1}, {20, 10, 10}}}},
    {{plate, box (15, 0, 2, 10, 20, 4)},
     10,
     {{8, {-1, 0, 0}, {15, 10, 4}}, {9, {1, 0, 0}, {25, 10, 4}}, {10, {0, 0, 1}, {20, 10, 6}}}},
    {{plate, box (5, 0, 2, 10, 20, 8), box (25, 0, 2, 10, 20, 8)},
     14,
     {{7, {0, 0, 1}, {20, 10, 2}},
      {9, {-1, 0, 0}, {5, 10, 6}},
      {10, {1, 0, 0}, {15, 10, 6}},
      {11, {0, 0, 1}, {10, 10, 10}},
      {12, {-1, 0, 0}, {25, 10, 6}},
      {13, {1, 0, 0}, {35, 10, 6}},
      {14, {0, 0, 1}, {30, 10, 10}}}},
  };
  for (const fixture &c : cases)
    {
      const std::vector<faceinfo> f = facesof (fusion (c.parts, "c").shape);
      ASSERT_EQ (f.size (), c.faces);
      for (const facecase &n : c.named)
        {
          const faceinfo &got = f[n.number - 1];
          EXPECT_TRUE (got.planar) << n.number;
          EXPECT_NEAR ((got.normal - n.normal).Modulus (), 0, 1e-12) << n.number;
          EXPECT_NEAR ((got.middle - n.middle).Modulus (), 0, 1e-6) << n.number;
        }
    }
}

// The knurl on Open CASCADE shapes: volumes against the integral of r^2 / 2
// over the unrolled plane (tests/unrolled.py works them out apart from the
// knurl code), every refusal of F, the end treatments the rows pick, and
// what the rebuild keeps of the solid around F.
#include <pthread.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "failtext.h"
#include "guard.h"
#include "interrupt.h"
#include "knurl.h"
#include "massprops.h"
#include "settings.h"
#include "shapes.h"

using namespace knurling;

namespace {

const double pi = M_PI;

TopoDS_Shape cylinder (double r, double h, double z0 = 0)
{
  return BRepPrimAPI_MakeCylinder (gp_Ax2 (gp_Pnt (0, 0, z0), gp::DZ ()), r, h).Shape ();
}

TopoDS_Shape cut (const TopoDS_Shape &a, const TopoDS_Shape &b)
{
  return BRepAlgoAPI_Cut (a, b).Shape ();
}

TopoDS_Shape fuse (const TopoDS_Shape &a, const TopoDS_Shape &b)
{
  return BRepAlgoAPI_Fuse (a, b).Shape ();
}

// The number of the first face of S that passes the test.
double facewhere (const TopoDS_Shape &S, const std::function<bool (const TopoDS_Face &)> &test)
{
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (S, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent (); i++)
    if (test (TopoDS::Face (faces (i))))
      return i;
  return 0;
}

// The number of the outside cylindrical face of radius r.
double side (const TopoDS_Shape &S, double r)
{
  return facewhere (S, [r] (const TopoDS_Face &f) {
    BRepAdaptor_Surface s (f);
    return s.GetType () == GeomAbs_Cylinder && std::fabs (s.Cylinder ().Radius () - r) < 1e-9
           && f.Orientation () == TopAbs_FORWARD;
  });
}

// The number of the circle edge of radius r at height z.
double circle (const TopoDS_Shape &S, double r, double z)
{
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes (S, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent (); i++)
    {
      BRepAdaptor_Curve c (TopoDS::Edge (edges (i)));
      if (c.GetType () == GeomAbs_Circle && std::fabs (c.Circle ().Radius () - r) < 1e-9
          && std::fabs (c.Circle ().Location ().Z () - z) < 1e-9)
        return i;
    }
  return 0;
}

// The knurled shape, or the text it fails with (Open CASCADE's own
// exceptions worded as the command words them).
std::string attempt (const TopoDS_Shape &S, double face, const knurlsettings &settings,
                     const std::vector<endrow> &rows, TopoDS_Shape *out = nullptr)
{
  return failtext ([&] {
    solid::shielded ("c", [&] {
      const TopoDS_Shape r = knurl (S, face, settings, rows, "c");
      if (out)
        *out = r;
    });
  });
}

TopoDS_Shape knurled (const TopoDS_Shape &S, const knurlsettings &settings,
                      const std::vector<endrow> &rows = {}, double r = 0)
{
  TopoDS_Shape out;
  const std::string got = attempt (S, r > 0 ? side (S, r) : 1, settings, rows, &out);
  EXPECT_EQ (got, "(no failure)");
  return out;
}

bool valid (const TopoDS_Shape &s)
{
  return ! s.IsNull () && BRepCheck_Analyzer (s, true, false).IsValid ();
}

double volume (const TopoDS_Shape &s)
{
  return solid::volumeprops (s, false, 1e-9).Mass ();
}

int surfaces (const TopoDS_Shape &s, GeomAbs_SurfaceType kind, double zlo, double zhi)
{
  int n = 0;
  for (TopExp_Explorer ex (s, TopAbs_FACE); ex.More (); ex.Next ())
    {
      BRepAdaptor_Surface a (TopoDS::Face (ex.Current ()));
      const gp_Pnt p = a.Value ((a.FirstUParameter () + a.LastUParameter ()) / 2,
                                (a.FirstVParameter () + a.LastVParameter ()) / 2);
      n += a.GetType () == kind && p.Z () > zlo && p.Z () < zhi;
    }
  return n;
}

}

TEST (knurl, volumesOfTheUnrolledPlane)
{
  // The circle at the low end of the small cylinder.
  const double low = circle (cylinder (5, 6), 5, 0);
  struct
  {
    const char *name;
    double r, l;
    knurlsettings settings;
    std::vector<endrow> rows;
    double volume;
  } cases[] = {
    {"straight at full depth", 10, 20, makesettings ({0}), {}, 5975.0726079043},
    // Fillets a hair deeper than the teeth: the groove bottoms meet the
    // torus 1.8e-6 above the end faces, where it climbs steeply; at 0.4987
    // only 1.2e-9 above them, closer than patches are told apart.
    {"straight at full depth, fillets 0.5",
     10,
     20,
     makesettings ({0}),
     {{0, 1, 0.5}},
     5973.5914134902},
    {"straight at full depth, fillets 0.4987",
     10,
     20,
     makesettings ({0}),
     {{0, 1, 0.4987}},
     5973.6028626970},
    {"straight 0.3 deep", 10, 20, makesettings ({0}, 0.3), {}, 6170.9193071779},
    {"raised 0.3 deep", 10, 20, makesettings ({0}, 0.3, true), {}, 6022.9810555249},
    {"rings 0.3 deep", 10, 20, makesettings ({90}, 0.3), {}, 6171.2189450054},
    {"helical", 5, 6, makesettings ({30}), {}, 425.3487148040},
    {"diamond", 5, 6, makesettings ({30, -30}), {}, 410.2178841755},
    {"raised diamond", 5, 6, makesettings ({30, -30}, 0.2, true), {}, 446.9737813853},
    {"square", 5, 6, makesettings ({0, 90}, 0.2), {}, 458.4229665701},
    {"fillets", 5, 6, makesettings ({0}), {{0, 1, 1}}, 419.8744816967},
    {"chamfers", 5, 6, makesettings ({0}), {{0, 2, 1}}, 408.6029427967},
    {"diamond, chamfer and fillet",
     5,
     6,
     makesettings ({30, -30}),
     {{0, 1, 0.8}, {low, 2, 0.8}},
     406.0843427905},
    {"rings between fillets", 5, 6, makesettings ({90}, 0.2), {{0, 1, 0.8}}, 456.7182520963},
    // Edges where the ridges cross dip below the fillets between corners
    // above them: the lenses under the fillets are faces too.
    {"raised diamond between fillets",
     5,
     6,
     makesettings ({45, -45}, 0, true),
     {{0, 1, 0.3}},
     439.9723100665},
    // Tooth tips a hair above the fillets where they meet the cylinder.
    {"raised diamond, tips at the fillets",
     5,
     6,
     makesettings ({45, -45}, 0, true),
     {{0, 1, 2.5}},
     383.9055242267},
  };
  for (const auto &c : cases)
    {
      const TopoDS_Shape S = cylinder (c.r, c.l);
      const TopoDS_Shape k = knurled (S, c.settings, c.rows, c.r);
      EXPECT_TRUE (valid (k)) << c.name;
      EXPECT_NEAR (volume (k), c.volume, 1e-7 * c.volume) << c.name;
    }
}

namespace {

TopoDS_Shape moved (const TopoDS_Shape &s, const gp_Trsf &t)
{
  return s.Moved (TopLoc_Location (t));
}

// The flat face of S above z = 3: the top disc of the test cylinder.
TopoDS_Face topof (const TopoDS_Shape &S)
{
  const double top = facewhere (S, [] (const TopoDS_Face &f) {
    BRepAdaptor_Surface s (f);
    return s.GetType () == GeomAbs_Plane && s.Plane ().Location ().Z () > 3;
  });
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (S, TopAbs_FACE, faces);
  return TopoDS::Face (faces (int (top)));
}

// S with face old swapped for face, which takes old's orientation.
TopoDS_Shape swapped (const TopoDS_Shape &S, const TopoDS_Face &old, TopoDS_Face face)
{
  face.Orientation (old.Orientation ());
  Handle (BRepTools_ReShape) reshape = new BRepTools_ReShape;
  reshape->Replace (old, face);
  return reshape->Apply (S);
}

TopoDS_Shape tiltedtop (double angle)
{
  const TopoDS_Shape S = cylinder (5, 6);
  const TopoDS_Face old = topof (S);
  const gp_Pln plane (gp_Pnt (0, 0, 6), gp_Dir (0, -std::sin (angle), std::cos (angle)));
  return swapped (S, old,
                  BRepBuilderAPI_MakeFace (plane, BRepTools::OuterWire (old), true).Face ());
}

// The cylinder with its top disc swapped for one whose loop is the circle
// and a slit from the circle's vertex to the centre, run out and back.
TopoDS_Shape slittop ()
{
  const TopoDS_Shape S = cylinder (5, 6);
  const TopoDS_Face old = topof (S);
  const TopoDS_Wire outer = BRepTools::OuterWire (old);
  const TopoDS_Vertex v = TopoDS::Vertex (TopExp_Explorer (outer, TopAbs_VERTEX).Current ());
  const TopoDS_Edge slit =
    BRepBuilderAPI_MakeEdge (v, BRepBuilderAPI_MakeVertex (gp_Pnt (0, 0, 6)));
  BRep_Builder b;
  TopoDS_Wire w;
  b.MakeWire (w);
  for (TopExp_Explorer e (outer, TopAbs_EDGE); e.More (); e.Next ())
    b.Add (w, e.Current ());
  b.Add (w, slit);
  b.Add (w, slit.Reversed ());
  TopoDS_Face face;
  b.MakeFace (face, BRep_Tool::Surface (old), BRep_Tool::Tolerance (old));
  b.Add (face, w);
  return swapped (S, old, face);
}

// The cylinder with a second shell inside: a cube's cavity with one face
// missing, so that the solid around it is not valid.
TopoDS_Shape opencavity ()
{
  BRep_Builder b;
  TopoDS_Shell open;
  b.MakeShell (open);
  const TopoDS_Shape cube = BRepPrimAPI_MakeBox (gp_Pnt (-1, -1, 2), 2, 2, 2).Shell ().Reversed ();
  TopoDS_Iterator it (cube);
  for (it.Next (); it.More (); it.Next ())
    b.Add (open, it.Value ());
  TopoDS_Solid s;
  b.MakeSolid (s);
  b.Add (s, TopExp_Explorer (cylinder (5, 6), TopAbs_SHELL).Current ());
  b.Add (s, open);
  return s;
}

}

TEST (knurl, refusals)
{
  const TopoDS_Shape plain = cylinder (5, 6);
  const TopoDS_Shape half = BRepPrimAPI_MakeCylinder (5, 6, pi).Shape ();
  const TopoDS_Shape tube = cut (plain, cylinder (3, 6));
  const gp_Ax2 across (gp_Pnt (-10, 0, 3), gp::DX ());
  const TopoDS_Shape holed = cut (plain, BRepPrimAPI_MakeCylinder (across, 0.5, 20).Shape ());
  gp_Trsf tilt;
  tilt.SetRotation (gp::OX (), 0.2);
  const TopoDS_Shape slanted =
    cut (plain, moved (BRepPrimAPI_MakeBox (gp_Pnt (-20, -20, 5), 40, 40, 20).Shape (), tilt));
  const TopoDS_Shape capped = fuse (plain, BRepPrimAPI_MakeSphere (gp_Pnt (0, 0, 6), 5).Shape ());
  // F stands on two boxes, each under half of its low circle.
  const TopoDS_Shape south = BRepPrimAPI_MakeBox (gp_Pnt (-8, -8, -1), 16, 8, 1).Shape ();
  const TopoDS_Shape north = BRepPrimAPI_MakeBox (gp_Pnt (-8, 0, -1), 16, 8, 1).Shape ();
  const TopoDS_Shape halves = fuse (fuse (south, north), plain);
  const TopoDS_Shape loose = TopoDS::Face (TopExp_Explorer (plain, TopAbs_FACE).Current ());
  const TopoDS_Shape stepped = fuse (cylinder (8, 2, -2), plain);
  const TopoDS_Shape between = fuse (stepped, cylinder (8, 2, 6));
  const TopoDS_Shape thin = cut (plain, cylinder (4.6, 6));
  const TopoDS_Shape wide = cut (plain, cylinder (4, 6));
  const TopoDS_Shape slit = slittop ();
  const TopoDS_Shape cavity = opencavity ();
  const double low = circle (plain, 5, 0);
  double seam = 0;
  {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes (plain, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent (); i++)
      if (BRepAdaptor_Curve (TopoDS::Edge (edges (i))).GetType () == GeomAbs_Line)
        seam = i;
  }
  const double top = facewhere (plain, [] (const TopoDS_Face &f) {
    return BRepAdaptor_Surface (f).GetType () == GeomAbs_Plane;
  });
  const knurlsettings straight = makesettings ({0}, 0.3);
  knurlsettings flat = straight, blunt = straight, tilted = straight, nan = straight;
  flat.pitch = 0;
  blunt.tooth = 180;
  tilted.angles = {91};
  nan.angles = {NAN};
  struct
  {
    const char *name;
    TopoDS_Shape S;
    double face;
    knurlsettings settings;
    std::vector<endrow> rows;
    std::string text;
  } cases[] = {
    // The number of sets first, before anything about F.
    {"no sets", half, 1, makesettings ({}), {}, "c: a knurl takes one or two groove sets."},
    {"three sets",
     half,
     1,
     makesettings ({0, 30, -30}),
     {},
     "c: a knurl takes one or two groove sets."},
    {"face 0", plain, 0, straight, {}, "c: there is no face number 0."},
    {"face beyond", plain, 4, straight, {}, "c: there is no face number 4."},
    {"face NaN", plain, NAN, straight, {}, "c: there is no face number NaN."},
    {"edge beyond",
     plain,
     1,
     straight,
     {{0, 1, 0.5}, {10, 1, 0.5}},
     "c: there is no edge number 10."},
    {"edge -1", plain, 1, straight, {{-1.5, 1, 0.5}}, "c: there is no edge number -1.5."},
    {"pitch 0", plain, 1, flat, {}, "c: the pitch must be greater than 0."},
    {"tooth 180",
     plain,
     1,
     blunt,
     {},
     "c: the tooth angle must lie strictly between 0 and 180 degrees."},
    {"angle 91", plain, 1, tilted, {}, "c: the groove angles must lie between -90 and 90 degrees."},
    {"angle NaN", plain, 1, nan, {}, "c: the groove angles must lie between -90 and 90 degrees."},
    {"plane",
     plain,
     top,
     straight,
     {},
     "c: Open CASCADE failed: GeomAdaptor_Surface::Cylinder (Standard_NoSuchObject)."},
    {"half", half, 1, straight, {}, "c: F must go all the way round its axis."},
    {"bore",
     tube,
     facewhere (tube,
                [] (const TopoDS_Face &f) {
                  BRepAdaptor_Surface s (f);
                  return s.GetType () == GeomAbs_Cylinder && s.Cylinder ().Radius () < 4;
                }),
     straight,
     {},
     "c: F must be an outside face, not a bore."},
    {"hole",
     holed,
     side (holed, 5),
     straight,
     {},
     "c: F has a hole or pocket in it; knurl F first, then cut it."},
    {"slanted", slanted, side (slanted, 5), straight, {}, "c: F must end in a circle at each end."},
    {"loose face",
     loose,
     1,
     straight,
     {},
     "c: each end of F must meet one flat face square to its axis."},
    {"sphere",
     capped,
     side (capped, 5),
     straight,
     {},
     "c: each end of F must meet one flat face square to its axis."},
    {"two faces",
     halves,
     side (halves, 5),
     straight,
     {},
     "c: each end of F must meet one flat face square to its axis."},
    {"tilted 1e-8",
     tiltedtop (1e-8),
     1,
     straight,
     {},
     "c: each end of F must meet one flat face square to its axis."},
    {"tilted 1e-10", tiltedtop (1e-10), 1, straight, {}, "(no failure)"},
    {"seam",
     plain,
     1,
     straight,
     {{seam, 1, 0.5}},
     "c: edge " + std::to_string (int (seam)) + " is not at an end of F."},
    {"shoulder",
     stepped,
     side (stepped, 5),
     straight,
     {{circle (stepped, 5, 0), 1, 0.5}},
     "c: edge " + std::to_string (int (circle (stepped, 5, 0)))
       + " is where F meets a shoulder, so it cannot be filleted or chamfered."},
    {"twice",
     plain,
     1,
     straight,
     {{low, 1, 0.5}, {0, 2, 0.5}, {low, 2, 0.5}},
     "c: an end of F can take one fillet or chamfer only."},
    {"no free end",
     between,
     side (between, 5),
     straight,
     {{0, 2, 0.5}},
     "c: F has no free end left to chamfer."},
    {"no free end to fillet",
     plain,
     1,
     straight,
     {{0, 1, 0.5}, {0, 1, 0.5}},
     "c: F has no free end left to fillet."},
    {"too deep",
     plain,
     1,
     makesettings ({0}, 0.6),
     {},
     "c: DEPTH must be no more than 0.5067, the full depth of the teeth at the pitch fitted "
     "round F."},
    {"thin wall",
     thin,
     side (thin, 5),
     makesettings ({0}, 0.4),
     {},
     "c: the teeth, 0.4 deep, would cut into a bore of S."},
    {"fillet into the bore",
     wide,
     side (wide, 5),
     straight,
     {{0, 1, 1.5}},
     "c: the fillet of 1.5 at an end of F would cut into a bore of S."},
    {"chamfer into the bore",
     wide,
     side (wide, 5),
     straight,
     {{low, 2, 1.25}},
     "c: the chamfer of 1.25 at an end of F would cut into a bore of S."},
    {"as wide as F",
     plain,
     1,
     straight,
     {{0, 2, 5}},
     "c: a fillet or chamfer must be smaller than the radius of F."},
    {"overlap",
     plain,
     1,
     straight,
     {{0, 1, 3.5}},
     "c: the fillets or chamfers at the two ends of F overlap."},
    // After the skin is built: an end circle that is only part of its loop,
    // and a solid that was not valid around F.
    {"slit end",
     slit,
     side (slit, 5),
     straight,
     {},
     "c: each end of F must be a whole loop of the face it meets."},
    {"open cavity", cavity, side (cavity, 5), straight, {}, "c: Open CASCADE could not knurl F."},
  };
  for (const auto &c : cases)
    EXPECT_EQ (attempt (c.S, c.face, c.settings, c.rows), c.text) << c.name;
}

TEST (knurl, rowsPickTheEnds)
{
  // Explicit rows first whatever their order: the low circle takes the
  // fillet, the edge-0 row the free high end. A row between -1 and 1 that
  // is not 0 names nothing. At a shoulder only the free end is treated.
  const TopoDS_Shape plain = cylinder (5, 6);
  const TopoDS_Shape stepped = fuse (cylinder (8, 2, -2), plain);
  const double low = circle (plain, 5, 0);
  struct
  {
    const char *name;
    TopoDS_Shape S;
    std::vector<endrow> rows;
    bool toruslow, conelow, torushigh, conehigh;
  } cases[] = {
    {"explicit after edge 0", plain, {{0, 2, 0.3}, {low, 1, 0.5}}, true, false, false, true},
    {"edge 0 both ends", plain, {{0, 1, 0.5}}, true, false, true, false},
    {"half an edge", plain, {{0.5, 1, 0.5}, {-0.5, 2, 0.5}}, false, false, false, false},
    {"shoulder", stepped, {{0, 1, 0.5}}, false, false, true, false},
  };
  for (const auto &c : cases)
    {
      const TopoDS_Shape k = knurled (c.S, makesettings ({0}, 0.3), c.rows, 5);
      EXPECT_TRUE (valid (k)) << c.name;
      EXPECT_EQ (surfaces (k, GeomAbs_Torus, -1, 3) > 0, c.toruslow) << c.name;
      EXPECT_EQ (surfaces (k, GeomAbs_Cone, -1, 3) > 0, c.conelow) << c.name;
      EXPECT_EQ (surfaces (k, GeomAbs_Torus, 3, 7) > 0, c.torushigh) << c.name;
      EXPECT_EQ (surfaces (k, GeomAbs_Cone, 3, 7) > 0, c.conehigh) << c.name;
    }
}

TEST (knurl, rebuildKeepsTheRestOfTheSolid)
{
  const knurlsettings settings = makesettings ({0}, 0.3);
  const double plainvolume = volume (knurled (cylinder (5, 6), settings, {}, 5));

  // A tube's end faces keep their inner circle; the bore is untouched.
  const TopoDS_Shape tube = knurled (cut (cylinder (5, 6), cylinder (3, 6)), settings, {}, 5);
  EXPECT_TRUE (valid (tube));
  EXPECT_NEAR (volume (tube), plainvolume - pi * 9 * 6, 1e-6);
  int planes = 0;
  for (TopExp_Explorer ex (tube, TopAbs_FACE); ex.More (); ex.Next ())
    if (BRepAdaptor_Surface (TopoDS::Face (ex.Current ())).GetType () == GeomAbs_Plane)
      {
        planes++;
        EXPECT_EQ (solid::count (ex.Current (), TopAbs_WIRE), 2);
      }
  EXPECT_EQ (planes, 2);

  // A cavity's shell is kept.
  const TopoDS_Shape hollow = knurled (
    cut (cylinder (5, 6), BRepPrimAPI_MakeSphere (gp_Pnt (0, 0, 3), 1).Shape ()), settings, {}, 5);
  EXPECT_TRUE (valid (hollow));
  EXPECT_EQ (solid::count (hollow, TopAbs_SHELL), 2);
  EXPECT_NEAR (volume (hollow), plainvolume - 4 * pi / 3, 1e-6);

  // Faces away from F and its end faces are the same faces as before.
  const TopoDS_Shape stepped = fuse (cylinder (8, 2, -2), cylinder (5, 6));
  const TopoDS_Shape k = knurled (stepped, settings, {}, 5);
  EXPECT_TRUE (valid (k));
  TopTools_IndexedMapOfShape after;
  TopExp::MapShapes (k, TopAbs_FACE, after);
  int kept = 0;
  for (TopExp_Explorer ex (stepped, TopAbs_FACE); ex.More (); ex.Next ())
    kept += after.Contains (ex.Current ());
  // Of the step's five faces, F, the top disc and the annulus F stands on
  // are rebuilt.
  EXPECT_EQ (solid::count (stepped, TopAbs_FACE), 5);
  EXPECT_EQ (kept, 2);
}

TEST (knurl, onlyTheSolidHoldingFChanges)
{
  const TopoDS_Shape a = cylinder (5, 6);
  gp_Trsf t;
  t.SetTranslation (gp_Vec (20, 0, 0));
  const TopoDS_Shape b = moved (a, t);
  TopoDS_Builder builder;
  TopoDS_Compound pair, withface;
  builder.MakeCompound (pair);
  builder.Add (pair, a);
  builder.Add (pair, b);
  builder.MakeCompound (withface);
  builder.Add (withface, b);
  builder.Add (withface, TopExp_Explorer (a, TopAbs_FACE).Current ());

  // F on the second solid: the first comes back as it was, first.
  TopoDS_Shape k;
  ASSERT_EQ (attempt (pair, solid::count (a, TopAbs_FACE) + 1, makesettings ({0}, 0.3), {}, &k),
             "(no failure)");
  ASSERT_EQ (solid::count (k, TopAbs_SOLID), 2);
  TopTools_IndexedMapOfShape solids;
  TopExp::MapShapes (k, TopAbs_SOLID, solids);
  EXPECT_TRUE (solids (1).IsSame (a));
  // 31 grooves round F of three faces each, and the two ends.
  EXPECT_EQ (solid::count (solids (2), TopAbs_FACE), 95);
  EXPECT_TRUE (valid (solids (2)));

  // A loose face beside the solid is not part of the result.
  ASSERT_EQ (attempt (withface, 1, makesettings ({0}, 0.3), {}, &k), "(no failure)");
  EXPECT_EQ (k.ShapeType (), TopAbs_SOLID);
}

TEST (knurl, wireArea)
{
  // Sixteen points per edge: a whole circle of radius 2 is a regular
  // 16-gon, 8 r^2 sin (pi / 8); a square's corners fall on its points.
  // Seen in a frame whose Y axis is world -Y (its normal world -Z), the
  // area is counted the other way round.
  const gp_Ax3 up (gp_Pnt (0, 0, 0), gp::DZ (), gp::DX ());
  const gp_Ax3 down (gp_Pnt (1, 1, 5), -gp::DZ (), gp::DX ());
  const TopoDS_Wire round =
    BRepBuilderAPI_MakeWire (
      BRepBuilderAPI_MakeEdge (gp_Circ (gp_Ax2 (gp_Pnt (3, 0, 2), gp::DZ ()), 2)).Edge ())
      .Wire ();
  BRepBuilderAPI_MakePolygon p;
  for (auto xy : {std::pair<double, double> {0, 0}, {3, 0}, {3, 2}, {0, 2}})
    p.Add (gp_Pnt (xy.first, xy.second, 1));
  p.Close ();
  const TopoDS_Wire square = p.Wire ();
  const double polygon16 = 8 * 4 * std::sin (pi / 8);
  EXPECT_NEAR (wirearea (round, up), polygon16, 1e-12);
  EXPECT_NEAR (wirearea (round, down), -polygon16, 1e-12);
  EXPECT_NEAR (wirearea (TopoDS::Wire (round.Reversed ()), up), -polygon16, 1e-12);
  EXPECT_NEAR (wirearea (square, up), 6, 1e-12);
  EXPECT_NEAR (wirearea (TopoDS::Wire (square.Reversed ()), up), -6, 1e-12);
  EXPECT_EQ (wirearea (TopoDS_Wire (), up), 0);
}

TEST (knurl, wholeRing)
{
  // A tube of radii 3 and 5 standing on z = 2, in a frame whose origin is
  // its foot.
  const TopoDS_Shape tube = cut (cylinder (5, 6, 2), cylinder (3, 6, 2));
  const gp_Ax3 foot (gp_Pnt (0, 0, 2), gp::DZ (), gp::DX ());
  EXPECT_TRUE (wholering (tube, foot, 3.5, 4.9, 0.1, 5.9, "c"));
  EXPECT_TRUE (wholering (tube, foot, 3.001, 5, 0, 6, "c"));
  EXPECT_FALSE (wholering (tube, foot, 2.9, 4.9, 0.1, 5.9, "c"));
  EXPECT_FALSE (wholering (tube, foot, 3.5, 4.9, 5, 6.1, "c"));
  EXPECT_FALSE (wholering (tube, foot, 0, 4.9, 0.1, 5.9, "c"));
  EXPECT_TRUE (wholering (cylinder (5, 6, 2), foot, 0, 4.9, 0.1, 5.9, "c"));
}

TEST (knurl, sewingWalksLongFreeLoopsFlat)
{
  // A disc bounded by 20000 edges, sewn on a thread with a 256 KiB stack: the
  // edges are all free and make one wire. Gathering them with one call per
  // edge needs several times that stack.
  const int n = 20000;
  BRepBuilderAPI_MakePolygon ring;
  for (int i = 0; i < n; i++)
    ring.Add (gp_Pnt (50 * std::cos (2 * pi * i / n), 50 * std::sin (2 * pi * i / n), 0));
  ring.Close ();
  struct job
  {
    TopoDS_Face disc;
    TopoDS_Shape sewn;
  } j {BRepBuilderAPI_MakeFace (ring.Wire (), true).Face (), {}};
  pthread_attr_t attr;
  pthread_attr_init (&attr);
  pthread_attr_setstacksize (&attr, 1 << 18);
  pthread_t thread;
  ASSERT_EQ (pthread_create (
               &thread, &attr,
               [] (void *arg) -> void * {
                 job &j = *static_cast<job *> (arg);
                 knurling::sewing s (1e-6, true, true, true, false);
                 s.Add (j.disc);
                 s.Perform ();
                 j.sewn = s.SewedShape ();
                 return nullptr;
               },
               &j),
             0);
  pthread_join (thread, nullptr);
  pthread_attr_destroy (&attr);
  ASSERT_FALSE (j.sewn.IsNull ());
  ShapeAnalysis_FreeBounds bounds (j.sewn, false, false, false);
  ASSERT_EQ (solid::count (bounds.GetClosedWires (), TopAbs_WIRE), 1);
  EXPECT_EQ (solid::count (bounds.GetClosedWires (), TopAbs_EDGE), n);
}

TEST (knurl, finalCheckFaceByFaceKeepsTheAnalyzersVerdict)
{
  // Solids whose faces, shell or solid are broken in turn, and a knurled
  // one: the check that stops between faces says what the analyzer says.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (2, 3, 4).Shape ();
  const TopoDS_Shell shell = TopoDS::Shell (TopExp_Explorer (box, TopAbs_SHELL).Current ());
  BRep_Builder b;
  // The box's faces, the i-th changed by f, in a new shell and solid.
  const auto rebuilt = [&] (int i, const std::function<TopoDS_Shape (const TopoDS_Face &)> &f) {
    TopoDS_Shell s;
    b.MakeShell (s);
    int k = 0;
    for (TopoDS_Iterator it (shell); it.More (); it.Next (), k++)
      {
        const TopoDS_Shape g = k == i ? f (TopoDS::Face (it.Value ())) : it.Value ();
        if (! g.IsNull ())
          b.Add (s, g);
      }
    s.Closed (true);
    TopoDS_Solid out;
    b.MakeSolid (out);
    b.Add (out, s);
    return TopoDS_Shape (out);
  };
  // A face on a plane moved off its edges.
  const auto moved = [&] (const TopoDS_Face &f) {
    TopoDS_Face g = TopoDS::Face (f.EmptyCopied ());
    for (TopoDS_Iterator it (f); it.More (); it.Next ())
      b.Add (g, it.Value ());
    TopLoc_Location loc;
    const Handle (Geom_Surface) s = BRep_Tool::Surface (f, loc);
    b.UpdateFace (g, Handle (Geom_Surface)::DownCast (s->Translated (gp_Vec (0.3, 0.2, 0.1))), loc,
                  1e-7);
    return TopoDS_Shape (g);
  };
  TopoDS_Solid twoshells;
  b.MakeSolid (twoshells);
  b.Add (twoshells, shell);
  b.Add (twoshells,
         TopExp_Explorer (BRepPrimAPI_MakeBox (gp_Pnt (5, 0, 0), 1, 1, 1).Shape (), TopAbs_SHELL)
           .Current ());
  // Faces of many edges, checked one sub-shape at a time: a 100-gon, the
  // same on a plane moved off its edges, and a star that crosses itself.
  const auto polygonface = [] (int step) {
    BRepBuilderAPI_MakePolygon p;
    for (int i = 0; i < 100; i++)
      p.Add (
        gp_Pnt (5 * std::cos (2 * pi * step * i / 100), 5 * std::sin (2 * pi * step * i / 100), 0));
    p.Close ();
    return BRepBuilderAPI_MakeFace (gp_Pln (), p.Wire ()).Face ();
  };
  const TopoDS_Face gon = polygonface (1);
  struct
  {
    const char *name;
    TopoDS_Shape shape;
    bool expect;
  } cases[] = {
    {"100-gon", gon, true},
    {"100-gon off its plane", moved (gon), false},
    {"star of 100 corners", polygonface (3), false},
    {"box", box, true},
    {"knurled", knurled (cylinder (5, 6), makesettings ({30, -30})), true},
    {"face missing", rebuilt (2, [] (const TopoDS_Face &) { return TopoDS_Shape (); }), false},
    {"face reversed", rebuilt (3, [] (const TopoDS_Face &f) { return f.Reversed (); }), false},
    {"face off its edges", rebuilt (1, moved), false},
    {"two shells side by side", twoshells, false},
    {"inside out", box.Reversed (), true},
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (valid (c.shape), c.expect) << c.name;
      EXPECT_EQ (solid::validstoppably (c.shape), c.expect) << c.name;
    }
  // A stop asked for ends the check.
  solid::setbreaktest ([] { return true; });
  bool stopped = false;
  try
    {
      solid::validstoppably (box);
    }
  catch (const solid::interruption &)
    {
      stopped = true;
    }
  solid::setbreaktest (nullptr);
  EXPECT_TRUE (stopped);
}

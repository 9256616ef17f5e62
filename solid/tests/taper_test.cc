// Tapered extrusions of lines and arcs against the exact drafted solid: each
// wall on the plane or cone that its edge sweeps as it leans, and volumes
// against integrals of the exact sections.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gce_MakeCirc2d.hxx>

#include "planar.h"
#include "sweeps.h"

using namespace solid;

namespace {

// One edge of an outline in the plane z = 0: straight when m is NaN,
// otherwise the arc from a through m to b.
struct piece
{
  gp_Pnt2d a, m, b;
};

const double straight = NAN;

// The first wire is the outline, the others its holes.
region flat (const std::vector<std::vector<piece>> &wires)
{
  std::vector<TopoDS_Wire> made;
  for (const std::vector<piece> &pieces : wires)
    {
      BRepBuilderAPI_MakeWire w;
      for (const piece &p : pieces)
        w.Add (segmentedge (gp_Pnt (p.a.X (), p.a.Y (), 0), gp_Pnt (p.m.X (), p.m.Y (), 0),
                            gp_Pnt (p.b.X (), p.b.Y (), 0)));
      made.push_back (w.Wire ());
    }
  return region {made[0],          {made.begin () + 1, made.end ()},
                 gp_Pnt (0, 0, 0), gp_Dir (1, 0, 0),
                 gp_Dir (0, 1, 0), gp_Dir (0, 0, 1)};
}

// How far q lies off the wall that p's edge sweeps when it moves by d to
// its left, into the material of a counter-clockwise outline or clockwise
// hole: the plane through the moved line, or
// the cone through the moved arc (a concave arc's radius grows).
double offwall (const piece &p, const gp_Pnt &q, double d)
{
  const gp_XY x (q.X (), q.Y ());
  if (std::isnan (p.m.X ()))
    {
      const gp_XY u = (p.b.XY () - p.a.XY ()).Normalized ();
      return std::fabs ((u ^ (x - p.a.XY ())) - d);
    }
  const gp_Circ2d c = gce_MakeCirc2d (p.a, p.m, p.b).Value ();
  const double convex = ((p.m.XY () - p.a.XY ()) ^ (p.b.XY () - p.m.XY ())) > 0 ? 1 : -1;
  return std::fabs ((x - c.Location ().XY ()).Modulus () - (c.Radius () - convex * d));
}

// The inward offset at height z of the extrusion's two sides.
struct taper
{
  double up, down;  // degrees
  double at (double z) const
  {
    return z >= 0 ? std::tan (up * M_PI / 180) * z : std::tan (down * M_PI / 180) * -z;
  }
};

// Simpson's rule over [lo, hi] of a smooth section area.
double integral (const std::function<double (double)> &f, double lo, double hi)
{
  const int n = 2000;
  const double h = (hi - lo) / n;
  double s = f (lo) + f (hi);
  for (int i = 1; i < n; i++)
    s += (i % 2 ? 4 : 2) * f (lo + i * h);
  return s * h / 3;
}

double volume (const TopoDS_Shape &s)
{
  GProp_GProps p;
  BRepGProp::VolumeProperties (s, p, 1e-12);
  return p.Mass ();
}

// Every wall is a plane or a cone lying within 1e-7 on the wall of an edge
// that sweeps that kind, and each edge has its wall; the mesh nodes include
// each wall's boundary, so walls meet where their surfaces do.
void expectdrafted (const TopoDS_Shape &s, const std::vector<std::vector<piece>> &wires,
                    const taper &t, const std::string &what)
{
  std::vector<piece> outline;
  for (const std::vector<piece> &w : wires)
    outline.insert (outline.end (), w.begin (), w.end ());
  BRepMesh_IncrementalMesh (s, 0.05, false, 0.2);
  size_t planes = 0, cones = 0, lines = 0;
  for (const piece &p : outline)
    lines += std::isnan (p.m.X ());
  for (TopExp_Explorer ex (s, TopAbs_FACE); ex.More (); ex.Next ())
    {
      const TopoDS_Face f = TopoDS::Face (ex.Current ());
      const BRepAdaptor_Surface surface (f);
      const bool plane = surface.GetType () == GeomAbs_Plane;
      if (plane && surface.Plane ().Axis ().Direction ().IsParallel (gp::DZ (), 1e-12))
        continue;
      const std::string wall = what + ", wall " + std::to_string (planes + cones + 1);
      EXPECT_TRUE (plane || surface.GetType () == GeomAbs_Cone) << wall;
      (plane ? planes : cones)++;
      TopLoc_Location at;
      const Handle (Poly_Triangulation) mesh = BRep_Tool::Triangulation (f, at);
      ASSERT_FALSE (mesh.IsNull ()) << wall;
      double best = INFINITY;
      for (const piece &p : outline)
        {
          if (std::isnan (p.m.X ()) != plane)
            continue;
          double worst = 0;
          for (int i = 1; i <= mesh->NbNodes (); i++)
            {
              const gp_Pnt q = mesh->Node (i).Transformed (at.Transformation ());
              worst = std::max (worst, offwall (p, q, t.at (q.Z ())));
            }
          best = std::min (best, worst);
        }
      EXPECT_LE (best, 1e-7) << wall;
    }
  EXPECT_EQ (planes, lines) << what;
  EXPECT_EQ (cones, outline.size () - lines) << what;
}

}

// Half a disc of radius 5 with its diameter: the diameter's wall is a plane
// and the arc's a cone, meeting in curves at the sharp corners; the section
// at inward offset d is the circle of radius 5 - d above the chord y = d.
TEST (taper, halfdisc)
{
  const std::vector<piece> half = {{{5, 0}, {0, 5}, {-5, 0}}, {{-5, 0}, {straight, 0}, {5, 0}}};
  const auto area = [] (double d) {
    const double r = 5 - d;
    return r * r * std::acos (d / r) - d * std::sqrt (r * r - d * d);
  };
  struct row
  {
    double up, down;
    taper t;
  };
  // Up or down, shrinking or widening, and a span that leaves the plane.
  const row rows[] = {
    {5, 0, {5, 0}},  {5, 0, {-5, 0}},  {0, 5, {0, 5}},
    {0, 5, {0, -5}}, {10, -5, {5, 0}}, {-5, 10, {0, -5}},
  };
  for (const row &c : rows)
    {
      const std::string what = "up " + std::to_string (c.up) + " down " + std::to_string (c.down)
                               + " taper " + std::to_string (c.t.up) + "/"
                               + std::to_string (c.t.down);
      const TopoDS_Shape s = extrusion (flat ({half}), c.up, c.down, c.t.up, c.t.down, "c");
      EXPECT_TRUE (BRepCheck_Analyzer (s).IsValid ()) << what;
      const double lo = std::min (-c.down, c.up), hi = std::max (-c.down, c.up);
      const double exact = integral ([&] (double z) { return area (c.t.at (z)); }, lo, hi);
      EXPECT_NEAR (volume (s), exact, 1e-7 * exact) << what;
      expectdrafted (s, {half}, c.t, what);
    }
  // The figure an integral of the exact sections gives.
  EXPECT_NEAR (volume (extrusion (flat ({half}), 5, 0, 5, 0, "c")), 169.381434, 1e-6);
}

// Mixes of lines and arcs: arcs of one circle joined by flats at x = -4 and
// 4 (section: that circle's disc between the flats), a rectangle with one
// corner cut by a bulging arc that meets both sides sharply, a square with
// a concave side, a slot whose arcs are tangent to its sides, and a square
// with a hole that is half a disc, whose walls lean the other way.
TEST (taper, linesandarcs)
{
  const double s = std::sqrt (14.5);
  const std::vector<piece> flats = {{{4, -3}, {straight, 0}, {4, 3}},
                                    {{4, 3}, {0, 5}, {-4, 3}},
                                    {{-4, 3}, {straight, 0}, {-4, -3}},
                                    {{-4, -3}, {0, -5}, {4, -3}}};
  const std::vector<std::vector<std::vector<piece>>> regions = {
    {flats},
    {{{{0, 0}, {straight, 0}, {10, 0}},
      {{10, 0}, {straight, 0}, {10, 3}},
      {{10, 3}, {5 + s, 1 + s}, {7, 6}},
      {{7, 6}, {straight, 0}, {0, 6}},
      {{0, 6}, {straight, 0}, {0, 0}}}},
    {{{{0, 0}, {straight, 0}, {10, 0}},
      {{10, 0}, {straight, 0}, {10, 10}},
      {{10, 10}, {5, 8}, {0, 10}},
      {{0, 10}, {straight, 0}, {0, 0}}}},
    {{{{0, -2}, {straight, 0}, {10, -2}},
      {{10, -2}, {12, 0}, {10, 2}},
      {{10, 2}, {straight, 0}, {0, 2}},
      {{0, 2}, {-2, 0}, {0, -2}}}},
    {{{{0, 0}, {straight, 0}, {10, 0}},
      {{10, 0}, {straight, 0}, {10, 10}},
      {{10, 10}, {straight, 0}, {0, 10}},
      {{0, 10}, {straight, 0}, {0, 0}}},
     {{{2, 4}, {5, 7}, {8, 4}}, {{8, 4}, {straight, 0}, {2, 4}}}},
  };
  for (size_t k = 0; k < regions.size (); k++)
    for (const taper t : {taper {5, 0}, taper {-5, 0}})
      {
        const std::string what = "region " + std::to_string (k) + " taper " + std::to_string (t.up);
        const TopoDS_Shape shape = extrusion (flat (regions[k]), 5, 0, t.up, 0, "c");
        EXPECT_TRUE (BRepCheck_Analyzer (shape).IsValid ()) << what;
        expectdrafted (shape, regions[k], t, what);
      }
  const auto area = [] (double d) {
    const double a = 4 - d, r = 5 - d;
    return 2 * (a * std::sqrt (r * r - a * a) + r * r * std::asin (a / r));
  };
  for (const taper t : {taper {5, 0}, taper {-5, 0}})
    {
      const double exact = integral ([&] (double z) { return area (t.at (z)); }, 0, 5);
      EXPECT_NEAR (volume (extrusion (flat ({flats}), 5, 0, t.up, 0, "c")), exact, 1e-7 * exact)
        << t.up;
    }
}

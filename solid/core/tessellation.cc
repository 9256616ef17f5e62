#include "tessellation.h"
#include "interrupt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_CLProps.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Trsf.hxx>

#include "meshable.h"
#include "reporting.h"

namespace solid {

namespace {

// What one face costs the mesher: its area, the diagonal of its box, its
// principal curvatures at a grid of points inside its parameter range, the
// kind of its surface and, per edge of its boundary, the edge's length and
// curvatures along it.
struct facecost
{
  double area, size;
  std::vector<std::pair<double, double>> curvatures;  // principal, in size
  GeomAbs_SurfaceType kind;
  std::vector<std::pair<double, std::vector<double>>> edges;  // length, curvatures
};

std::vector<double> edgecurvatures (const BRepAdaptor_Curve &curve)
{
  constexpr int samples = 16;
  std::vector<double> out;
  if (curve.GetType () == GeomAbs_Line)
    return out;
  BRepLProp_CLProps at (curve, 2, 1e-9);
  const double t0 = curve.FirstParameter (), t1 = curve.LastParameter ();
  for (int i = 0; i < samples; i++)
    {
      at.SetParameter (t0 + (i + 0.5) * (t1 - t0) / samples);
      if (at.IsTangentDefined ())
        out.push_back (std::fabs (at.Curvature ()));
    }
  return out;
}

std::vector<facecost> facecosts (const TopoDS_Shape &shape)
{
  constexpr int grid = 6;
  std::vector<facecost> costs;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent (); i++)
    {
      const TopoDS_Face &face = TopoDS::Face (faces (i));
      facecost c;
      GProp_GProps props;
      BRepGProp::SurfaceProperties (face, props);
      c.area = std::fabs (props.Mass ());
      c.size = extent (face);
      double u0, u1, v0, v1;
      BRepTools::UVBounds (face, u0, u1, v0, v1);
      const BRepAdaptor_Surface surface (face, false);
      c.kind = surface.GetType ();
      BRepLProp_SLProps at (surface, 2, 1e-9);
      for (int j = 0; j < grid; j++)
        for (int k = 0; k < grid; k++)
          {
            at.SetParameters (u0 + (j + 0.5) * (u1 - u0) / grid, v0 + (k + 0.5) * (v1 - v0) / grid);
            if (at.IsCurvatureDefined ())
              c.curvatures.emplace_back (std::fabs (at.MaxCurvature ()),
                                         std::fabs (at.MinCurvature ()));
          }
      for (TopExp_Explorer ex (face, TopAbs_EDGE); ex.More (); ex.Next ())
        {
          const TopoDS_Edge &edge = TopoDS::Edge (ex.Current ());
          if (BRep_Tool::Degenerated (edge))
            continue;
          const BRepAdaptor_Curve curve (edge);
          c.edges.emplace_back (GCPnts_AbscissaPoint::Length (curve), edgecurvatures (curve));
        }
      costs.push_back (std::move (c));
    }
  return costs;
}

// The nodes the mesher puts on a face's boundary: along each edge a chord
// whose sag is half the deflection (sqrt (4 d / kappa)) or whose turn is
// the angle, whichever is shorter.
double boundarynodes (const facecost &c, double deflection, double angle)
{
  double nodes = 0;
  for (const auto &[length, curvatures] : c.edges)
    {
      double perlength = 0;
      for (double kappa : curvatures)
        if (kappa * length > 1e-9)
          perlength += 1 / std::min (angle / kappa, std::sqrt (4 * deflection / kappa));
      nodes += 1 + (curvatures.empty () ? 0 : length * perlength / curvatures.size ());
    }
  return nodes;
}

// The bytes the mesher is expected to need at this deflection and angle,
// the sum of two costs that were measured apart.
// - Inside a face: triangles come to some three times the count of the
//   s1 x s2 cells whose chord heights (s^2 kappa / 8) keep the deflection
//   and whose turns (s kappa) keep the angle, and cost 3 to 6 kB each, more
//   as they grow (a sphere's 100 000 took 280 MB, its 335 000 1.9 GB).
// - Along its boundary: the Delaunay mesher's circle index grows with the
//   square of a face's boundary nodes, whatever the triangles: a disc of
//   radius 1000 at 1e-3 (3142 nodes, 3140 triangles) took 70 MB, at 1e-4
//   (9935 nodes) 590 MB and 24 s. Boundary nodes closer than about 0.01
//   cost more again (a disc of radius 0.1 at 1e-7: 2222 nodes, 1.4 GB,
//   28 s). Per square node a plane takes some 7 bytes, the side of a
//   cylinder or cone under 1 (radius 10 000 at 1e-3: 39 740 nodes, 150 MB,
//   19 s), and surfaces the mesher samples (extrusions, revolutions,
//   B-splines, offsets) up to 35 (a curve extruded at 1e-6: 1982 nodes,
//   1.2 GB, 21 s).
double meshcost (const std::vector<facecost> &costs, double deflection, double angle,
                 double *inside = nullptr)
{
  double triangles = 0, boundary = 0;
  for (const facecost &c : costs)
    {
      const double nodes = boundarynodes (c, deflection, angle);
      double perimeter = 0;
      for (const auto &e : c.edges)
        perimeter += e.first;
      const double chord = perimeter / std::max (nodes, 1.0);
      const double crowded = chord > 0 ? 1 + 3 * std::pow (0.01 / chord, 0.75) : 1;
      double perpair = 40;
      if (c.kind == GeomAbs_Plane || c.kind == GeomAbs_Sphere || c.kind == GeomAbs_Torus)
        perpair = 10;
      else if (c.kind == GeomAbs_Cylinder || c.kind == GeomAbs_Cone)
        perpair = 1.2;
      boundary += perpair * crowded * nodes * nodes;
      if (c.curvatures.empty ())
        continue;
      auto step = [&] (double kappa) {
        if (! (kappa * c.size > 1e-9))
          return c.size;
        return std::min ({angle / kappa, std::sqrt (8 * deflection / kappa), c.size});
      };
      // A cone's side is laid out in rows along its lines as well, about
      // two of its turn's steps apart.
      const bool rows = c.kind == GeomAbs_Cone;
      double density = 0;
      for (const auto &[k1, k2] : c.curvatures)
        {
          const double big = std::max (k1, k2), small = std::min (k1, k2);
          density += 6 / (step (big) * (rows ? 2 * step (big) : step (small)));
        }
      triangles += c.area * density / c.curvatures.size ();
    }
  if (inside)
    *inside = triangles;
  return 5e3 * triangles + boundary;
}

}

meshforecast forecast (const TopoDS_Shape &shape, double deflection, double angle)
{
  const std::vector<facecost> costs = facecosts (shape);
  meshforecast f {0, 0, meshcost (costs, deflection, angle, &f.triangles)};
  for (const facecost &c : costs)
    f.boundarynodes += boundarynodes (c, deflection, angle);
  return f;
}

namespace {

// What the mesher may spend on one shape, which keeps it within about a
// minute of CPU: a real part of 918 mm at a deflection of 0.02 takes some
// 300 MB; at a budget of 2 GB a sphere of radius 10 000 at 0.25 ran past
// 100 s.
constexpr double mostbytes = 8e8;

std::string shortnum (double x)
{
  char text[32];
  std::snprintf (text, sizeof text, "%.2g", x);
  return text;
}

// Refuses a mesh that would cost more than the budget, with the smallest
// deflection that keeps it (rounded up to two digits).
void checkcost (const TopoDS_Shape &shape, double deflection, double angle,
                const std::string &caller)
{
  const double size = extent (shape);
  if (! std::isfinite (size))
    callerfails (caller, "Open CASCADE could not triangulate the shape.");
  const std::vector<facecost> costs = facecosts (shape);
  for (const facecost &c : costs)
    if (! std::isfinite (c.area) || ! std::isfinite (c.size))
      callerfails (caller, "Open CASCADE could not triangulate the shape.");
  if (meshcost (costs, deflection, angle) <= mostbytes)
    return;
  double lo = deflection, hi = std::max (size, deflection);
  if (meshcost (costs, hi, angle) > mostbytes)
    callerfails (caller, "the mesh of this shape would be too large at this angle.");
  for (int i = 0; i < 60 && hi > lo * (1 + 1e-3); i++)
    {
      const double mid = std::sqrt (lo * hi);
      (meshcost (costs, mid, angle) > mostbytes ? lo : hi) = mid;
    }
  const double scale = std::pow (10, std::floor (std::log10 (hi)) - 1);
  callerfails (caller,
               "the mesh of this shape would be too large at deflection %s; it needs a deflection"
               " of at least %s.",
               shortnum (deflection).c_str (), shortnum (std::ceil (hi / scale) * scale).c_str ());
}

void mesh (const TopoDS_Shape &shape, double deflection, double angle, const std::string &caller)
{
  // The mesher's own test lets a NaN through, which then never returns.
  if (! (deflection > 0 && std::isfinite (deflection)))
    callerfails (caller, "the deflection must be a positive finite number.");
  if (! (angle > 0 && std::isfinite (angle)))
    callerfails (caller, "the angle must be a positive finite number of degrees.");
  checkcost (shape, deflection, angle, caller);
  // The same settings as the constructor of deflection and angle, which takes
  // no progress range.
  IMeshTools_Parameters settings;
  settings.Deflection = deflection;
  settings.Angle = angle;
  settings.InParallel = true;
  const BRepMesh_IncrementalMesh mesher (shape, settings, stoppable ());
  breakpoint ();
  if (! mesher.IsDone ())
    callerfails (caller, "Open CASCADE could not triangulate the shape.");

  // A face with area the mesher left bare would be a silent hole.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent (); i++)
    {
      TopLoc_Location loc;
      if (! BRep_Tool::Triangulation (TopoDS::Face (faces (i)), loc).IsNull ())
        continue;
      GProp_GProps props;
      BRepGProp::SurfaceProperties (faces (i), props);
      if (props.Mass () > 0)
        callerfails (caller, "Open CASCADE could not triangulate face %d.", i);
    }
}

// Appends the face's nodes in global coordinates; returns its triangulation
// (null when the mesher left the face without one) and its placement.
Handle (Poly_Triangulation) addnodes (const TopoDS_Shape &face, std::vector<double> &nodes,
                                      gp_Trsf &placement)
{
  TopLoc_Location loc;
  Handle (Poly_Triangulation) t = BRep_Tool::Triangulation (TopoDS::Face (face), loc);
  if (t.IsNull ())
    return t;
  placement = loc.Transformation ();
  nodes.reserve (nodes.size () + 3 * std::size_t (t->NbNodes ()));
  for (int i = 1; i <= t->NbNodes (); i++)
    {
      const gp_Pnt p = t->Node (i).Transformed (placement);
      nodes.insert (nodes.end (), {p.X (), p.Y (), p.Z ()});
    }
  return t;
}

}

trimesh tessellation (const TopoDS_Shape &shape, double deflection, double angle,
                      const std::string &caller)
{
  mesh (shape, deflection, angle, caller);

  std::vector<std::pair<TopoDS_Shape, int>> faces;
  TopTools_IndexedMapOfShape solids, insolids;
  TopExp::MapShapes (shape, TopAbs_SOLID, solids);
  for (int i = 1; i <= solids.Extent (); i++)
    for (TopExp_Explorer ex (solids (i), TopAbs_FACE); ex.More (); ex.Next ())
      {
        faces.emplace_back (ex.Current (), i);
        insolids.Add (ex.Current ());
      }
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    if (! insolids.Contains (ex.Current ()))
      faces.emplace_back (ex.Current (), 0);

  trimesh m;
  for (const auto &[face, solid] : faces)
    {
      const std::int32_t base = std::int32_t (m.nodes.size () / 3);
      gp_Trsf placement;
      const Handle (Poly_Triangulation) t = addnodes (face, m.nodes, placement);
      if (t.IsNull ())
        continue;
      // A mirroring placement turns the winding inside out, as a reversed
      // face does; both together cancel.
      const bool reversed = face.Orientation () == TopAbs_REVERSED;
      const bool flip = reversed != (placement.ScaleFactor () < 0);
      m.triangles.reserve (m.triangles.size () + 3 * std::size_t (t->NbTriangles ()));
      for (int k = 1; k <= t->NbTriangles (); k++)
        {
          int a, b, c;
          t->Triangle (k).Get (a, b, c);
          if (flip)
            std::swap (b, c);
          m.triangles.insert (m.triangles.end (), {base + a, base + b, base + c});
          m.solids.push_back (solid);
        }
    }
  return m;
}

std::vector<double> surfacepoints (const TopoDS_Shape &shape, double deflection, double angle,
                                   const std::string &caller)
{
  mesh (shape, deflection, angle, caller);
  std::vector<double> nodes;
  gp_Trsf placement;
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    addnodes (ex.Current (), nodes, placement);
  return nodes;
}

}

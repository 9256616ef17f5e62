#include "tessellation.h"
#include "interrupt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_NumericError.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include "meshable.h"
#include "reporting.h"

namespace solid {

namespace {

// What one face costs the mesher: its area, the diagonal of its box and its
// principal curvatures at a grid of points inside its parameter range.
struct facecost
{
  double area, size;
  std::vector<std::pair<double, double>> curvatures;  // largest, smallest
};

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
      BRepLProp_SLProps at (surface, 2, 1e-9);
      for (int j = 0; j < grid; j++)
        for (int k = 0; k < grid; k++)
          {
            at.SetParameters (u0 + (j + 0.5) * (u1 - u0) / grid, v0 + (k + 0.5) * (v1 - v0) / grid);
            if (at.IsCurvatureDefined ())
              c.curvatures.emplace_back (std::fabs (at.MaxCurvature ()),
                                         std::fabs (at.MinCurvature ()));
          }
      costs.push_back (std::move (c));
    }
  return costs;
}

// The bytes the mesher is expected to need at this deflection and angle.
// Triangles come to some three times the count of the s1 x s2 cells whose
// chord heights (s^2 kappa / 8) keep the deflection and whose turns
// (s kappa) keep the angle, and cost 3 to 6 kB each, more as they grow (a
// sphere's 100 000 took 280 MB, its 335 000 1.9 GB); each curved face costs
// about 1.2 kB per radius over deflection besides (a cylinder of radius 1 at
// 1e-6 took 1.2 GB for 12 000 triangles).
double meshcost (const std::vector<facecost> &costs, double deflection, double angle)
{
  double triangles = 0, spans = 0;
  for (const facecost &c : costs)
    {
      if (c.curvatures.empty ())
        continue;
      auto step = [&] (double kappa) {
        if (! (kappa * c.size > 1e-9))
          return c.size;
        return std::min ({angle / kappa, std::sqrt (8 * deflection / kappa), c.size});
      };
      double density = 0, span = 0;
      for (const auto &[big, small] : c.curvatures)
        {
          density += 6 / (step (big) * step (small));
          if (big * c.size > 1e-9)
            span = std::max (span, std::min (1 / big, c.size));
        }
      triangles += c.area * density / c.curvatures.size ();
      spans += span / deflection;
    }
  return 5e3 * triangles + 1.2e3 * spans;
}

// What the mesher may spend on one shape: a real part of 918 mm at a
// deflection of 0.02 takes some 300 MB.
constexpr double mostbytes = 2e9;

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
  // The mesher refuses values that are too small itself, but a NaN passes
  // all its tests and then never returns: refuse it the same way.
  if (! std::isfinite (deflection) || ! std::isfinite (angle))
    throw Standard_NumericError (
      "BRepMesh_IncrementalMesh::initParameters : invalid parameter value");
  // The mesher refuses a deflection or angle that is not positive itself.
  if (deflection > 0 && angle > 0)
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

#include "tessellation.h"

#include <cmath>
#include <string>
#include <utility>

#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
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

void mesh (const TopoDS_Shape &shape, double deflection, double angle, const std::string &caller)
{
  // The mesher refuses values that are too small itself, but a NaN passes
  // all its tests and then never returns: refuse it the same way.
  if (! std::isfinite (deflection) || ! std::isfinite (angle))
    throw Standard_NumericError (
      "BRepMesh_IncrementalMesh::initParameters : invalid parameter value");
  // The mesher refuses a deflection that is not positive itself.
  if (deflection > 0 && ! meshable (shape, deflection))
    throw failure (caller + ": Open CASCADE could not triangulate the shape.");
  const BRepMesh_IncrementalMesh mesher (shape, deflection, false, angle, true);
  if (! mesher.IsDone ())
    throw failure (caller + ": Open CASCADE could not triangulate the shape.");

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
        throw failure (caller + ": Open CASCADE could not triangulate face " + std::to_string (i)
                       + ".");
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

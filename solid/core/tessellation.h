// Triangle meshes of shapes from Open CASCADE's incremental mesher, face by
// face: nodes are never welded across faces, and every triangle is wound to
// match its face's orientation in the shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

namespace solid {

struct trimesh
{
  std::vector<double> nodes;            // x, y, z per node, global coordinates
  std::vector<std::int32_t> triangles;  // three 1-based node numbers per triangle
  std::vector<std::int32_t> solids;     // per triangle: its solid's number, 0 for none
};

// The mesh of every face, faces of solids first (solid by solid, so a face
// two solids share comes twice), then the faces outside any solid.
// Deflection is absolute, in model units; angle in radians.
trimesh tessellation (const TopoDS_Shape &shape, double deflection, double angle,
                      const std::string &caller);

// What the mesher is expected to make of the shape before it runs: the
// triangles inside its faces, the nodes on their boundaries and the bytes
// both need. "tessellate" and "points" refuse a shape whose bytes exceed
// their budget.
struct meshforecast
{
  double triangles, boundarynodes, bytes;
};
meshforecast forecast (const TopoDS_Shape &shape, double deflection, double angle);

// The mesh nodes of every face occurrence, x, y, z per node.
std::vector<double> surfacepoints (const TopoDS_Shape &shape, double deflection, double angle,
                                   const std::string &caller);

}

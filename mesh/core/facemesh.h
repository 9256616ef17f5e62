// Polygon faces to triangles, and the report of what a mesh cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bigvec.h"
#include "reporting.h"
#include "meshread.h"

namespace mesh {

// vertices: x, y, z per file vertex; vertexcolours: r, g, b per file vertex
// or empty; face k uses indices[starts[k]] up to indices[starts[k + 1]];
// facecolours: r, g, b per face or empty.
meshread facemesh (const bigvec<double> &vertices, const bigvec<double> &vertexcolours,
                   const bigvec<std::int64_t> &indices, const bigvec<std::int64_t> &starts,
                   const bigvec<double> &facecolours, const std::string &caller);

// A ring of corners that comes back to a corner it left, without a hole
// there, is faces touching at that corner: their loops of ring positions,
// the ring's rest last, each triangulated on its own. False when the ring
// is one face.
bool pinches (const std::vector<const double *> &q, std::vector<std::vector<std::size_t>> &loops);

// A file's own mesh, as facemesh takes it.
struct facelist
{
  bigvec<double> vertices;
  bigvec<double> vertexcolours;
  bigvec<std::int64_t> indices;
  bigvec<std::int64_t> starts {0};
  bigvec<double> facecolours;
};

// facemesh's checks, then every face replaced by the triangles facemesh
// makes of it, in its order: indices holds three file vertices per
// triangle, facecolours a colour per triangle (or none), starts is emptied.
void splitfaces (facelist &f, const std::string &caller);

// "1 line", "3 points".
std::string counted (std::uint64_t n, const char *one, const char *many);

// Lines and points a file holds beside (or instead of) its faces.
void leftout (std::uint64_t lines, std::uint64_t points, bool hasfaces, const std::string &caller,
              const warnsink &warn);

}

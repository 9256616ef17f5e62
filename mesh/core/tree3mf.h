// 3MF packages as trees of meshes and assemblies: the package text that
// "write3mf" writes and the walk that "read3mftree" makes.
#pragma once

#include <string>
#include <vector>

#include "meshout.h"

namespace mesh {

// One node as "write3mf" takes it. An empty v makes an assembly, whose
// components rows hold the child's node number (from 1), the origin, then
// the x, y and z axes.
struct nodeout
{
  std::string name;
  matview v, f, colours, components;
};

// Refuses what the writer would read out of bounds: short matrices, F
// entries naming no vertex and child numbers naming no node; and nodes
// that place themselves, directly or through others.
void checknodes (const std::vector<nodeout> &nodes, const std::string &caller);

// The model part's text; nodes are consistent (checknodes).
std::string modeltext (const std::vector<nodeout> &nodes);

// The whole package as ZIP bytes.
std::string package3mfbytes (const std::vector<nodeout> &nodes, const std::string &caller);

// One node as "read3mftree" gives it, every matrix row by row. An assembly
// has no vertices, triangles or colours and components rows of the child's
// node number (from 1) and the transform in file order, the origin last.
struct nodein
{
  std::string name;
  bool assembly = false;
  std::vector<double> vertices, triangles, colours, components;
};

// Children before parents, the root last.
std::vector<nodein> read3mftreebytes (const std::string &bytes, const std::string &rootname,
                                      const std::string &caller);
std::vector<nodein> read3mftree (const std::string &path, const std::string &rootname,
                                 const std::string &caller);

}

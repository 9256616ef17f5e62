// The solids of a shape and what is left beside them (free shells, faces,
// wires, edges and vertices), counted and put into words.
#pragma once

#include <functional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "reporting.h"

namespace solid {

struct strays
{
  int surfaces = 0;  // free shells not made into solids, free faces
  int curves = 0;    // free wires, free edges
  int points = 0;    // free vertices
};

// The solids of the shape gathered into one shape (null when there are
// none), with closed free shells made into solids when close is set; the
// leftovers are added to counts.
TopoDS_Shape keepsolids (const TopoDS_Shape &shape, bool close, strays &counts);

// "1 surface, 2 curves and 3 points"; empty when there is nothing.
std::string describe (const strays &counts);

// Throws the failure for a file that gave no solid.
[[noreturn]] void nosolid (const strays &counts, const std::string &file,
                           const std::string &caller);

// Passes the warning about dropped leftovers to warn, if there are any.
void leftout (const strays &counts, const std::string &file, const std::string &caller,
              const warnsink &warn);

}

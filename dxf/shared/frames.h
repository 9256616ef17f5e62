// Coordinate frames and the hatch patterns known by name: shared by the
// writer and the reader so that a written file reads back the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "types.h"

namespace dxf {

// The object coordinate system of a normal by DXF's arbitrary axis rule.
Frame ocsframe (V3 normal);

// p given in the frame, in world coordinates.
V3 toworld (const Frame &f, V3 p);

// World point q in the frame's coordinates.
V3 tolocal (const Frame &f, V3 q);

struct Pattern
{
  std::string name;
  std::vector<double> angles;  // degrees, one per line family
  double spacing;              // between two lines of a family at scale 1
};

// The row of the pattern table named so (case aside), or nullptr.
const Pattern *findpattern (std::string_view name);

}

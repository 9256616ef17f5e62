// Assembly trees in STEP files: a list of nodes, children before parents
// and the root last, each a part (solids with colours and names) or an
// assembly (placed components referring to earlier nodes).
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include <gp_Trsf.hxx>

#include "reporting.h"
#include "step.h"

namespace solid {

// Child number (1-based), then origin, x axis, y axis, z axis.
using comprow = std::array<double, 13>;

struct treenode
{
  std::string name;
  bool assembly = false;
  solidset part;                       // parts only
  std::vector<comprow> table;          // assemblies only
  std::vector<std::string> compnames;  // one per table row
};

// Origin and the images of the unit axes (columns 2-13 of a component row)
// of a rigid placement; a mirroring one is refused under the caller's name.
// A scale other than 1 is lost: the axes stay unit vectors.
std::array<double, 12> placementrow (const gp_Trsf &t, const std::string &caller);

// The placement a component row describes, from its origin, x and z
// columns (the y columns are not read). Zero, NaN or Inf axes throw.
gp_Trsf rowplacement (const comprow &row);

// name + "_2", "_3", ... until one is new; that one is added to taken.
std::string uniquename (std::set<std::string> &taken, const std::string &name);

std::vector<treenode> readassembly (const std::string &file, const std::string &name,
                                    const std::string &caller, const warnsink &warn);

// The nodes must be checked: child numbers refer to earlier nodes, one
// component name per row.
void writeassembly (const std::vector<treenode> &nodes, const std::string &file,
                    const std::string &caller);

}

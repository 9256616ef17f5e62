// The full round: a planar face between two others replaced by one circular
// arc tangent to all three.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "combine.h"

namespace solid {

// Each row names three planar faces of shape by number: a side, the middle
// face, the other side. The round's axis runs along the middle face, its
// radius is the one tangent to all three planes, and it spans the middle
// face's extent along the axis. Refuses, naming the row, a face named twice,
// a face that is not planar, planes no round touches and a round that
// reaches past its faces; parallel faces 1 and 2 fail in Open CASCADE's
// words.
outcome fullround (const TopoDS_Shape &shape, const std::vector<std::array<double, 3>> &rows,
                   const std::string &caller);

}

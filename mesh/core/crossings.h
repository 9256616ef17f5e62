// Which segments of a planar polyline cross or touch each other.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "fitpiece.h"

namespace mesh {

// Segment i runs from point i to point i + 1 (on a closed chain the last
// one back to point 0). The result: pairs of 0-based segment numbers, lower
// first, ascending. Neighbouring segments are never paired; a segment with
// an end that is not finite crosses nothing.
std::vector<std::pair<std::size_t, std::size_t>> crossings (const std::vector<pt> &points,
                                                            bool closed);

}

// Which segments of a planar polyline cross or touch each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fitpiece.h"

namespace mesh {

// Segment i runs from point i to point i + 1 (on a closed chain the last
// one back to point 0). The result: pairs of 0-based segment numbers, lower
// first, ascending. Neighbouring segments are never paired; a segment with
// an end that is not finite crosses nothing. A chain that runs back and
// forth can pair nearly every segment with every other: an answer larger
// than the memory holds (two copies of it, here and the caller's; memory =
// 0 asks for what the process may still take) is refused under the caller's
// name as soon as the count passes it. poll, when set, is called now and
// then and may throw to stop the search.
std::vector<std::pair<std::size_t, std::size_t>>
crossings (const std::vector<pt> &points, bool closed, const std::string &caller,
           std::uint64_t memory = 0, const std::function<void ()> &poll = {});

}

// Which blocks of a file a drawing is built from, and in what order: a
// block after every block it inserts, blocks caught in a cycle last.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "loader.h"
#include "records.h"

namespace dxf {

// The upper-cased, trimmed names of the INSERT records' blocks, in order,
// duplicates kept; VERTEX children are not looked at.
std::vector<std::string> insertnames (const Recs &records);

// The blocks worth building, as indices in file order: every referenced
// block, and the unreferenced ones that are neither anonymous ("*...") nor
// the R12 layouts; never a block without a name.
std::vector<std::size_t> chosenblocks (const Reader &r);

// The chosen blocks (indices into r.blocks) in build order. A block's round
// is one more than the largest round of the defined blocks it inserts;
// blocks go by round, then by file order, and those that a cycle holds back
// come last in file order. Linear in the blocks and their inserts.
std::vector<std::size_t> buildorder (const Reader &r, const std::vector<std::size_t> &chosen);

}

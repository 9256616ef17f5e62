// The package's numbers turned into the integers a DXF file stores: colour
// numbers, lineweight codes and the numbers of dimension blocks. Any double
// is taken, NaN and the infinities included, without undefined conversions.
#pragma once

#include <string_view>

namespace dxf {

// An ACI colour number: x truncated toward zero; NaN, the infinities and
// values past the 32-bit range give 256 (by layer).
int colourcode (double x);

// A lineweight in millimetres: the standard DXF lineweight code nearest to
// it in hundredths (a tie goes to the thinner); below the table 0, above
// it 211, NaN -1 (by layer).
int lwcode (double mm);

// N of a dimension block name "*D" followed by one to seven digits, in any
// case; -1 for any other name.
int dimblocknumber (std::string_view name);

}

// A pass over the text of a STEP file before Open CASCADE parses it, for
// the damage that makes Open CASCADE's reader crash or hang rather than
// fail: it recurses without end through instances that refer to themselves,
// heals shapes for ever around a coordinate that overflowed to infinity, and
// resolves references in uninitialised memory once a syntax error dropped a
// record and an instance name comes twice.
#pragma once

#include <cstddef>
#include <string_view>

namespace solid {

struct stepscan
{
  // An instance reaches itself through its references, a number overflows
  // a double, an instance name is defined twice, a statement's parentheses
  // do not balance, or a string or comment runs to the end.
  bool damaged = false;
  // The longest string token in bytes, quotes included and line breaks
  // not, as unwrapstrings leaves it.
  std::size_t longest = 0;
};

stepscan scanstep (std::string_view text);

// Drops the line breaks inside strings, which are no part of them: Open
// CASCADE wraps long strings when it writes them and keeps the breaks in a
// string that holds UTF-8 when it reads them.
void unwrapstrings (std::string &text);

// Open CASCADE's scanner refuses a file with a longer token: its buffer of
// 16 KiB cannot grow.
constexpr std::size_t longeststeptoken = 16382;

}

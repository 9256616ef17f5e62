// A pass over the text of a STEP file before Open CASCADE parses it, for
// the damage that makes Open CASCADE's reader crash or hang rather than
// fail: it recurses without end through instances that refer to themselves,
// recurses past the stack's end along a chain of references or assembly
// levels, heals shapes for ever around a coordinate too large to square or a
// NAN, and resolves references in uninitialised memory once a syntax error
// dropped a record and an instance name comes twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace solid {

struct stepscan
{
  // An instance reaches itself through its references or its assembly's
  // components, a path of them is longer than deepeststep, an instance
  // number is beyond what Open CASCADE reads as written, a number is
  // beyond largeststepnumber, a keyword stands where a value does, an
  // instance name is defined twice, a statement's parentheses do not
  // balance, or a string or comment runs to the end.
  bool damaged = false;
  // The longest string token in bytes, quotes included and line breaks
  // not, as unwrapstrings leaves it.
  std::size_t longest = 0;
};

stepscan scanstep (std::string_view text);

// Drops the line breaks inside strings, which are no part of them: Open
// CASCADE wraps long strings when it writes them, also between the two
// quotes of a doubled one, and keeps the breaks in a string that holds UTF-8
// when it reads them. A doubled quote that only blanks or double quotes
// part from a comma or a closing parenthesis becomes \X\27, which Open
// CASCADE's scanner does not take for the string's end.
void unwrapstrings (std::string &text);

// Open CASCADE's scanner refuses a file with a longer token: its buffer of
// 16 KiB cannot grow.
constexpr std::size_t longeststeptoken = 16382;

// The most instances on one path of references, counting an assembly's
// next level as one more. Open CASCADE's transfer recurses along such paths
// with up to about 1.9 KB of stack a level (assembly levels; trimmed curves
// take 0.5 KB, oriented edges 48 bytes), so 1000 stay under 2 MB of the
// main thread's 8 MB; sound files have paths of 15 to 30 plus their
// assembly depth.
constexpr std::size_t deepeststep = 1000;

// Open CASCADE takes 2e100 for infinity and squares coordinates, which
// overflows from about 1e154 and then makes shape healing loop for ever;
// up to 1e100 even a product of three coordinates stays finite.
constexpr double largeststepnumber = 1e100;

}

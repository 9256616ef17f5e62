// Per-solid colours and names as Octave values, shared by the STEP commands.
#pragma once

#include <string>
#include <vector>

#include <octave/oct.h>

#include "step.h"

// An Octave warning at once, so it comes before a later error.
void warnnow (const std::string &text);

// Colour rows; rows of under three columns are refused.
std::vector<solid::rgb> tocolours (const octave_value &value, const std::string &caller);
std::vector<std::string> tonames (const octave_value &value);

// n x 3 rows (NaN for none) or [] when no solid has a colour; n x 1 names
// ('' for none) or {} when no solid has a name.
octave_value fromcolours (const solid::solidset &s);
octave_value fromnames (const solid::solidset &s);

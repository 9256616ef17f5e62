// The regions result as Octave values: a 1xN cell of region structs, each
// with a loop cell of piece structs for its outline and a cell of loop cells
// for its holes.
#pragma once

#include <vector>

#include <octave/oct.h>

#include "regions.h"

octave_value topiece (const solid::piece &p);
Cell toloop (const solid::loop &l);
Cell toregions (const std::vector<solid::regionout> &regions);

// The regions result as Octave values: a 1xN cell of region structs, each
// with a loop cell of piece structs for its outline and a cell of loop cells
// for its holes.
#pragma once

#include <string>
#include <vector>

#include <octave/oct.h>

#include <TopoDS_Shape.hxx>

#include "entry.h"
#include "regions.h"

octave_value topiece (const solid::piece &p);
Cell toloop (const solid::loop &l);
Cell toregions (const std::vector<solid::regionout> &regions);

// What find gives for the shape in argument 2 moved into the frame in
// argument 3, as toregions makes it. The frame is read first; empty shape
// data gives no regions, without a call to find.
using regionfinder = std::vector<solid::regionout> (*) (const TopoDS_Shape &, const std::string &);
Cell framedregions (const arglist &a, const std::string &caller, regionfinder find);

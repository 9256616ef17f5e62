// The FILE argument of the reading commands, checked and loaded.
#pragma once

#include <string>

#include <octave/oct.h>

#include "loader.h"

// Loads FILE into r (with the reader's defaults) when it is a non-empty
// character row; the errors start with caller.
void readfile (dxf::Reader &r, const octave_value &file, const std::string &caller);

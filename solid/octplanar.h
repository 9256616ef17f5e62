// Planar input from Octave values: frame matrices, path structs with their
// spline structs, and region arguments.
#pragma once

#include <string>

#include <octave/oct.h>

#include "planar.h"

// The world-to-frame transformation of a 4x3 frame matrix (origin, x axis,
// y axis, normal); the y axis row is not read.
gp_Trsf intoframe (const Matrix &frame, const std::string &caller);

// The path struct as a record, and as a wire.
path topath (const octave_value &value, const std::string &caller);
TopoDS_Wire chain (const octave_value &value, const std::string &caller);

// A region argument: frame, outline and holes (in linear index order).
region toregion (const octave_value &value, const std::string &caller);

// Planar input from Octave values: frame matrices, path structs with their
// spline structs, and region arguments.
#pragma once

#include <string>

#include <octave/oct.h>

#include "planar.h"

// Refuses a frame matrix with fewer than four rows or three columns.
void checkframe (const Matrix &frame, const std::string &caller);

// Row r (0-based) of a matrix with at least three columns, as x, y, z.
gp_XYZ xyzrow (const Matrix &m, octave_idx_type r);

// The world-to-frame transformation of a 4x3 frame matrix (origin, x axis,
// y axis, normal); the y axis row is not read.
gp_Trsf intoframe (const Matrix &frame, const std::string &caller);

// The path struct as a record, and as a wire.
solid::path topath (const octave_value &value, const std::string &caller);
TopoDS_Wire chain (const octave_value &value, const std::string &caller);

// A region argument: frame, outline and holes (in linear index order).
solid::region toregion (const octave_value &value, const std::string &caller);

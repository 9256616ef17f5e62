// Shape data as Octave values: the uint8 row a solid.Shape holds.
#pragma once

#include <string>

#include <octave/oct.h>

#include <TopoDS_Shape.hxx>

// The shape data row, or the 0x0 uint8 array for a shape without faces.
octave_value todata (const TopoDS_Shape &shape);

// The shape held by a value; the null shape for any empty value. Raises
// the caller's errors for data that is not ours or was changed.
TopoDS_Shape toshape (const octave_value &value, const std::string &caller);

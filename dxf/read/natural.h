// One DXF entity record to the package's geometry objects. Refusals are
// dxf::Bad; Octave errors of the package's constructors pass through to the
// caller.
#pragma once

#include <vector>

#include <octave/oct.h>

#include "entities.h"
#include "records.h"

// useframe: whether the package frame in the record's extended data counts.
std::vector<octave_value> natural (const dxf::Rec &r, double scale, bool useframe);

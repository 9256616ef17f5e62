// The Octave side of the DXF reader: the FILE argument checked and loaded
// with Octave's warning, code-page conversion and interrupt hooks, and the
// small conversions of results to Octave values.
#pragma once

#include <string>
#include <vector>

#include <octave/oct.h>

#include "loader.h"
#include "skips.h"
#include "types.h"

// Loads FILE into r (with the reader's defaults) when it is a non-empty
// character row; the errors start with caller.
void readfile (dxf::Reader &r, const octave_value &file, const std::string &caller);

// Loads the file with warnings, native2unicode and Ctrl-C wired in; its
// messages start with caller.
void loadreader (dxf::Reader &r, const std::string &path, const std::string &caller);

Matrix ptsmat (const std::vector<dxf::V3> &points);
Cell cellof (const std::vector<octave_value> &values);
Cell textcell (const std::vector<std::string> &texts);

// The skip summary as its two Octave values.
Cell labelcell (const dxf::Skips &s);
RowVector countrow (const dxf::Skips &s);

// The Octave side of the DXF reader: a Reader loaded with Octave's warning,
// code-page conversion and interrupt hooks, calls into the package's code by
// name, and the small conversions of results to Octave values.
#pragma once

#include <string>
#include <vector>

#include <octave/oct.h>

#include "loader.h"
#include "skips.h"
#include "types.h"

// Loads the file with warnings, native2unicode and Ctrl-C wired in; its
// messages start with caller.
void loadreader (dxf::Reader &r, const std::string &path, const std::string &caller);

// name(args) with one result asked for; undefined when it returns none.
octave_value call (const std::string &name, const octave_value_list &args);

// A static method ("geom.Path.chain") through a str2func handle.
octave_value callstatic (const std::string &name, const octave_value_list &args);

// Clears the error an Octave function left behind once it has been caught.
void recover ();

Matrix rowmat (dxf::V3 v);
Matrix ptsmat (const std::vector<dxf::V3> &points);
Cell cellof (const std::vector<octave_value> &values);
Cell textcell (const std::vector<std::string> &texts);

// The skip summary as its two Octave values.
Cell labelcell (const dxf::Skips &s);
RowVector countrow (const dxf::Skips &s);

// The Octave layer of __mesh__: one function per command word, converting the
// call's Octave values for the core and the core's results back.
#pragma once

#include <string>

#include <octave/oct.h>

#include "entry.h"
#include "matview.h"

// A view of an Octave matrix, read in place.
mesh::matview view (const Matrix &a);

namespace cmd {

octave_value_list read (const arglist &, const std::string &);
octave_value_list write (const arglist &, const std::string &);
octave_value_list fit (const arglist &, const std::string &);
octave_value_list write3mf (const arglist &, const std::string &);
octave_value_list read3mftree (const arglist &, const std::string &);
octave_value_list alive (const arglist &, const std::string &);

}

// The Octave layer of __mesh__: one function per command word, converting the
// call's Octave values for the core and the core's results back.
#pragma once

#include <string>

#include <octave/oct.h>

#include "entry.h"

namespace cmd {

octave_value_list read (const arglist &, const std::string &);
octave_value_list write (const arglist &, const std::string &);
octave_value_list fit (const arglist &, const std::string &);
octave_value_list alive (const arglist &, const std::string &);

}

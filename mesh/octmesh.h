// The Octave layer of __mesh__: one function per command word, converting the
// call's Octave values for the core and the core's results back.
#pragma once

#include <string>

#include <octave/oct.h>

using command = octave_value_list (*) (const octave_value_list &args, const std::string &caller);

namespace cmd {

octave_value_list read (const octave_value_list &, const std::string &);
octave_value_list write (const octave_value_list &, const std::string &);
octave_value_list fit (const octave_value_list &, const std::string &);
octave_value_list alive (const octave_value_list &, const std::string &);

}

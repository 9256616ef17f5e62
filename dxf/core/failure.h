// The one exception of the DXF core and the caller name its messages start
// with. The Octave layer turns a failure into error ("%s", what ()).
#pragma once

#include <string>
#include <string_view>

#include "reporting.h"

namespace dxf {

// The name of the Octave function the current command runs for. Emptied by
// the entry at every call, set by each command from its last argument.
extern std::string g_caller;

using ::failure;

// g_caller, a colon, a blank and the sentence.
std::string said (std::string_view sentence);

// A file name as a message shows it: a NUL byte would end the text early.
std::string shown (std::string_view path);

}

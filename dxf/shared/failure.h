// The one exception of the DXF core. Every message starts with the name of
// the Octave function the command runs for, handed down by the caller of
// the core; the Octave layer turns a failure into error ("%s", what ()).
#pragma once

#include <string>
#include <string_view>

#include "reporting.h"

namespace dxf {

using ::failure;

// The caller name, a colon, a blank and the sentence.
std::string said (std::string_view caller, std::string_view sentence);

// Throws the failure said (caller, sentence).
[[noreturn]] void fail (std::string_view caller, std::string_view sentence);

}

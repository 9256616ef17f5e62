// How the mesh core words its failures; the exception type, the warning
// sink and says are every core's own.
#pragma once

#include <string>

#include "reporting.h"

namespace mesh {

using ::says;

[[noreturn]] void fail (const std::string &text);

}

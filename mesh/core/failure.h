// How the mesh core words its failures; the exception type and the warning
// sink are every core's own.
#pragma once

#include <string>

#include "reporting.h"

namespace mesh {

// printf into a string; fmt is always one of our own literal formats, the
// caller name and any foreign text go in as %s arguments.
std::string says (const char *fmt, ...) __attribute__ ((format (printf, 1, 2)));

[[noreturn]] void fail (const std::string &text);

}

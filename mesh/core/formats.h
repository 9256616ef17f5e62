// The format words of "read" and "write": which reader or writer runs.
#pragma once

#include <string>

#include "failure.h"
#include "matview.h"
#include "meshread.h"

namespace mesh {

// The soup of FILE in the format FMT names.
meshread readmesh (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &warn);

// The bytes of a file in the format FMT names; binary matters to PLY only.
std::string writemesh (const std::string &fmt, const meshout &m, bool binary,
                       const std::string &caller);

}

// The format words of "read" and "write": which reader or writer runs.
#pragma once

#include <string>
#include <vector>

#include "failure.h"
#include "matview.h"
#include "meshread.h"
#include "writing.h"

namespace mesh {

// The soup of FILE in the format FMT names.
meshread readmesh (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &warn);

// The files that writing FILE in the format FMT names makes, to be written
// in order; binary matters to PLY only. Nothing is written here.
std::vector<outfile> writemesh (const std::string &fmt, const std::string &path, const meshout &m,
                                bool binary, const std::string &caller);

}

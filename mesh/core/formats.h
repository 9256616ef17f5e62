// The format words of "read" and "write": which reader or writer runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reporting.h"
#include "meshout.h"
#include "meshread.h"
#include "weld.h"
#include "writing.h"

namespace mesh {

// "read": FILE in the format FMT names, welded within the tolerance tol
// gives, which is asked for only once the file has been read. Any word but
// obj, ply and 3mf reads STL.
welded readwelded (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &warn, const std::function<double ()> &tol);

// The files that writing FILE in the format FMT names makes, to be written
// in order; binary matters to PLY only. Nothing is written here.
std::vector<outfile> writemesh (const std::string &fmt, const std::string &path, const meshout &m,
                                bool binary, const std::string &caller);

}

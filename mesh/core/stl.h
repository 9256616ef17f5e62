// STL: binary and ASCII read, binary written.
#pragma once

#include <string>
#include <string_view>

#include "bigvec.h"
#include "matview.h"
#include "meshread.h"

namespace mesh {

// The soup of an STL file's bytes. The form is chosen from the length, the
// triangle count and the solid ... endsolid test.
meshread parsestl (std::string_view bytes, const std::string &caller);

meshread readstl (const std::string &path, const std::string &caller);

// Binary STL of V (n x 3) and F (m x 3, 1-based vertex numbers).
std::string writestl (const matview &v, const matview &f, const std::string &caller);

}

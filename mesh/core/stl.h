// STL: binary and ASCII read, binary written.
#pragma once

#include <string>
#include <string_view>

#include "bigvec.h"
#include "meshout.h"
#include "meshread.h"
#include "weld.h"

namespace mesh {

// The soup of an STL file's bytes. The form is chosen from the length, the
// triangle count and the solid ... endsolid test.
meshread parsestl (std::string_view bytes, const std::string &caller);

meshread readstl (const std::string &path, const std::string &caller);

// The bytes of an STL file, and what weld would make of parsestl's soup of
// them: a binary file is welded straight from its float32 triangles and the
// bytes are released before the result is returned.
std::string loadstl (const std::string &path, const std::string &caller);
welded weldstl (std::string &&bytes, double tol, const std::string &caller);

// Binary STL of V (n x 3) and F (m x 3, 1-based vertex numbers).
std::string writestl (const matview &v, const matview &f, const std::string &caller);

}

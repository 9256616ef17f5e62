#include "formats.h"

#include "stl.h"

namespace mesh {

namespace {

[[noreturn]] void notbuilt (const std::string &caller, const char *what)
{
  fail (says ("%s: %s files are not supported yet.", caller.c_str (), what));
}

}

meshread readmesh (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &)
{
  // STL is the default: any word but these three.
  if (fmt == "obj")
    notbuilt (caller, "OBJ");
  if (fmt == "ply")
    notbuilt (caller, "PLY");
  if (fmt == "3mf")
    notbuilt (caller, "3MF");
  return readstl (path, caller);
}

std::string writemesh (const std::string &fmt, const meshout &m, bool,
                       const std::string &caller)
{
  if (fmt == "stl")
    return writestl (m.v, m.f, caller);
  if (fmt == "obj")
    notbuilt (caller, "OBJ");
  notbuilt (caller, "PLY");
}

}

#include "formats.h"

#include "model3mf.h"
#include "obj.h"
#include "ply.h"
#include "stl.h"

namespace mesh {

namespace {

meshread stlreader (const std::string &path, const std::string &caller, const warnsink &)
{
  return readstl (path, caller);
}

meshread threemfreader (const std::string &path, const std::string &caller, const warnsink &)
{
  return read3mf (path, caller);
}

// The words "read" knows; any other word reads STL.
const struct
{
  const char *word;
  meshread (*read) (const std::string &, const std::string &, const warnsink &);
} readers[] = {
  {"obj", readobj},
  {"ply", readply},
  {"3mf", threemfreader},
};

}

meshread readmesh (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &warn)
{
  for (const auto &r : readers)
    if (fmt == r.word)
      return r.read (path, caller, warn);
  return stlreader (path, caller, warn);
}

std::vector<outfile> writemesh (const std::string &fmt, const std::string &path, const meshout &m,
                                bool binary, const std::string &caller)
{
  if (fmt == "obj")
    return writeobj (path, m, caller);
  // Moved in: a braced list would copy the whole file once more.
  std::vector<outfile> files (1);
  files[0].path = path;
  // Any word but stl and obj writes PLY.
  files[0].bytes = fmt == "stl" ? writestl (m.v, m.f, caller) : writeply (m, binary, caller);
  return files;
}

}

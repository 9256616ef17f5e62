#include "formats.h"

#include "files.h"
#include "model3mf.h"
#include "obj.h"
#include "ply.h"
#include "stl.h"
#include "weld.h"

namespace mesh {

welded readwelded (const std::string &fmt, const std::string &path, const std::string &caller,
                   const warnsink &warn, const std::function<double ()> &tol)
{
  if (fmt == "obj" || fmt == "ply")
    {
      // Welded from the file's own vertices: no soup of doubles beside them.
      facelist f =
        fmt == "obj" ? readobjfaces (path, caller, warn) : readplyfaces (path, caller, warn);
      splitfaces (f, caller);
      return weldindexed (f.vertices, f.vertexcolours, f.indices, f.facecolours, tol ());
    }
  if (fmt == "3mf")
    return weld3mf (slurp (path, caller, "3MF"), caller, tol);
  // Welded from the file's bytes: no soup of doubles beside them.
  std::string bytes = loadstl (path, caller);
  return weldstl (std::move (bytes), tol (), caller);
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

// STL bytes as "read" takes them: parsed, then welded; and welded straight
// from the bytes, which must give the same mesh.
#include "fuzzing.h"
#include "stl.h"
#include "weld.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  static const double tols[] = {0, 1e-6, 0.01, 1};
  const double tol = tols[in.byte () % 4];
  const std::string file (in.rest ());
  mesh::welded a, b;
  bool parsed = false, direct = false;
  refused ([&] {
    a = mesh::weld (mesh::parsestl (file, caller), tol);
    parsed = true;
  });
  refused ([&] {
    b = mesh::weldstl (std::string (file), tol, caller);
    direct = true;
  });
  claim (parsed == direct);
  if (parsed)
    claim (a.triangles.size () == b.triangles.size () && a.vertices.size () == b.vertices.size ());
  return 0;
}

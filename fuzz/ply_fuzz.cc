// PLY bytes both ways: as "read" takes them (the file's own faces split and
// welded in place) and as a soup that is then welded.
#include "facemesh.h"
#include "fuzzing.h"
#include "ply.h"
#include "weld.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string_view file (reinterpret_cast<const char *> (data), size);
  refused ([&] {
    mesh::facelist f = mesh::plyfaces (file, caller, ignore);
    mesh::splitfaces (f, caller);
    mesh::weldindexed (f.vertices, f.vertexcolours, f.indices, f.facecolours, 0);
  });
  refused ([&] { mesh::weld (mesh::parseply (file, caller, ignore), 0); });
  return 0;
}

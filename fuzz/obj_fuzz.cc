// OBJ bytes up to the first NUL, and the bytes after it as every material
// library the file names; read both as "read" does (the file's own faces
// split and welded in place) and as a soup that is then welded.
#include "facemesh.h"
#include "fuzzing.h"
#include "obj.h"
#include "weld.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const halves in = splitnul (data, size);
  const std::string_view obj = in.before;
  const std::string mtl (in.after);
  const mesh::mtlopener open = [&] (const std::string &, mesh::materials &map) {
    mesh::parsemtl (mtl, caller, map);
    return true;
  };
  refused ([&] {
    mesh::facelist f = mesh::objfaces (obj, "/nowhere/m.obj", caller, ignore, open);
    mesh::splitfaces (f, caller);
    mesh::weldindexed (f.vertices, f.vertexcolours, f.indices, f.facecolours, 0);
  });
  refused ([&] {
    const mesh::meshread soup = mesh::parseobj (obj, "/nowhere/m.obj", caller, ignore, open);
    mesh::weld (soup, 0);
  });
  return 0;
}

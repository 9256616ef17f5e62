// OBJ bytes up to the first NUL, and the bytes after it as every material
// library the file names.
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
    const mesh::meshread soup = mesh::parseobj (obj, "/nowhere/m.obj", caller, ignore, open);
    mesh::weld (soup, 0);
  });
  return 0;
}

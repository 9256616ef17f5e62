// OBJ bytes up to the first NUL, and the bytes after it as every material
// library the file names.
#include "fuzzing.h"
#include "obj.h"
#include "weld.h"

using namespace fuzzing;

namespace {

void ignore (const std::string &) { }

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string_view all (reinterpret_cast<const char *> (data), size);
  const std::size_t cut = all.find ('\0');
  const std::string_view obj = all.substr (0, cut);
  const std::string mtl (cut == all.npos ? std::string_view () : all.substr (cut + 1));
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

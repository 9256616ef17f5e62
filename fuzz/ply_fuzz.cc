// PLY bytes as "read" takes them: parsed, then welded.
#include "fuzzing.h"
#include "ply.h"
#include "weld.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string_view file (reinterpret_cast<const char *> (data), size);
  refused ([&] { mesh::weld (mesh::parseply (file, caller, ignore), 0); });
  return 0;
}

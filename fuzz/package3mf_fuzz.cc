// 3MF files as "read" takes them: the package, its models and the build
// flattened, then welded.
#include "fuzzing.h"
#include "model3mf.h"
#include "weld.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string file (reinterpret_cast<const char *> (data), size);
  refused ([&] { mesh::weld (mesh::read3mfbytes (file, caller), 0); });
  return 0;
}

// The ZIP container of 3MF packages: every refusal goes through bad.
#include <stdexcept>

#include "fuzzing.h"
#include "zip.h"

using namespace fuzzing;

namespace {

struct refusal
{ };

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  try
    {
      const mesh::parts p =
        mesh::readzip (reinterpret_cast<const char *> (data), size, [] { throw refusal {}; });
      std::size_t total = 0;
      for (const auto &[name, bytes] : p)
        total += bytes.size ();
      (void)total;
    }
  catch (const refusal &)
    { }
  return 0;
}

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
      mesh::readzip (reinterpret_cast<const char *> (data), size, [] { throw refusal {}; });
    }
  catch (const refusal &)
    { }
  return 0;
}

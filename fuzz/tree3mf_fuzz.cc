// 3MF packages as "read3mftree" takes them: the package, its model and the
// walk of its components to the root.
#include "fuzzing.h"
#include "tree3mf.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string file (reinterpret_cast<const char *> (data), size);
  refused ([&] {
    for (const mesh::nodein &d : mesh::read3mftreebytes (file, "root", caller))
      {
        // The Octave layer cuts these into rows of 3 and 13.
        claim (d.vertices.size () % 3 == 0 && d.triangles.size () % 3 == 0);
        claim (d.colours.size () % 3 == 0 && d.components.size () % 13 == 0);
      }
  });
  return 0;
}

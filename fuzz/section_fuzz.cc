// "section" over a mesh decoded from the bytes: up to 64 vertices and 128
// triangles, every corner a row of V as the Octave layer has checked.
#include "decoded.h"
#include "meshsection.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const std::size_t n = in.byte () % 65;
  const std::size_t m = n > 0 ? in.byte () % 129 : 0;
  const double gap = number (in);
  std::vector<double> v (3 * n);
  for (double &x : v)
    x = number (in);
  std::vector<std::size_t> tri (3 * m);
  for (std::size_t &c : tri)
    c = in.byte () % n;
  const mesh::sectioned cut = mesh::section ({v.data (), n, 3}, tri, gap);
  // A chain holds at least one edge and a triangle gives at most three.
  claim (cut.regions.size () + cut.open.size () <= 3 * m);
  return 0;
}

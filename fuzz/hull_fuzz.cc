// "hull" over points and arc rows decoded from the bytes: up to 128 points
// and 16 rows of centre, radius, start and end.
#include "decoded.h"
#include "hull.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const std::size_t np = in.byte () % 129;
  const std::size_t na = in.byte () % 17;
  std::vector<mesh::pt> points (np);
  for (mesh::pt &p : points)
    p = {number (in), number (in)};
  std::vector<mesh::prim> arcs;
  for (std::size_t i = 0; i < na; i++)
    {
      const double x = number (in), y = number (in), r = number (in);
      const double a0 = number (in), a1 = number (in);
      arcs.push_back (mesh::arcrow (x, y, r, a0, a1));
    }
  for (const mesh::piece &p : mesh::hull (points, arcs))
    claim (p.points.size () == (p.type == mesh::piece::arc ? 3u : 2u));
  return 0;
}

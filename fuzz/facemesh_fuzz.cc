// Polygon faces to triangles, with vertices, corner indices (in range or
// not, as files give them), face sizes and colours from the bytes.
#include "facemesh.h"
#include "fuzzing.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const unsigned flags = in.byte ();
  const std::size_t nv = in.byte ();
  mesh::bigvec<double> vertices, vertexcolours, facecolours;
  for (std::size_t i = 0; i < 3 * nv; i++)
    // Small integers make collinear and repeated corners likely; raw
    // doubles bring the non-finite ones.
    vertices.push_back (flags & 4 ? in.raw<double> () : double (std::int8_t (in.byte ())));
  if (flags & 1)
    vertexcolours.assign (3 * nv, 0.5);
  mesh::bigvec<std::int64_t> indices, starts {0};
  while (in.n > 0)
    {
      const std::size_t m = in.byte () % 16;
      for (std::size_t k = 0; k < m; k++)
        indices.push_back (flags & 8 ? in.raw<std::int64_t> () : std::int8_t (in.byte ()) % 64);
      starts.push_back (std::int64_t (indices.size ()));
    }
  if (flags & 2)
    facecolours.assign (3 * (starts.size () - 1), 0.25);
  refused ([&] {
    const mesh::meshread soup =
      mesh::facemesh (vertices, vertexcolours, indices, starts, facecolours, caller);
    claim (soup.corners.size () % 9 == 0);
    for (const std::int64_t s : soup.source)
      claim (s >= 0 && std::uint64_t (s) < nv);
  });
  return 0;
}

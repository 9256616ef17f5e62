// Outline fitting over a chain from the bytes, with the parameters in the
// ranges the package's Octave code passes; every piece must be finite.
#include <cmath>

#include "fitoutline.h"
#include "fuzzing.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const unsigned flags = in.byte ();
  const bool closed = flags & 1;
  const mesh::fitmode mode = mesh::tofitmode (1 + (flags >> 1) % 3);
  const double tol = std::ldexp (1.0, -int (in.byte () % 24));
  const double angle = (1 + in.byte () % 179) * M_PI / 180;
  const double length = std::ldexp (1.0, int (in.byte () % 16) - 8);
  std::vector<mesh::pt> points;
  while (in.n > 0)
    if (flags & 8)
      points.push_back ({in.raw<double> (), in.raw<double> ()});
    else
      points.push_back ({in.raw<std::int16_t> () / 16.0, in.raw<std::int16_t> () / 16.0});
  refused ([&] { mesh::needfinite (points, caller); });
  for (const mesh::pt &p : points)
    if (! std::isfinite (p.x) || ! std::isfinite (p.y))
      return 0;
  for (const mesh::piece &p :
       mesh::fitpolygon (std::move (points), closed, mode, tol, angle, length))
    for (const mesh::pt &q : p.points)
      claim (std::isfinite (q.x) && std::isfinite (q.y));
  return 0;
}

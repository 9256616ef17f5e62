// "crossings" over a polyline decoded from the bytes, up to 512 points.
#include "crossings.h"
#include "decoded.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const bool closed = in.byte () & 1;
  std::vector<mesh::pt> points;
  while (in.n > 0 && points.size () < 512)
    points.push_back ({number (in), number (in)});
  // Four points make four segments when closed, three when open; the test for fewer than two keeps
  // the unsigned subtraction from wrapping.
  const std::size_t segments = points.size () < 2 ? 0 : points.size () - (closed ? 0 : 1);
  const auto pairs = mesh::crossings (points, closed, "crossings");
  for (std::size_t k = 0; k < pairs.size (); k++)
    {
      // Neighbouring segments share a point and must not be reported.
      claim (pairs[k].first + 1 < pairs[k].second && pairs[k].second < segments);
      // When closed, the first and last segments are neighbours too.
      claim (! closed || pairs[k].first > 0 || pairs[k].second + 1 < segments);
      // Strictly ascending order also rules out duplicates.
      claim (k == 0 || pairs[k - 1] < pairs[k]);
    }
  return 0;
}

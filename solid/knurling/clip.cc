// Cutting polygons of the unrolled plane by straight lines. Every cell of
// the layout is a base rectangle cut down this way, so the zero band and the
// dropping of near points decide which vertices neighbouring cells share;
// both tolerances are fixed here and nowhere else.
#include <cmath>

#include "layout.h"

namespace knurling {

polygon clip (const polygon &poly, double a, double b, double c)
{
  polygon out;
  const size_t n = poly.size ();
  if (n == 0)
    return out;
  // A vertex this close to the line counts as on it, so that it starts no
  // crossing point a hair away from itself.
  const double eps = 1e-12 * std::max (std::hypot (a, b), 1.0);
  std::vector<double> d (n);
  for (size_t i = 0; i < n; i++)
    {
      d[i] = a * poly[i].first + b * poly[i].second + c;
      if (std::fabs (d[i]) < eps)
        d[i] = 0;
    }
  polygon kept;
  for (size_t i = 0; i < n; i++)
    {
      const size_t j = (i + 1) % n;
      if (d[i] >= 0)
        kept.push_back (poly[i]);
      if (d[i] * d[j] < 0)
        {
          const double f = d[i] / (d[i] - d[j]);
          kept.push_back ({poly[i].first + f * (poly[j].first - poly[i].first),
                           poly[i].second + f * (poly[j].second - poly[i].second)});
        }
    }
  // Each point is judged against its successor in the clipped polygon, all
  // at once, so a lone point (its own successor) vanishes.
  const size_t m = kept.size ();
  for (size_t i = 0; i < m; i++)
    {
      const auto &p = kept[i], &q = kept[(i + 1) % m];
      if (std::hypot (q.first - p.first, q.second - p.second) > 1e-10)
        out.push_back (p);
    }
  return out;
}

polygon strip (const polygon &poly, const grooveset &set, double R, double start, double stop)
{
  if (set.pitch == 0)
    return poly;
  return clip (clip (poly, R * set.cosine, -set.sine, -start), -R * set.cosine, set.sine, stop);
}

}

/*
 * Takes a segment column by column and narrows its y extent to each, so a long diagonal yields
 * cells along its path, not its whole bounding box, in ascending key order, which the binary
 * search in crossings.cc needs.
 */
#include "cellgrid.h"

#include <algorithm>
#include <cmath>

namespace mesh {

void cellgrid::cells (pt a, pt b, std::vector<std::uint64_t> &out) const
{
  auto clamp = [] (double c, double last) {
    return std::uint64_t (std::min (std::max (std::floor (c), 0.0), last));
  };
  const double ax = (a.x - corner.x) / side, ay = (a.y - corner.y) / side;
  const double bx = (b.x - corner.x) / side, by = (b.y - corner.y) / side;
  const double xlo = std::min (ax, bx), xhi = std::max (ax, bx);
  const double ylo = std::min (ay, by), yhi = std::max (ay, by);
  const std::uint64_t c0 = clamp (xlo - eps, lastx), c1 = clamp (xhi + eps, lastx);
  for (std::uint64_t cx = c0; cx <= c1; cx++)
    {
      // The segment's y extent over this column, widened by eps.
      double ya = ylo, yb = yhi;
      const double lo = std::max (xlo, double (cx) - eps);
      const double hi = std::min (xhi, double (cx) + 1 + eps);
      // A vertical segment has no slope and keeps its full y extent. From (0.5, 0.5) to (2.5, 2.5)
      // with side 1, column 1 spans y 1 to 2, which eps widens to rows 0 to 2.
      if (bx != ax && lo <= hi)
        {
          const double s = (by - ay) / (bx - ax);
          const double y0 = ay + (lo - ax) * s, y1 = ay + (hi - ax) * s;
          ya = std::max (ylo, std::min (y0, y1));
          yb = std::min (yhi, std::max (y0, y1));
        }
      const std::uint64_t r0 = clamp (ya - eps, lasty), r1 = clamp (yb + eps, lasty);
      for (std::uint64_t cy = r0; cy <= r1; cy++)
        out.push_back (cx << 32 | cy);
    }
}

}

#include "crossings.h"

#include <algorithm>
#include <cmath>

namespace mesh {

namespace {

bool cross (pt p0, pt p1, pt q0, pt q1)
{
  const pt r = p1 - p0, s = q1 - q0, e = q0 - p0;
  const double rs = mesh::cross (r, s), lr = norm (r);
  if (std::abs (rs) <= 1e-12 * lr * norm (s))
    {
      if (! (std::abs (mesh::cross (e, r)) <= 1e-12 * lr * (lr + norm (e))) || ! (lr > 0))
        return false;
      // |r|^2 as the dot product: the square of the rounded root can miss
      // an end that touches exactly.
      const double rr = dot (r, r), t0 = dot (e, r) / rr, t1 = t0 + dot (s, r) / rr;
      return std::max (t0, t1) >= 0 && std::min (t0, t1) <= 1;
    }
  const double t = mesh::cross (e, s) / rs, v = mesh::cross (e, r) / rs;
  return t >= 0 && t <= 1 && v >= 0 && v <= 1;
}

}

std::vector<std::pair<std::size_t, std::size_t>> crossings (const std::vector<pt> &points,
                                                            bool closed)
{
  const std::size_t n = points.size ();
  const std::size_t segs = n < 2 ? 0 : closed ? n : n - 1;
  // The widening comes from the finite coordinates only: one infinite value
  // would make every box overlap every other.
  double lo = INFINITY, hi = -INFINITY;
  for (const pt &p : points)
    for (const double c : {p.x, p.y})
      if (std::isfinite (c))
        {
          lo = std::min (lo, c);
          hi = std::max (hi, c);
        }
  const double w = lo <= hi ? 1e-11 * (hi - lo) : 0;

  struct box
  {
    double x0, x1, y0, y1;
    std::size_t seg;
  };
  std::vector<box> boxes;
  for (std::size_t i = 0; i < segs; i++)
    {
      const pt a = points[i], b = points[(i + 1) % n];
      if (finite (a) && finite (b))
        boxes.push_back ({std::min (a.x, b.x) - w, std::max (a.x, b.x) + w, std::min (a.y, b.y) - w,
                          std::max (a.y, b.y) + w, i});
    }
  std::sort (boxes.begin (), boxes.end (), [] (const box &a, const box &b) {
    return a.x0 != b.x0 ? a.x0 < b.x0 : a.seg < b.seg;
  });

  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t a = 0; a < boxes.size (); a++)
    for (std::size_t b = a + 1; b < boxes.size () && ! (boxes[b].x0 > boxes[a].x1); b++)
      {
        if (boxes[b].y0 > boxes[a].y1 || boxes[a].y0 > boxes[b].y1)
          continue;
        const std::size_t i = std::min (boxes[a].seg, boxes[b].seg);
        const std::size_t j = std::max (boxes[a].seg, boxes[b].seg);
        if (j - i < 2 || (closed && i == 0 && j == segs - 1))
          continue;
        if (cross (points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
          out.push_back ({i, j});
      }
  std::sort (out.begin (), out.end ());
  return out;
}

}

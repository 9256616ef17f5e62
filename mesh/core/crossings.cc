#include "crossings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <unistd.h>

#include "reporting.h"
#include "hugepages.h"

namespace mesh {

namespace {

// A segment's box, widened: what the sweep reads for every pair it meets.
struct box
{
  double x0, x1, y0, y1;
  std::size_t seg;
};

// A segment's ends and length, for the pairs whose boxes overlap.
struct segment
{
  pt p0, p1;
  double length;
};

// Whether segments a (the lower) and b meet. The parameters along each
// segment are compared as products, never divided out: a quotient that
// should be 0 or 1 can round past it, and segments that only touch at an
// end would be lost.
bool cross (const segment &a, const segment &b)
{
  const pt p0 = a.p0, r = a.p1 - a.p0, s = b.p1 - b.p0, e = b.p0 - p0;
  double rs = mesh::cross (r, s);
  const double lr = a.length;
  if (std::abs (rs) <= 1e-12 * lr * b.length)
    {
      // |e| is only needed when e x r is not already within lr's part.
      const double er = std::abs (mesh::cross (e, r)), near = 1e-12 * lr;
      if (! (er <= near * lr || er <= near * (lr + norm (e))) || ! (lr > 0))
        return false;
      // Each end of b measured from p0 along r, against |r|^2 taken as the
      // dot product: an end shared with p0 or p1 gives 0 or |r|^2 exactly.
      const double t0 = dot (e, r), t1 = dot (b.p1 - p0, r), rr = dot (r, r);
      return std::max (t0, t1) >= 0 && std::min (t0, t1) <= rr;
    }
  double t = mesh::cross (e, s), v = mesh::cross (e, r);
  if (rs < 0)
    {
      rs = -rs;
      t = -t;
      v = -v;
    }
  return t >= 0 && t <= rs && v >= 0 && v <= rs;
}

// Calls met (i, j) for every crossing pair, i < j, in sweep order.
template <class Met>
void sweep (const std::vector<box> &boxes, const std::vector<segment> &ends, bool closed, Met met)
{
  for (std::size_t a = 0; a < boxes.size (); a++)
    {
      const box &ba = boxes[a];
      for (std::size_t b = a + 1; b < boxes.size () && ! (boxes[b].x0 > ba.x1); b++)
        {
          const box &bb = boxes[b];
          if (bb.y0 > ba.y1 || ba.y0 > bb.y1)
            continue;
          const bool lower = ba.seg < bb.seg;
          const std::size_t i = lower ? ba.seg : bb.seg, j = lower ? bb.seg : ba.seg;
          if (j - i < 2 || (closed && i == 0 && j == ends.size () - 1))
            continue;
          if (cross (ends[i], ends[j]))
            met (i, j);
        }
    }
}

std::uint64_t physicalmemory ()
{
  const long pages = sysconf (_SC_PHYS_PAGES), size = sysconf (_SC_PAGESIZE);
  return pages > 0 && size > 0 ? std::uint64_t (pages) * std::uint64_t (size) : UINT64_MAX;
}

}

std::vector<std::pair<std::size_t, std::size_t>> crossings (const std::vector<pt> &points,
                                                            bool closed, const std::string &caller,
                                                            std::uint64_t memory)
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

  std::vector<box> boxes;
  std::vector<segment> ends (segs);
  for (std::size_t i = 0; i < segs; i++)
    {
      const pt a = points[i], b = points[(i + 1) % n];
      ends[i] = {a, b, norm (b - a)};
      if (finite (a) && finite (b))
        boxes.push_back ({std::min (a.x, b.x) - w, std::max (a.x, b.x) + w, std::min (a.y, b.y) - w,
                          std::max (a.y, b.y) + w, i});
    }
  std::sort (boxes.begin (), boxes.end (), [] (const box &a, const box &b) {
    return a.x0 != b.x0 ? a.x0 < b.x0 : a.seg < b.seg;
  });

  // Counted before the answer is made, so that one too large to hold is
  // refused before it is built, and a large one is made once at its size:
  // the first sweep keeps the pairs only while they are few, and a second
  // sweep places each pair in its row of the answer by the counts per lower
  // segment, so only the pairs of one lower segment are left to sort.
  using pair = std::pair<std::size_t, std::size_t>;
  const std::size_t few = std::size_t (1) << 20;
  std::vector<pair> out;
  // Most chains cross themselves less often than they have segments.
  out.reserve (std::min (few, segs));
  bool kept = true;
  std::vector<std::size_t> rows (segs + 1);
  sweep (boxes, ends, closed, [&] (std::size_t i, std::size_t j) {
    rows[i + 1]++;
    if (kept && out.size () < few)
      out.push_back ({i, j});
    else if (kept)
      {
        kept = false;
        std::vector<pair> ().swap (out);
      }
  });
  for (std::size_t i = 0; i < segs; i++)
    rows[i + 1] += rows[i];
  const std::uint64_t count = rows[segs];
  const std::uint64_t each = sizeof (pair) + 2 * sizeof (double);
  if (count > (memory ? memory : physicalmemory ()) / each)
    callerfails (caller, "P has %" PRIu64 " pairs of crossing segments, more than fit in memory.",
                 count);
  if (kept)
    {
      std::sort (out.begin (), out.end ());
      return out;
    }
  out.reserve (count);
  hugepages (out.data (), count * sizeof (pair));
  out.resize (count);
  sweep (boxes, ends, closed, [&out, &rows] (std::size_t i, std::size_t j) {
    out[rows[i]++] = {i, j};
  });
  // Each row has moved on to the start of the next.
  for (std::size_t i = 0; i < segs; i++)
    std::sort (out.begin () + std::ptrdiff_t (i ? rows[i - 1] : 0),
               out.begin () + std::ptrdiff_t (rows[i]));
  return out;
}

}

#include "crossings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "cellgrid.h"
#include "hugepages.h"
#include "reporting.h"

namespace mesh {

namespace {

// A vector of n elements whose memory is offered for huge pages before it
// is first touched: the arrays below run to tens of megabytes at 10^6
// points, and their 4 KiB page faults cost as much as the search.
template <class T>
void fresh (std::vector<T> &v, std::size_t n)
{
  v.reserve (n);
  hugepages (v.data (), n * sizeof (T));
  v.resize (n);
}

// A segment's ends and length: what a candidate pair reads.
struct segment
{
  pt p0, p1;
  double length;
};

// Whether segments a (the lower) and b meet. An end the two share is
// decided by comparing the points: the products below can round either
// way there. The parameters along each segment are compared as products,
// never divided out: a quotient that should be 0 or 1 can round past it,
// and segments that only touch at an end would be lost.
bool cross (const segment &a, const segment &b)
{
  const double lr = a.length;
  if (lr > 0 && (a.p0 == b.p0 || a.p0 == b.p1 || a.p1 == b.p0 || a.p1 == b.p1))
    return true;
  const pt p0 = a.p0, r = a.p1 - a.p0, s = b.p1 - b.p0, e = b.p0 - p0;
  double rs = mesh::cross (r, s);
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

// Whether the boxes of a and b, each widened by w on every side, overlap.
bool overlap (const segment &a, const segment &b, double w)
{
  auto apart = [w] (double a0, double a1, double b0, double b1) {
    return std::min (b0, b1) - w > std::max (a0, a1) + w;
  };
  return ! (apart (a.p0.x, a.p1.x, b.p0.x, b.p1.x) || apart (b.p0.x, b.p1.x, a.p0.x, a.p1.x)
            || apart (a.p0.y, a.p1.y, b.p0.y, b.p1.y) || apart (b.p0.y, b.p1.y, a.p0.y, a.p1.y));
}

// The candidates: the finite segments entered in the cells of a uniform
// grid they pass through (within the tests' tolerance), so a pair is looked
// at only where the two come close, and the work grows with the pairs that
// meet rather than with those that overlap in x. A pair that shares several
// cells is tested in the first of them only.
class grid
{
public:
  grid (const std::vector<segment> &segs, const std::vector<char> &finite)
  {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, length = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < segs.size (); i++)
      if (finite[i])
        {
          const segment &s = segs[i];
          x0 = std::min ({x0, s.p0.x, s.p1.x});
          x1 = std::max ({x1, s.p0.x, s.p1.x});
          y0 = std::min ({y0, s.p0.y, s.p1.y});
          y1 = std::max ({y1, s.p0.y, s.p1.y});
          length += s.length;
          count++;
        }
    if (! count)
      return;
    // Twice the mean length keeps most segments within a cell or two; the
    // indices stay below 2^32. The coordinates have been brought to about 1,
    // so the floor of 2^-60 only matters when every point is the same.
    const double extent = std::max (x1 - x0, y1 - y0);
    const double side = std::max ({2 * length / double (count), extent / 1e9, 0x1p-60});
    // Segments that the tests let meet lie within about 4e-12 of the extent
    // of each other.
    const cellgrid g {{x0, y0},
                      side,
                      1e-5 + 1e-11 * extent / side,
                      std::floor ((x1 - x0) / side),
                      std::floor ((y1 - y0) / side)};
    fresh (first, segs.size () + 1);
    // Most segments of a walk pass through one to three cells.
    cellsof.reserve (3 * count);
    hugepages (cellsof.data (), 3 * count * sizeof (std::uint64_t));
    for (std::size_t i = 0; i < segs.size (); i++)
      {
        if (finite[i])
          g.cells (segs[i].p0, segs[i].p1, cellsof);
        first[i + 1] = cellsof.size ();
      }
    // A counting sort by cell when the grid has about as many cells as
    // entries (a walk that fills its box), else a sort of the keys (a
    // chain along a diagonal leaves most cells empty). Either way the
    // cells come in ascending order of key, each with its segments in
    // ascending order.
    // Written in place below: no pass to clear it first.
    size = cellsof.size ();
    entries.reset (new entry[size]);
    hugepages (entries.get (), size * sizeof (entry));
    const double columns = g.lastx + 1, rows = g.lasty + 1;
    if (columns * rows <= 2 * double (size) + 64)
      {
        const std::size_t height = std::size_t (rows);
        std::vector<std::size_t> at;
        fresh (at, std::size_t (columns * rows) + 1);
        for (const std::uint64_t c : cellsof)
          at[dense (c, height) + 1]++;
        for (std::size_t k = 1; k < at.size (); k++)
          at[k] += at[k - 1];
        for (std::size_t i = 0; i < segs.size (); i++)
          for (std::size_t k = first[i]; k < first[i + 1]; k++)
            entries[at[dense (cellsof[k], height)]++] = {cellsof[k], i};
      }
    else
      {
        for (std::size_t i = 0; i < segs.size (); i++)
          for (std::size_t k = first[i]; k < first[i + 1]; k++)
            entries[k] = {cellsof[k], i};
        std::sort (entries.get (), entries.get () + size, [] (const entry &a, const entry &b) {
          return a.key != b.key ? a.key < b.key : a.seg < b.seg;
        });
      }
  }

  // Calls pair (i, j), i < j, once for every two segments that share a cell,
  // in the first cell they share; poll now and then.
  template <class Pair, class Poll>
  void pairs (Pair pair, Poll poll) const
  {
    std::size_t work = 0;
    for (std::size_t s = 0; s < size;)
      {
        const std::uint64_t key = entries[s].key;
        std::size_t e = s;
        while (e < size && entries[e].key == key)
          e++;
        for (std::size_t a = s; a < e; a++)
          {
            if ((work += e - a) >= (std::size_t (1) << 22))
              {
                poll ();
                work = 0;
              }
            const std::size_t i = entries[a].seg;
            for (std::size_t b = a + 1; b < e; b++)
              {
                const std::size_t j = entries[b].seg;
                if (firstshared (i, j, key))
                  pair (i, j);
              }
          }
        s = e;
      }
  }

private:
  struct entry
  {
    std::uint64_t key;
    std::size_t seg;
  };
  std::vector<std::uint64_t> cellsof;
  std::vector<std::size_t> first;
  std::unique_ptr<entry[]> entries;
  std::size_t size = 0;

  static std::size_t dense (std::uint64_t key, std::size_t height)
  {
    return std::size_t (key >> 32) * height + std::size_t (key & 0xffffffffu);
  }

  // Whether no cell before key holds both i and j. Each segment's cells are
  // in ascending order; most segments have one or two.
  bool firstshared (std::size_t i, std::size_t j, std::uint64_t key) const
  {
    std::size_t ni = first[i + 1] - first[i], nj = first[j + 1] - first[j];
    if (ni == 1 || nj == 1)
      return true;
    if (nj < ni)
      {
        std::swap (i, j);
        std::swap (ni, nj);
      }
    const std::uint64_t *a = &cellsof[first[i]], *b = &cellsof[first[j]], *bend = b + nj;
    for (std::size_t k = 0; k < ni && a[k] < key; k++)
      if (std::binary_search (b, bend, a[k]))
        return false;
    return true;
  }
};

// How much more memory this process may take: the machine's memory, less
// what the address-space limit and the memory limits of its control group
// and those above it leave.
std::uint64_t memoryleft ()
{
  const long pages = sysconf (_SC_PHYS_PAGES), size = sysconf (_SC_PAGESIZE);
  std::uint64_t left =
    pages > 0 && size > 0 ? std::uint64_t (pages) * std::uint64_t (size) : UINT64_MAX;
  struct rlimit rl;
  if (getrlimit (RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    {
      std::uint64_t used = 0;
      std::ifstream statm ("/proc/self/statm");
      if (statm >> used)
        used *= std::uint64_t (size > 0 ? size : 4096);
      const std::uint64_t cap = std::uint64_t (rl.rlim_cur);
      left = std::min (left, cap > used ? cap - used : 0);
    }
  // "0::/path" names the control group (version 2).
  std::string path;
  {
    std::ifstream own ("/proc/self/cgroup");
    std::string line;
    while (std::getline (own, line))
      if (line.rfind ("0::", 0) == 0)
        path = line.substr (3);
  }
  for (;;)
    {
      const std::string dir = "/sys/fs/cgroup" + path;
      std::ifstream maxf (dir + "/memory.max"), currentf (dir + "/memory.current");
      std::uint64_t max = 0, current = 0;
      if (maxf >> max && currentf >> current)
        left = std::min (left, max > current ? max - current : 0);
      if (path.empty () || path == "/")
        break;
      path.erase (path.rfind ('/'));
    }
  return left;
}

}

std::vector<std::pair<std::size_t, std::size_t>> crossings (const std::vector<pt> &points,
                                                            bool closed, const std::string &caller,
                                                            std::uint64_t memory,
                                                            const std::function<void ()> &poll)
{
  const std::size_t n = points.size ();
  const std::size_t segs = n < 2 ? 0 : closed ? n : n - 1;
  // The finite coordinates are brought near 1 by a power of two, which is
  // exact and keeps every comparison below as it was: the products of
  // differences then neither overflow (from about 1e153) nor underflow
  // (below about 1e-161). The widening comes from the finite coordinates
  // only: one infinite value would make every box overlap every other.
  double lo = INFINITY, hi = -INFINITY, big = 0;
  for (const pt &p : points)
    for (const double c : {p.x, p.y})
      if (std::isfinite (c))
        {
          lo = std::min (lo, c);
          hi = std::max (hi, c);
          big = std::max (big, std::abs (c));
        }
  const int down = big > 0 ? std::ilogb (big) : 0;
  lo = std::ldexp (lo, -down);
  hi = std::ldexp (hi, -down);
  const double w = lo <= hi ? 1e-11 * (hi - lo) : 0;

  std::vector<segment> ends;
  ends.reserve (segs);
  hugepages (ends.data (), segs * sizeof (segment));
  std::vector<char> finite (segs);
  for (std::size_t i = 0; i < segs; i++)
    {
      const pt a = points[i], b = points[(i + 1) % n];
      finite[i] = mesh::finite (a) && mesh::finite (b);
      const pt p {std::ldexp (a.x, -down), std::ldexp (a.y, -down)};
      const pt q {std::ldexp (b.x, -down), std::ldexp (b.y, -down)};
      ends.push_back ({p, q, norm (q - p)});
    }
  const grid cells (ends, finite);
  auto sweep = [&] (auto met) {
    cells.pairs (
      [&] (std::size_t i, std::size_t j) {
        if (j - i < 2 || (closed && i == 0 && j == segs - 1))
          return;
        if (overlap (ends[i], ends[j], w) && cross (ends[i], ends[j]))
          met (i, j);
      },
      [&] () {
        if (poll)
          poll ();
      });
  };

  // Counted as they are found, so that an answer too large to hold is
  // refused as soon as the count passes what the memory holds (two copies
  // of the answer, here and the caller's). Up to a few times the segments
  // the pairs are kept as well, in blocks that never move; past that only
  // counted (a chain back and forth would otherwise fill the memory before
  // its refusal), and found again by a second sweep once the count is
  // known to fit. A large answer is made once at its size, each pair placed
  // in its row by the counts per lower segment, so only the pairs of one
  // lower segment are left to sort.
  using pair = std::pair<std::size_t, std::size_t>;
  const std::uint64_t each = sizeof (pair) + 2 * sizeof (double);
  const std::uint64_t limit = (memory ? memory : memoryleft ()) / each;
  // A block is one huge page.
  const std::size_t block = std::size_t (1) << 17;
  const std::uint64_t keep = std::max (std::uint64_t (block), 16 * std::uint64_t (segs));
  std::vector<std::vector<pair>> found (1);
  // Most chains cross themselves less often than they have segments.
  found[0].reserve (std::min (block, segs));
  std::uint64_t count = 0;
  bool kept = true;
  std::vector<std::size_t> rows;
  fresh (rows, segs + 1);
  sweep ([&] (std::size_t i, std::size_t j) {
    if (++count > limit)
      callerfails (caller,
                   "P has over %" PRIu64 " pairs of crossing segments, more than fit in memory.",
                   limit);
    rows[i + 1]++;
    if (! kept)
      return;
    if (count > keep)
      {
        kept = false;
        std::vector<std::vector<pair>> ().swap (found);
        return;
      }
    if (found.back ().size () == found.back ().capacity ())
      {
        found.emplace_back ();
        found.back ().reserve (block);
        hugepages (found.back ().data (), block * sizeof (pair));
      }
    found.back ().push_back ({i, j});
  });
  if (kept && found.size () == 1)
    {
      std::sort (found[0].begin (), found[0].end ());
      return std::move (found[0]);
    }
  for (std::size_t i = 0; i < segs; i++)
    rows[i + 1] += rows[i];
  std::vector<pair> out;
  fresh (out, count);
  auto place = [&out, &rows] (std::size_t i, std::size_t j) { out[rows[i]++] = {i, j}; };
  if (kept)
    for (std::vector<pair> &f : found)
      {
        for (const pair &q : f)
          place (q.first, q.second);
        std::vector<pair> ().swap (f);
      }
  else
    sweep (place);
  // Each row has moved on to the start of the next.
  for (std::size_t i = 0; i < segs; i++)
    std::sort (out.begin () + std::ptrdiff_t (i ? rows[i - 1] : 0),
               out.begin () + std::ptrdiff_t (rows[i]));
  return out;
}

}

#include "facemesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <vector>

namespace mesh {

namespace {

// From this many corners on, a face is clipped through a grid.
constexpr std::size_t manycorners = 16;

struct projection
{
  int a, b;  // the two axes kept
  double s;  // +1 when the polygon turns positively seen along the dropped axis

  double cross (const double *o, const double *u, const double *w) const
  {
    return s * ((u[a] - o[a]) * (w[b] - o[b]) - (u[b] - o[b]) * (w[a] - o[a]));
  }

  bool same (const double *u, const double *w) const { return u[a] == w[a] && u[b] == w[b]; }

  // Q inside the triangle A B D or on its border; a NaN puts it outside. A
  // corner that a face visits twice (the bridge to a hole) sits at a corner
  // of its candidate ears: there it is outside, else no ear is ever found.
  bool inside (const double *A, const double *B, const double *D, const double *Q) const
  {
    return cross (A, B, Q) >= 0 && cross (B, D, Q) >= 0 && cross (D, A, Q) >= 0 && ! same (A, Q)
           && ! same (B, Q) && ! same (D, Q);
  }
};

// The plain scan: clip the first ear of the ring, restart at the ring's
// start, until a whole scan finds none; faces of few corners go this way.
void clipfew (const std::vector<const double *> &q, const projection &pr,
              std::vector<std::size_t> &ring, std::vector<std::size_t> &out)
{
  while (ring.size () > 3)
    {
      const std::size_t r = ring.size ();
      bool clipped = false;
      for (std::size_t j = 0; j < r && ! clipped; j++)
        {
          const std::size_t ia = ring[(j + r - 1) % r], ib = ring[j], id = ring[(j + 1) % r];
          const double *A = q[ia], *B = q[ib], *D = q[id];
          const double turn = pr.cross (A, B, D);
          if (turn <= 0)  // NaN counts as convex
            continue;
          bool ear = true;
          for (std::size_t k = 0; k < r && ear; k++)
            {
              const std::size_t iq = ring[k];
              if (iq == ia || iq == ib || iq == id)
                continue;
              if (pr.inside (A, B, D, q[iq]))
                ear = false;
            }
          if (! ear)
            continue;
          out.insert (out.end (), {ia, ib, id});
          ring.erase (ring.begin () + static_cast<std::ptrdiff_t> (j));
          clipped = true;
        }
      if (! clipped)
        break;
    }
}

constexpr std::size_t none = std::size_t (-1);

// The finite corners of a face in cells of its projection, about one corner
// per cell: the columns and rows are cut at quantiles of the coordinates,
// so that a cluster of corners is spread over many small cells. Halved
// coordinates keep every span finite.
struct grid
{
  const std::vector<const double *> &q;
  const projection &pr;
  std::size_t nx = 1, ny = 1;
  std::vector<double> xcut, ycut;  // nx + 1 and ny + 1 bounds, first and last the extremes
  std::vector<std::size_t> start, count, items, where;
  double scale = 0;  // the largest halved coordinate's size

  double hx (const double *p) const { return 0.5 * p[pr.a]; }
  double hy (const double *p) const { return 0.5 * p[pr.b]; }
  bool usable (const double *p) const { return std::isfinite (p[pr.a]) && std::isfinite (p[pr.b]); }

  // The column (row) of v: monotone in v, so a range of values maps to a
  // range of cells.
  static std::size_t band (const std::vector<double> &cut, double v)
  {
    return std::size_t (std::upper_bound (cut.begin () + 1, cut.end () - 1, v)
                        - (cut.begin () + 1));
  }

  std::size_t at (const double *p) const { return band (ycut, hy (p)) * nx + band (xcut, hx (p)); }

  static void cuts (std::vector<double> &v, std::size_t side, std::vector<double> &cut)
  {
    std::sort (v.begin (), v.end ());
    cut.resize (side + 1);
    for (std::size_t i = 0; i < side; i++)
      cut[i] = v[i * v.size () / side];
    cut[side] = v.back ();
  }

  grid (const std::vector<const double *> &q, const projection &pr) : q (q), pr (pr)
  {
    const std::size_t m = q.size ();
    std::vector<double> xs, ys;
    for (const double *p : q)
      if (usable (p))
        {
          xs.push_back (hx (p));
          ys.push_back (hy (p));
          scale = std::max ({scale, std::fabs (xs.back ()), std::fabs (ys.back ())});
        }
    if (xs.empty ())
      xs.push_back (0), ys.push_back (0);
    const std::size_t side =
      std::max<std::size_t> (1, std::size_t (std::sqrt (double (xs.size ()))));
    cuts (xs, side, xcut);
    cuts (ys, side, ycut);
    nx = ny = side;
    start.assign (nx * ny + 1, 0);
    count.assign (nx * ny, 0);
    where.assign (m, none);
    for (const double *p : q)
      if (usable (p))
        count[at (p)]++;
    for (std::size_t c = 0; c < nx * ny; c++)
      start[c + 1] = start[c] + count[c];
    items.resize (start.back ());
    std::fill (count.begin (), count.end (), 0);
    for (std::size_t i = 0; i < m; i++)
      if (usable (q[i]))
        {
          const std::size_t c = at (q[i]);
          where[i] = start[c] + count[c];
          items[where[i]] = i;
          count[c]++;
        }
  }

  void remove (std::size_t i)
  {
    if (where[i] == none)
      return;
    const std::size_t c = at (q[i]);
    const std::size_t last = start[c] + --count[c];
    const std::size_t moved = items[last];
    items[where[i]] = moved;
    where[moved] = where[i];
    where[i] = none;
  }

  // The finite triangle T, halved, with its edges moved outwards by the
  // rounding error of the inside test: for an edge u and a corner w away
  // a few rounding errors of |ux wy| + |uy wx|, which w's reach over the
  // face's extent bounds. Each corner moves along its bisector by that
  // distance over the sine of half its angle, never much further than the
  // corners reach. reach is what is left for the rounding here. False when the
  // triangle is too flat for its turning sense to be certain.
  bool widened (const double *const T[3], double E[3][2], double &reach) const
  {
    const double eps = std::numeric_limits<double>::epsilon ();
    // Coordinates near the largest double would overflow below.
    if (! (scale > 0 && scale < 1e300))
      return false;
    const double w = xcut.back () - xcut.front (), h = ycut.back () - ycut.front ();
    double u[3][2], len[3];
    for (int e = 0; e < 3; e++)
      {
        u[e][0] = (hx (T[(e + 1) % 3]) - hx (T[e])) / scale;
        u[e][1] = (hy (T[(e + 1) % 3]) - hy (T[e])) / scale;
        len[e] = std::hypot (u[e][0], u[e][1]);
      }
    // The cross product of two edges is off by a few rounding errors of
    // its two products.
    const double p = u[0][0] * u[2][1], r = u[0][1] * u[2][0];
    if (! (std::fabs (p - r) > 16 * eps * (std::fabs (p) + std::fabs (r))))
      return false;
    double delta = 0;
    for (int e = 0; e < 3; e++)
      delta = std::max (delta, (std::fabs (u[e][0]) * h + std::fabs (u[e][1]) * w) / len[e]);
    delta = 32 * eps * delta + 16 * std::numeric_limits<double>::min ();
    for (int v = 0; v < 3; v++)
      {
        // Unit vectors from corner v to its two neighbours.
        const double *o = u[v], *i = u[(v + 2) % 3];
        const double a[2] = {o[0] / len[v], o[1] / len[v]};
        const double b[2] = {-i[0] / len[(v + 2) % 3], -i[1] / len[(v + 2) % 3]};
        const double half = 0.5 * std::hypot (a[0] - b[0], a[1] - b[1]);
        const double out[2] = {-(a[0] + b[0]), -(a[1] + b[1])};
        const double n = std::hypot (out[0], out[1]);
        // Past the corners' span a needle's tip can stop.
        const double move = std::min (delta / half, 8 * scale);
        E[v][0] = hx (T[v]) + (n > 0 ? move * out[0] / n : 0);
        E[v][1] = hy (T[v]) + (n > 0 ? move * out[1] / n : 0);
      }
    reach = 2 * delta + 16 * eps * scale;
    return true;
  }

  // A corner other than ia, ib, id inside or on the border of their
  // triangle, or none. Only finite corners can be inside a finite
  // triangle; a NaN corner of the triangle puts every corner outside. The
  // exact test may take a corner a rounding error outside for inside: the
  // cells searched reach that far beyond the triangle. A triangle with a
  // corner at infinity, or too thin to bound that error, tries every corner
  // of the ring.
  std::size_t blocker (std::size_t ia, std::size_t ib, std::size_t id,
                       const std::vector<std::size_t> &next) const
  {
    const double *T[3] = {q[ia], q[ib], q[id]};
    bool finitetri = true;
    for (const double *p : T)
      {
        if (std::isnan (p[pr.a]) || std::isnan (p[pr.b]))
          return none;
        finitetri = finitetri && usable (p);
      }
    // The corners that can test inside lie in the triangle with its edges
    // moved outwards by the tests' rounding error (a needle's tip moves far
    // along it), found through the rows of cells that triangle meets.
    double E[3][2], reach;
    if (! finitetri || ! widened (T, E, reach))
      {
        for (std::size_t k = next[id]; k != ia; k = next[k])
          if (pr.inside (T[0], T[1], T[2], q[k]))
            return k;
        return none;
      }
    double lo = E[0][1], hi = lo;
    for (const auto &p : E)
      lo = std::min (lo, p[1]), hi = std::max (hi, p[1]);
    const std::size_t r0 = band (ycut, lo - reach), r1 = band (ycut, hi + reach);
    for (std::size_t r = r0; r <= r1; r++)
      {
        // The widened triangle's x extent within the row.
        const double s0 = ycut[r] - reach, s1 = ycut[r + 1] + reach;
        double xa = HUGE_VAL, xb = -HUGE_VAL;
        for (int e = 0; e < 3; e++)
          {
            const double px = E[e][0], py = E[e][1];
            const double rx = E[(e + 1) % 3][0], ry = E[(e + 1) % 3][1];
            if (std::max (py, ry) < s0 || std::min (py, ry) > s1)
              continue;
            double ta = 0, tb = 1;
            if (py != ry)
              {
                ta = (s0 - py) / (ry - py), tb = (s1 - py) / (ry - py);
                if (ta > tb)
                  std::swap (ta, tb);
                ta = std::max (ta, 0.0), tb = std::min (tb, 1.0);
              }
            const double u = px + ta * (rx - px), w = px + tb * (rx - px);
            xa = std::min ({xa, u, w}), xb = std::max ({xb, u, w});
          }
        if (! (xa <= xb))
          continue;
        const std::size_t c0 = band (xcut, xa - reach), c1 = band (xcut, xb + reach);
        for (std::size_t c = r * nx + c0; c <= r * nx + c1; c++)
          for (std::size_t k = start[c]; k < start[c] + count[c]; k++)
            {
              const std::size_t i = items[k];
              if (i != ia && i != ib && i != id && pr.inside (T[0], T[1], T[2], q[i]))
                return i;
            }
      }
    return none;
  }
};

// The plain scan's clipping, exactly, for faces of many corners. An entry
// found to be no ear stays none while its two neighbours and the corner
// that blocked it stand, so a restart passes it; only entries that a clip
// touched are tested again, smallest position first, as the scan meets
// them. Corners are found through the grid.
void clipmany (const std::vector<const double *> &q, const projection &pr,
               std::vector<std::size_t> &ring, std::vector<std::size_t> &out)
{
  const std::size_t m = q.size ();
  std::vector<std::size_t> prev (m), next (m), blockedby (m, none);
  std::vector<std::vector<std::size_t>> blocks (m);
  std::vector<char> gone (m, 0), queued (m, 1);
  for (std::size_t i = 0; i < m; i++)
    prev[i] = i == 0 ? m - 1 : i - 1, next[i] = i + 1 == m ? 0 : i + 1;
  std::vector<std::size_t> heap (m);
  for (std::size_t i = 0; i < m; i++)
    heap[i] = i;  // sorted, so already a min-heap
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>> todo (
    std::greater<std::size_t> (), std::move (heap));
  auto again = [&] (std::size_t i) {
    if (! queued[i])
      queued[i] = 1, todo.push (i);
  };
  grid g (q, pr);
  std::size_t left = m;
  while (left > 3 && ! todo.empty ())
    {
      const std::size_t ib = todo.top ();
      todo.pop ();
      queued[ib] = 0;
      if (gone[ib])
        continue;
      const std::size_t ia = prev[ib], id = next[ib];
      if (pr.cross (q[ia], q[ib], q[id]) <= 0)
        continue;
      const std::size_t b = g.blocker (ia, ib, id, next);
      if (b != none)
        {
          blockedby[ib] = b;
          blocks[b].push_back (ib);
          continue;
        }
      out.insert (out.end (), {ia, ib, id});
      gone[ib] = 1;
      left--;
      g.remove (ib);
      next[ia] = id;
      prev[id] = ia;
      again (ia);
      again (id);
      for (const std::size_t e : blocks[ib])
        if (! gone[e] && blockedby[e] == ib)
          again (e);
      std::vector<std::size_t> ().swap (blocks[ib]);
    }
  ring.clear ();
  std::size_t first = 0;
  while (gone[first])
    first++;
  std::size_t k = first;
  do
    {
      ring.push_back (k);
      k = next[k];
    }
  while (k != first);
}

// The face's Newell normal seen along its dominant axis; false when that
// component is zero (a NaN counts as not zero).
bool facing (const std::vector<const double *> &q, projection &pr)
{
  const std::size_t m = q.size ();
  double n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < m; i++)
    {
      const double *p = q[i], *r = q[i + 1 == m ? 0 : i + 1];
      n[0] += (p[1] - r[1]) * (p[2] + r[2]);
      n[1] += (p[2] - r[2]) * (p[0] + r[0]);
      n[2] += (p[0] - r[0]) * (p[1] + r[1]);
    }
  int e = 0;
  if (std::fabs (n[1]) > std::fabs (n[0]))
    e = 1;
  if (std::fabs (n[2]) > std::fabs (n[e]))
    e = 2;
  pr = {(e + 1) % 3, (e + 2) % 3, n[e] > 0 ? 1.0 : -1.0};
  return ! (n[e] == 0);
}

// Ear clipping with a restart at the ring's start after every ear, then a
// fan of what is left; emits ring positions, three per triangle.
void clipring (const std::vector<const double *> &q, std::vector<std::size_t> &out,
               std::vector<std::size_t> &ring)
{
  const std::size_t m = q.size ();
  if (m == 3)
    {
      out.insert (out.end (), {0, 1, 2});
      return;
    }
  projection pr;
  const bool turns = facing (q, pr);
  ring.resize (m);
  for (std::size_t i = 0; i < m; i++)
    ring[i] = i;
  if (turns && m >= 4)
    {
      if (m < manycorners)
        clipfew (q, pr, ring, out);
      else
        clipmany (q, pr, ring, out);
    }
  for (std::size_t i = 2; i < ring.size (); i++)
    out.insert (out.end (), {ring[0], ring[i - 1], ring[i]});
}

bool samepoint (const double *u, const double *w)
{
  return u[0] == w[0] && u[1] == w[1] && u[2] == w[2];
}

// For each corner, the first position of a corner at the same place, or
// none when no other corner is there; false when all are apart. NaN
// corners are apart from all.
bool repeats (const std::vector<const double *> &q, std::vector<std::size_t> &first)
{
  const std::size_t m = q.size ();
  first.assign (m, none);
  bool any = false;
  if (m < manycorners)
    {
      for (std::size_t i = 1; i < m; i++)
        for (std::size_t j = 0; j < i; j++)
          if (samepoint (q[i], q[j]))
            {
              first[i] = first[j] = j;
              any = true;
              break;
            }
      return any;
    }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < m; i++)
    if (! std::isnan (q[i][0] + q[i][1] + q[i][2]))
      order.push_back (i);
  const auto before = [&] (std::size_t i, std::size_t j) {
    const double *u = q[i], *w = q[j];
    if (u[0] != w[0])
      return u[0] < w[0];
    if (u[1] != w[1])
      return u[1] < w[1];
    if (u[2] != w[2])
      return u[2] < w[2];
    return i < j;
  };
  std::sort (order.begin (), order.end (), before);
  for (std::size_t k = 1; k < order.size (); k++)
    if (samepoint (q[order[k]], q[order[k - 1]]))
      {
        const std::size_t head = first[order[k - 1]] == none ? order[k - 1] : first[order[k - 1]];
        first[head] = first[order[k]] = head;
        any = true;
      }
  return any;
}

}

// The loop between two visits of a corner is cut off when it and what
// stays both turn the face's way by more than their rounding; a bridge to
// a hole gives a loop that turns the other way and stays, for the clipping
// to take as it is.
bool pinches (const std::vector<const double *> &q, std::vector<std::vector<std::size_t>> &loops)
{
  const std::size_t m = q.size ();
  projection pr;
  std::vector<std::size_t> first;
  // Two triangles touching at a corner take six; most faces visit no corner
  // twice, which a few comparisons tell without allocating.
  if (m < 6)
    return false;
  bool twice = m >= manycorners;
  for (std::size_t i = 1; i < m && ! twice; i++)
    for (std::size_t j = 0; j < i && ! twice; j++)
      twice = samepoint (q[i], q[j]);
  if (! twice || ! repeats (q, first) || ! facing (q, pr))
    return false;
  const double eps = std::numeric_limits<double>::epsilon ();
  // Twice the area turned around o by the corners in order, and what
  // bounds its rounding.
  const auto turned = [&] (const double *o, auto from, auto to, double &bound) {
    double a = 0, b = 0;
    std::size_t n = 0;
    for (auto k = from; k + 1 != to; ++k, ++n)
      {
        const double *u = q[*k], *w = q[*(k + 1)];
        const double x = (u[pr.a] - o[pr.a]) * (w[pr.b] - o[pr.b]);
        const double y = (u[pr.b] - o[pr.b]) * (w[pr.a] - o[pr.a]);
        a += pr.s * (x - y);
        b += std::fabs (x) + std::fabs (y);
      }
    bound = 4 * double (n + 4) * eps * b;
    return a;
  };
  std::vector<std::size_t> all (m + 1);
  for (std::size_t i = 0; i <= m; i++)
    all[i] = i % m;
  double restbound;
  double rest = turned (q[0], all.begin (), all.end (), restbound);
  // A face that visits many corners again, each loop turning the wrong
  // way, would be summed over and over: past this much work no more loops
  // are weighed.
  std::size_t budget = 8 * m + 64;
  std::vector<std::size_t> stack, at (m, none);
  loops.clear ();
  for (std::size_t i = 0; i < m; i++)
    {
      const std::size_t g = first[i];
      const std::size_t s = g == none ? none : at[g];
      // A visit whose earlier one went with a cut loop starts afresh.
      if (s != none && s < stack.size () && first[stack[s]] == g && stack.size () - s <= budget)
        {
          budget -= stack.size () - s;
          stack.push_back (i);
          double bound;
          const double a =
            turned (q[stack[s]], stack.begin () + std::ptrdiff_t (s), stack.end (), bound);
          stack.pop_back ();
          if (a > bound && rest - a > restbound + bound)
            {
              loops.emplace_back (stack.begin () + std::ptrdiff_t (s), stack.end ());
              stack.resize (s + 1);
              rest -= a;
              restbound += bound;
              continue;
            }
        }
      if (g != none)
        at[g] = stack.size ();
      stack.push_back (i);
    }
  if (loops.empty ())
    return false;
  loops.push_back (std::move (stack));
  return true;
}

namespace {

// clipring, or clipring of each loop of a pinched ring, in order.
void triangulate (const std::vector<const double *> &q, std::vector<std::size_t> &out,
                  std::vector<std::size_t> &ring)
{
  std::vector<std::vector<std::size_t>> loops;
  if (! pinches (q, loops))
    {
      clipring (q, out, ring);
      return;
    }
  std::vector<const double *> part;
  std::vector<std::size_t> emitted;
  for (const auto &loop : loops)
    {
      part.clear ();
      for (const std::size_t pos : loop)
        part.push_back (q[pos]);
      emitted.clear ();
      clipring (part, emitted, ring);
      for (const std::size_t k : emitted)
        out.push_back (loop[k]);
    }
}

}

namespace {

// What a mesh's faces must be before they are split: the face count.
std::size_t checkfaces (const bigvec<double> &vertices, const bigvec<std::int64_t> &indices,
                        const bigvec<std::int64_t> &starts, const std::string &caller)
{
  const std::uint64_t nv = vertices.size () / 3;
  for (const std::int64_t i : indices)
    if (std::uint64_t (i) >= nv)
      callerfails (caller, "a face of FILE refers to a vertex the file does not have.");
  const std::size_t faces = starts.empty () ? 0 : starts.size () - 1;
  // The readers build starts; a broken one is our own fault, never a read
  // out of bounds.
  for (std::size_t k = 0; k < faces; k++)
    if (starts[k] < 0 || starts[k + 1] < starts[k])
      throw std::logic_error ("face starts out of order");
  if (faces > 0 && std::uint64_t (starts[faces]) > indices.size ())
    throw std::logic_error ("face starts past the indices");
  if (faces == 0 && nv > 0)
    callerfails (caller, "FILE has vertices but no faces.");
  return faces;
}

}

meshread facemesh (const bigvec<double> &vertices, const bigvec<double> &vertexcolours,
                   const bigvec<std::int64_t> &indices, const bigvec<std::int64_t> &starts,
                   const bigvec<double> &facecolours, const std::string &caller)
{
  const std::size_t faces = checkfaces (vertices, indices, starts, caller);
  std::size_t triangles = 0;
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::int64_t m = starts[k + 1] - starts[k];
      if (m >= 3)
        triangles += std::size_t (m - 2);
    }
  const bool vcolours = ! vertexcolours.empty ();
  const bool fcolours = ! facecolours.empty ();
  // Every face of m >= 3 corners gives m - 2 triangles, clipped or fanned,
  // or fewer when it is split at a corner it visits twice: the soup is
  // sized once, written in place and cut to what was written.
  meshread out;
  out.corners.resize (9 * triangles);
  out.source.resize (3 * triangles);
  if (vcolours)
    out.cornercolours.resize (9 * triangles);
  if (fcolours)
    out.trianglecolours.resize (3 * triangles);
  double *corner = out.corners.data (), *colour = out.cornercolours.data ();
  double *facecolour = out.trianglecolours.data ();
  std::int64_t *source = out.source.data ();

  std::vector<const double *> q;
  std::vector<std::size_t> emitted, ring;
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::size_t first = std::size_t (starts[k]);
      const std::size_t m = std::size_t (starts[k + 1] - starts[k]);
      q.resize (m);
      for (std::size_t i = 0; i < m; i++)
        q[i] = &vertices[3 * std::size_t (indices[first + i])];
      emitted.clear ();
      triangulate (q, emitted, ring);
      for (const std::size_t pos : emitted)
        {
          const std::size_t v = std::size_t (indices[first + pos]);
          std::copy_n (&vertices[3 * v], 3, corner);
          corner += 3;
          *source++ = std::int64_t (v);
          if (vcolours)
            {
              std::copy_n (&vertexcolours[3 * v], 3, colour);
              colour += 3;
            }
        }
      if (fcolours)
        for (std::size_t t = 0; t < emitted.size () / 3; t++)
          {
            std::copy_n (&facecolours[3 * k], 3, facecolour);
            facecolour += 3;
          }
    }
  const std::size_t written = std::size_t (source - out.source.data ());
  out.corners.resize (3 * written);
  out.source.resize (written);
  if (vcolours)
    out.cornercolours.resize (3 * written);
  if (fcolours)
    out.trianglecolours.resize (written);
  return out;
}

void splitfaces (facelist &f, const std::string &caller)
{
  const std::size_t faces = checkfaces (f.vertices, f.indices, f.starts, caller);
  std::size_t triangles = 0;
  bool polygons = false;
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::int64_t m = f.starts[k + 1] - f.starts[k];
      if (m >= 3)
        triangles += std::size_t (m - 2);
      polygons = polygons || m != 3;
    }
  // A triangle is its own only triangle, corners in order: a file of
  // triangles is already split.
  if (polygons)
    {
      const bool fcolours = ! f.facecolours.empty ();
      bigvec<std::int64_t> corners (3 * triangles);
      bigvec<double> colours (fcolours ? 3 * triangles : 0);
      std::int64_t *corner = corners.data ();
      double *colour = colours.data ();
      std::vector<const double *> q;
      std::vector<std::size_t> emitted, ring;
      for (std::size_t k = 0; k < faces; k++)
        {
          const std::size_t first = std::size_t (f.starts[k]);
          const std::size_t m = std::size_t (f.starts[k + 1] - f.starts[k]);
          q.resize (m);
          for (std::size_t i = 0; i < m; i++)
            q[i] = &f.vertices[3 * std::size_t (f.indices[first + i])];
          emitted.clear ();
          triangulate (q, emitted, ring);
          for (const std::size_t pos : emitted)
            *corner++ = f.indices[first + pos];
          if (fcolours)
            for (std::size_t t = 0; t < emitted.size () / 3; t++)
              colour = std::copy_n (&f.facecolours[3 * k], 3, colour);
        }
      corners.resize (std::size_t (corner - corners.data ()));
      if (fcolours)
        colours.resize (corners.size ());
      f.indices.swap (corners);
      f.facecolours.swap (colours);
    }
  // What is left of the face starts is no longer needed.
  bigvec<std::int64_t> ().swap (f.starts);
}

std::string counted (std::uint64_t n, const char *one, const char *many)
{
  return std::to_string (n) + " " + (n == 1 ? one : many);
}

void leftout (std::uint64_t lines, std::uint64_t points, bool hasfaces, const std::string &caller,
              const warnsink &warn)
{
  if (lines == 0 && points == 0)
    return;
  std::string text;
  if (lines > 0)
    text = counted (lines, "line", "lines");
  if (points > 0)
    text += (text.empty () ? "" : " and ") + counted (points, "point", "points");
  if (! hasfaces)
    callerfails (caller, "FILE holds %s and no faces.", text.c_str ());
  warn (callersays (caller, "FILE holds %s, which %s left out.", text.c_str (),
                    lines + points == 1 ? "is" : "are"));
}

}

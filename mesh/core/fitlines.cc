#include "fitlines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace mesh {

namespace {

constexpr double twopi = 6.283185307179586;
constexpr double halfturn = 3.141592654589793;  // pi + 1e-9

pt unit (pt v)
{
  const double n = norm (v);
  return n > 0 ? (1 / n) * v : v;
}

// Angle from u to v in the arc's direction, in [0, 2 pi).
double turn (pt u, pt v, bool ccw)
{
  double a = std::atan2 (cross (u, v), dot (u, v));
  if (! ccw)
    a = -a;
  if (a < 0)
    a += twopi;
  return a;
}

pt rotated (pt p, pt centre, double a)
{
  const pt r = p - centre;
  const double c = std::cos (a), s = std::sin (a);
  return centre + pt {c * r.x - s * r.y, s * r.x + c * r.y};
}

// Blocks of at most this many run points are tested point by point.
constexpr std::size_t leafsize = 16;

// Rounding in any of the sums here or in the distances the trials compute
// stays far below this share of the magnitudes involved.
constexpr double slack = 1e-11;

struct span
{
  double lo, hi;
};

// The values of g . (q - q0) over the box x in the block's frame.
span linear (const coverblock &b, const extent &x, pt g)
{
  const double gu = dot (g, b.u), gv = dot (g, pt {-b.u.y, b.u.x});
  return {std::min (gu * x.t0, gu * x.t1) + std::min (gv * x.o0, gv * x.o1),
          std::max (gu * x.t0, gu * x.t1) + std::max (gv * x.o0, gv * x.o1)};
}

// The squares of x + s for s in [s0, s1].
span squares (double x, double s0, double s1)
{
  const double a = x + s0, b = x + s1;
  const double lo = a <= 0 && b >= 0 ? 0 : std::min (a * a, b * b);
  return {lo, std::max (a * a, b * b)};
}

// The farthest a point of the box lies from q0.
double spread (const extent &x)
{
  return std::max (-x.t0, x.t1) + std::max (-x.o0, x.o1);
}

// Every block point within tol of the segment from a to e, its foot inside it.
struct linetest
{
  pt a, h, n;
  double len, tol, m;

  linetest (pt from, pt e, double t, double scale)
    : a (from), len (norm (e - from)), tol (t), m (slack * (scale + norm (from) + norm (e) + t))
  {
    h = (1 / len) * (e - a);
    n = {-h.y, h.x};
  }

  bool operator() (const coverblock &b, const extent &x) const
  {
    const pt base = b.q0 - a;
    const span along = linear (b, x, h), across = linear (b, x, n);
    const double at = dot (base, h), off = dot (base, n);
    return at + along.lo >= m && at + along.hi <= len - m && off + across.lo >= m - tol
           && off + across.hi <= tol - m;
  }
};

// Every block point between the rays of the arc (of at most half a turn) and
// within tol of its circle.
struct arctest
{
  const arc &a;
  bool short_;
  pt sc, ec;
  double big, legs, inner, outer;

  arctest (const arc &c, bool halfturnatmost, double tol, double scale)
    : a (c), short_ (halfturnatmost), sc (c.start - c.centre), ec (c.end - c.centre),
      big (scale + norm (c.centre) + tol)
  {
    legs = norm (sc) + norm (ec) + big;
    const double d = slack * (big + a.radius);
    inner = a.radius - tol + d;
    outer = a.radius + tol - d;
  }

  bool operator() (const coverblock &b, const extent &x) const
  {
    if (! short_ || ! (outer > 0))
      return false;
    const pt g = b.q0 - a.centre;
    const double reach = std::fabs (g.x) + std::fabs (g.y) + spread (x);
    const double mw = slack * legs * (reach + big);
    const span s = linear (b, x, pt {-sc.y, sc.x}), e = linear (b, x, pt {ec.y, -ec.x});
    const double s0 = cross (sc, g), e0 = cross (g, ec);
    if (a.ccw ? ! (s0 + s.lo >= mw && e0 + e.lo >= mw) : ! (s0 + s.hi <= -mw && e0 + e.hi <= -mw))
      return false;
    const span along = squares (dot (g, b.u), x.t0, x.t1),
               across = squares (dot (g, pt {-b.u.y, b.u.x}), x.o0, x.o1);
    const double size = big + reach + a.radius, err = slack * size * size;
    double lo = along.lo + across.lo - err, hi = along.hi + across.hi + err;
    if (b.round)
      {
        // |q - c|^2 = |q - o|^2 + 2 (o - c) . (q - q0) + |q0 - c|^2 - |q0 - o|^2
        const double k = dot (g, g) - b.q0o * b.q0o, more = size + b.q0o + x.d1;
        const span l = linear (b, x, 2.0 * (b.centre - a.centre));
        lo = std::max (lo, x.d0 * x.d0 + k + l.lo - slack * more * more);
        hi = std::min (hi, x.d1 * x.d1 + k + l.hi + slack * more * more);
      }
    return (inner <= 0 || lo >= inner * inner) && hi <= outer * outer;
  }
};

// An extent that holds nothing, to be grown by take.
extent empty ()
{
  constexpr double inf = std::numeric_limits<double>::infinity ();
  return {inf, -inf, inf, -inf, inf, -inf};
}

// Grows x, in b's frame and about its circle, to hold q.
void take (const coverblock &b, extent &x, pt q)
{
  const pt w = q - b.q0, v {-b.u.y, b.u.x};
  x.t0 = std::min (x.t0, dot (w, b.u));
  x.t1 = std::max (x.t1, dot (w, b.u));
  x.o0 = std::min (x.o0, dot (w, v));
  x.o1 = std::max (x.o1, dot (w, v));
  if (b.round)
    {
      const double e = dist (q, b.centre);
      x.d0 = std::min (x.d0, e);
      x.d1 = std::max (x.d1, e);
    }
}

// The extent of the points from lo to hi (at least one) and their segment
// midpoints in the frame and about the circle of b, which they need not have
// made: a part of a block is measured in the block's own frame.
extent extentof (const coverblock &b, const std::vector<pt> &p, std::size_t lo, std::size_t hi)
{
  extent x = empty ();
  for (std::size_t k = lo; k < hi; k++)
    {
      take (b, x, p[k]);
      take (b, x, 0.5 * (p[k - 1] + p[k]));
    }
  return x;
}

template <class distance>
bool pointwise (const std::vector<pt> &p, std::size_t k, double tol, const distance &d)
{
  return d (p[k]) <= tol && d (0.5 * (p[k - 1] + p[k])) <= tol;
}

// The run points and segment midpoints of block v, by the block test or, where
// it fails, by its halves and in the end point by point.
template <class distance, class clearing>
bool below (const cursor &c, std::size_t v, const distance &d, const clearing &cleared)
{
  const coverindex &x = *c.index;
  const coverblock &n = x.blocks[v];
  if (n.hi <= n.lo || cleared (n, n.box))
    return true;
  if (v < x.leaves)
    return below (c, 2 * v + 1, d, cleared) && below (c, 2 * v, d, cleared);
  const std::vector<pt> &p = c.r->points;
  for (std::size_t k = n.hi; k-- > n.lo;)
    if (! pointwise (p, k, c.tol, d))
      return false;
  return true;
}

// The run points from a to z and their segment midpoints: z alone, the
// leaves between by the fewest blocks from both ends inwards, and the parts
// of the two end leaves as blocks in their leaf's frame (point by point where
// those fail). The far end goes first, where a piece that grew too long fails.
template <class distance, class clearing>
bool within (const cursor &c, std::size_t a, std::size_t z, const distance &d,
             const clearing &cleared)
{
  const coverindex &x = *c.index;
  const std::vector<pt> &p = c.r->points;
  const std::size_t la = (a - 1) / leafsize, lz = (z - 1) / leafsize;
  // The piece's end lies on its end ray or at its end, where no block test
  // passes: z goes alone, the points of its leaf before it as one block.
  const coverblock &last = x.blocks[x.leaves + lz];
  if (! pointwise (p, z, c.tol, d))
    return false;
  bool done = z == last.lo;
  if (! done && a <= last.lo)
    done = cleared (last, x.heads[z - 1]);
  if (! done)
    for (std::size_t k = z; k-- > std::max (a, last.lo);)
      if (! pointwise (p, k, c.tol, d))
        return false;
  const coverblock &first = x.blocks[x.leaves + la];
  const bool part = a > first.lo;
  std::size_t lo = x.leaves + (part ? la + 1 : la), hi = x.leaves + lz;
  for (; lo < hi; lo /= 2, hi /= 2)
    {
      if (hi & 1 && ! below (c, --hi, d, cleared))
        return false;
      if (lo & 1 && ! below (c, lo++, d, cleared))
        return false;
    }
  if (part && la < lz)
    {
      if (c.edgeindex != &x || c.edgeat != c.i)
        {
          c.edge = extentof (first, c.r->points, a, first.hi);
          c.edgeindex = &x;
          c.edgeat = c.i;
        }
      if (! cleared (first, c.edge))
        for (std::size_t k = first.hi; k-- > a;)
          if (! pointwise (p, k, c.tol, d))
            return false;
    }
  return true;
}

// Every run point from i+1 to j, and every midpoint of the segment leading to
// it (from S for the first), lies within tol by the distance given.
template <class distance, class clearing>
bool covers (const cursor &c, std::size_t j, const distance &d, const clearing &cleared)
{
  const std::vector<pt> &p = c.r->points;
  const std::size_t first = c.i + 1;
  if (! (d (p[first]) <= c.tol) || ! (d (0.5 * (c.S + p[first])) <= c.tol))
    return false;
  if (c.index && ! c.index->blocks.empty () && j > first + leafsize)
    return within (c, first + 1, j, d, cleared);
  for (std::size_t k = first + 1; k <= j; k++)
    if (! pointwise (p, k, c.tol, d))
      return false;
  return true;
}

coverblock makeblock (const run &r, std::size_t lo, std::size_t hi)
{
  const std::vector<pt> &p = r.points;
  coverblock b;
  b.lo = lo;
  b.hi = hi;
  if (hi <= lo)
    return b;
  b.q0 = p[lo];
  const pt d = p[hi - 1] - p[lo];
  const double dn = norm (d);
  b.u = dn > 0 ? (1 / dn) * d : pt {1, 0};
  arc a;
  b.round = hi - lo >= 3 && arc3 (p[lo], p[lo + (hi - lo) / 2], p[hi - 1], a)
            && std::isfinite (a.centre.x) && std::isfinite (a.centre.y);
  b.centre = a.centre;
  b.q0o = b.round ? dist (p[lo], a.centre) : 0;
  b.box = extentof (b, p, lo, hi);
  return b;
}

// std::lower_bound over l from lo to hi, begun in the middle and widened by
// doubling steps: along evenly spaced points the answer lies near the middle,
// so a few reads close together find it.
std::size_t firstatleast (const std::vector<double> &l, std::size_t lo, std::size_t hi, double v)
{
  const auto at = [&] (std::size_t a, std::size_t b) {
    return std::size_t (
      std::lower_bound (l.begin () + std::ptrdiff_t (a), l.begin () + std::ptrdiff_t (b), v)
      - l.begin ());
  };
  std::size_t b = lo + (hi - lo) / 2, step = 1;
  if (! (hi > lo) || std::isnan (v))
    return at (lo, hi);
  if (l[b] < v)
    {
      while (step < hi - b && l[b + step] < v)
        {
          b += step;
          step *= 2;
        }
      return at (b + 1, std::min (hi, b + step));
    }
  while (step <= b - lo && ! (l[b - step] < v))
    {
      b -= step;
      step *= 2;
    }
  return at (b + 1 - std::min (step, b + 1 - lo), b);
}

// arc3 but for the sweep, which is left at 0.
bool circle3 (pt p1, pt p2, pt p3, arc &out)
{
  const pt a = p1 - p2, b = p3 - p2;
  const double d = 2 * cross (a, b);
  const double aa = dot (a, a), bb = dot (b, b);
  // The squared length of a times the plain length of b: the scale the
  // threshold was tuned on.
  if (! (1e-12 * aa * std::sqrt (bb) + 1e-300 < std::fabs (d)))
    return false;
  arc c;
  c.centre = p2 + pt {(b.y * aa - a.y * bb) / d, (a.x * bb - b.x * aa) / d};
  c.radius = dist (p1, c.centre);
  c.start = p1;
  c.end = p3;
  c.ccw = cross (p2 - p1, p3 - p2) > 0;
  out = c;
  return true;
}

// Whether the sweep lies in (0, pi] by the sign of one cross product, with
// the ratio to the dot product far above underflow: then nothing that
// compares the sweep with 0 or with half a turn needs the angle itself.
bool plainlyshort (const arc &a)
{
  const pt u = a.start - a.centre, v = a.end - a.centre;
  const double s = cross (u, v);
  return (a.ccw ? s > 0 : s < 0) && std::fabs (s) > 1e-280 * std::fabs (dot (u, v));
}

// arc::dist for a trial, the rays taken once; the full form, with the sweep
// found once, where a point falls outside them but near one.
struct arcdistance
{
  const arc &a;
  bool short_;
  pt sc, ec;
  double ns, ne;
  mutable std::optional<arc> full;

  arcdistance (const arc &c, bool halfturnatmost)
    : a (c), short_ (halfturnatmost), sc (c.start - c.centre), ec (c.end - c.centre),
      ns (norm (sc)), ne (norm (ec))
  { }

  double operator() (pt q) const
  {
    const pt w = q - a.centre;
    if (short_)
      {
        const double x = cross (sc, w), y = cross (w, ec);
        if (a.ccw ? x >= 0 && y >= 0 : x <= 0 && y <= 0)
          return std::fabs (norm (w) - a.radius);
        // Outside a ray by an angle whose sine exceeds 1e-8, far beyond the
        // 1e-9 that arc::dist allows at either end and the rounding of its
        // angles: the same nearer end without them.
        const double m = 1e-8 * norm (w), ms = m * ns, me = m * ne;
        if (std::min (ms, me) > 1e-290
            && (a.ccw ? (y < 0 && -y > me) || (x < 0 && -x > ms)
                      : (y > 0 && y > me) || (x > 0 && x > ms)))
          return std::min (norm (q - a.start), norm (q - a.end));
      }
    if (! full)
      {
        full = a;
        full->sweep = sweepof (a);
      }
    return full->dist (q);
  }
};

}

coverindex makeindex (const run &r)
{
  coverindex x;
  const std::size_t n = r.points.size ();
  if (n < 4 * leafsize)
    return x;
  for (const pt &q : r.points)
    x.scale = std::max ({x.scale, std::fabs (q.x), std::fabs (q.y)});
  const std::size_t filled = (n - 2) / leafsize + 1;
  x.leaves = 1;
  while (x.leaves < filled)
    x.leaves *= 2;
  x.blocks.resize (2 * x.leaves);
  for (std::size_t v = 2 * x.leaves; v-- > 1;)
    {
      std::size_t lo, hi;
      if (v >= x.leaves)
        {
          lo = std::min (n, 1 + (v - x.leaves) * leafsize);
          hi = std::min (n, lo + leafsize);
        }
      else
        {
          lo = x.blocks[2 * v].lo;
          hi = x.blocks[2 * v + 1].hi;
        }
      x.blocks[v] = makeblock (r, lo, hi);
    }
  // The leaves hold the points from 1 on in order: each head is written once.
  x.heads.reserve (n);
  x.heads.emplace_back ();
  for (std::size_t v = x.leaves; v < 2 * x.leaves; v++)
    {
      const coverblock &b = x.blocks[v];
      extent e = empty ();
      for (std::size_t k = b.lo; k < b.hi; k++)
        {
          take (b, e, r.points[k]);
          take (b, e, 0.5 * (r.points[k - 1] + r.points[k]));
          x.heads.push_back (e);
        }
    }
  return x;
}

std::vector<double> cumulative (const std::vector<pt> &points, bool closed)
{
  const std::size_t n = points.size ();
  std::vector<double> l;
  l.reserve (n + 1);
  if (n == 0)
    return l;
  l.push_back (0);
  for (std::size_t k = 1; k < n; k++)
    l.push_back (l.back () + dist (points[k], points[k - 1]));
  if (closed)
    l.push_back (l.back () + dist (points[0], points[n - 1]));
  return l;
}

run makerun (std::vector<pt> points)
{
  run r;
  r.lengths = cumulative (points, false);
  r.points = std::move (points);
  return r;
}

pt along (const std::vector<pt> &points, const std::vector<double> &lengths, bool closed, double s)
{
  const std::size_t n = points.size (), nl = lengths.size ();
  if (n == 0)
    return {};
  if (nl < 2)
    return points[0];
  if (closed)
    {
      const double per = lengths[nl - 1];
      s = std::fmod (s, per);
      if (s < 0)
        s += per;
    }
  else
    s = std::clamp (s, 0.0, lengths[nl - 1]);
  std::size_t k =
    std::size_t (std::upper_bound (lengths.begin (), lengths.end (), s) - lengths.begin ());
  k = std::clamp<std::size_t> (k, 1, nl - 1);
  const pt a = points[(k - 1) % n], b = points[k % n];
  const double span = lengths[k] - lengths[k - 1];
  return span > 0 ? a + ((s - lengths[k - 1]) / span) * (b - a) : a;
}

double sweepof (const arc &a)
{
  return turn (a.start - a.centre, a.end - a.centre, a.ccw);
}

bool arc3 (pt p1, pt p2, pt p3, arc &out)
{
  arc c;
  if (! circle3 (p1, p2, p3, c))
    return false;
  c.sweep = sweepof (c);
  if (! (c.sweep > 0))
    return false;
  out = c;
  return true;
}

double arc::dist (pt q) const
{
  const pt w = q - centre;
  // Most points tested lie between the two rays of an arc of at most half a
  // turn; the signs of two cross products say so without an arc tangent.
  if (sweep <= 3.141592653589793)
    {
      const double a = cross (start - centre, w), b = cross (w, end - centre);
      if (ccw ? a >= 0 && b >= 0 : a <= 0 && b <= 0)
        return std::fabs (norm (w) - radius);
    }
  const double a = turn (start - centre, w, ccw);
  if (a <= sweep + 1e-9 || a >= twopi - 1e-9)
    return std::fabs (norm (w) - radius);
  return std::min (norm (q - start), norm (q - end));
}

pt starttangent (const piece &p)
{
  arc a;
  if (p.type == piece::arc && p.points.size () == 3
      && arc3 (p.points[0], p.points[1], p.points[2], a))
    {
      const pt r = p.points[0] - a.centre;
      const pt t = unit ({-r.y, r.x});
      return a.ccw ? t : -1.0 * t;
    }
  return p.points.size () >= 2 ? unit (p.points[1] - p.points[0]) : pt {};
}

pt endtangent (const piece &p)
{
  const std::size_t n = p.points.size ();
  arc a;
  if (p.type == piece::arc && n == 3 && arc3 (p.points[0], p.points[1], p.points[2], a))
    {
      const pt r = p.points[2] - a.centre;
      const pt t = unit ({-r.y, r.x});
      return a.ccw ? t : -1.0 * t;
    }
  if (n < 2)
    return {};
  if (p.type == piece::line)
    return unit (p.points[1] - p.points[0]);
  // The last control leg of a clamped spline (or the last leg of a
  // degenerate arc).
  return unit (p.points[n - 1] - p.points[n - 2]);
}

void fitline (const std::vector<pt> &points, const std::vector<double> &lengths, bool closed,
              double a, double b, pt &point, pt &direction)
{
  const std::size_t n = points.size ();
  std::vector<pt> q;
  q.push_back (along (points, lengths, closed, a));
  if (n > 0 && lengths.size () >= n)
    {
      // Chain points strictly between a and b; on a closed chain a point
      // counts at each of its positions shifted by a whole perimeter, so
      // stretches across the seam see both sides of it.
      const double per = closed ? lengths.back () : 0;
      const auto l0 = lengths.begin (), ln = lengths.begin () + std::ptrdiff_t (n);
      std::vector<std::pair<std::size_t, double>> hits;
      for (int w = closed ? -1 : 0; w <= (closed ? 1 : 0); w++)
        {
          const double shift = w * per;
          std::size_t k = std::size_t (std::upper_bound (l0, ln, a - shift) - l0);
          for (; k < n && lengths[k] + shift < b; k++)
            if (lengths[k] + shift > a)
              hits.push_back ({k, shift});
        }
      std::stable_sort (hits.begin (), hits.end (),
                        [] (const auto &u, const auto &v) { return u.first < v.first; });
      for (const auto &h : hits)
        q.push_back (points[h.first]);
    }
  q.push_back (along (points, lengths, closed, b));

  pt c;
  for (const pt &p : q)
    c = c + p;
  c = (1.0 / double (q.size ())) * c;
  double sxx = 0, syy = 0, sxy = 0;
  for (const pt &p : q)
    {
      const pt d = p - c;
      sxx += d.x * d.x;
      syy += d.y * d.y;
      sxy += d.x * d.y;
    }
  const double phi = 0.5 * std::atan2 (2 * sxy, sxx - syy);
  pt dir {std::cos (phi), std::sin (phi)};
  if (dot (q.back () - q.front (), dir) < 0)
    dir = -1.0 * dir;
  point = c;
  direction = dir;
}

double segdist (pt q, pt a, pt b)
{
  const pt d = b - a;
  const double dd = dot (d, d);
  const double t = dd > 0 ? std::clamp (dot (q - a, d) / dd, 0.0, 1.0) : 0.0;
  return dist (q, a + t * d);
}

bool linetrial (const cursor &c, std::size_t j, const std::optional<pt> &t, pt &end)
{
  const std::vector<pt> &p = c.r->points;
  if (j <= c.i || j >= p.size ())
    return false;
  pt e = p[j];
  if (t)
    {
      const double ahead = dot (e - c.S, *t);
      if (! (ahead > 0))
        return false;
      // Continue the previous piece exactly; only the run's end stays put.
      if (j != p.size () - 1)
        e = c.S + ahead * *t;
    }
  if (! (dist (e, c.S) > 0))
    return false;
  if (! covers (
        c, j, [&] (pt q) { return segdist (q, c.S, e); },
        linetest (c.S, e, c.tol, c.index ? c.index->scale : 0)))
    return false;
  end = e;
  return true;
}

piece linepiece (pt start, pt end)
{
  piece out;
  out.type = piece::line;
  out.points = {start, end};
  return out;
}

bool lineto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out)
{
  pt e;
  if (! linetrial (c, j, t, e))
    return false;
  out = linepiece (c.S, e);
  return true;
}

bool arctrial (const cursor &c, std::size_t j, const std::optional<pt> &t, arc &out)
{
  const std::vector<pt> &p = c.r->points;
  const std::vector<double> &l = c.r->lengths;
  if (j <= c.i || j >= p.size ())
    return false;
  arc a;
  if (t)
    {
      const pt e = p[j], d = e - c.S;
      const double den = 2 * cross (*t, d);
      if (! (1e-12 * norm (d) < std::fabs (den)))
        return false;
      const double k = dot (d, d) / den;
      a.centre = c.S + k * pt {-t->y, t->x};
      a.radius = std::fabs (k);
      a.ccw = k > 0;
      a.start = c.S;
      a.end = e;
    }
  else
    {
      if (j < c.i + 2)
        return false;
      const double half = (l[c.i] + l[j]) / 2;
      std::size_t mid = firstatleast (l, c.i, j, half);
      mid = std::clamp (mid, c.i + 1, j - 1);
      if (! circle3 (c.S, p[mid], p[j], a))
        return false;
    }
  // Only the bounds of the sweep matter here; the angle is found when a piece
  // is made of the arc.
  const bool short_ = plainlyshort (a);
  if (! short_)
    {
      const double sweep = sweepof (a);
      if (! (sweep > 0) || sweep > halfturn)
        return false;
    }
  if (! (a.radius <= (l.back () + 1) * 1e6))
    return false;
  const bool halfturnatmost = short_ || sweepof (a) <= 3.141592653589793;
  if (! covers (c, j, arcdistance (a, halfturnatmost),
                arctest (a, halfturnatmost, c.tol, c.index ? c.index->scale : 0)))
    return false;
  out = a;
  return true;
}

piece arcpiece (arc a)
{
  a.sweep = sweepof (a);
  piece out;
  out.type = piece::arc;
  out.points = {a.start, rotated (a.start, a.centre, a.ccw ? a.sweep / 2 : -a.sweep / 2), a.end};
  return out;
}

bool arcto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out, double &sweep)
{
  arc a;
  if (! arctrial (c, j, t, a))
    return false;
  out = arcpiece (a);
  sweep = sweepof (a);
  return true;
}

}

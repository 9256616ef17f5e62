#include "fitlines.h"

#include <algorithm>
#include <cmath>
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

// Every run point from i+1 to j, and every midpoint of the segment leading to
// it (from S for the first), lies within tol by the distance given.
template <class distance>
bool covers (const cursor &c, std::size_t j, distance d)
{
  const std::vector<pt> &p = c.r->points;
  pt prev = c.S;
  for (std::size_t k = c.i + 1; k <= j; k++)
    {
      if (! (d (p[k]) <= c.tol) || ! (d (0.5 * (prev + p[k])) <= c.tol))
        return false;
      prev = p[k];
    }
  return true;
}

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

bool arc3 (pt p1, pt p2, pt p3, arc &out)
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
  c.sweep = turn (p1 - c.centre, p3 - c.centre, c.ccw);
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

bool lineto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out)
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
  if (! covers (c, j, [&] (pt q) { return segdist (q, c.S, e); }))
    return false;
  out = piece ();
  out.type = piece::line;
  out.points = {c.S, e};
  return true;
}

bool arcto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out, double &sweep)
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
      a.sweep = turn (a.start - a.centre, a.end - a.centre, a.ccw);
      if (! (a.sweep > 0) || a.sweep > halfturn)
        return false;
    }
  else
    {
      if (j < c.i + 2)
        return false;
      const double half = (l[c.i] + l[j]) / 2;
      std::size_t mid = std::size_t (
        std::lower_bound (l.begin () + std::ptrdiff_t (c.i), l.begin () + std::ptrdiff_t (j), half)
        - l.begin ());
      mid = std::clamp (mid, c.i + 1, j - 1);
      if (! arc3 (c.S, p[mid], p[j], a) || a.sweep > halfturn)
        return false;
    }
  if (! (a.radius <= (l.back () + 1) * 1e6))
    return false;
  if (! covers (c, j, [&] (pt q) { return a.dist (q); }))
    return false;
  out = piece ();
  out.type = piece::arc;
  out.points = {a.start, rotated (a.start, a.centre, a.ccw ? a.sweep / 2 : -a.sweep / 2), a.end};
  sweep = a.sweep;
  return true;
}

}

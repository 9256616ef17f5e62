#include "hull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mesh {

namespace {

const double pi = 3.141592653589793, twopi = 2 * pi;

bool finite (pt p)
{
  return std::isfinite (p.x) && std::isfinite (p.y);
}

pt along (const prim &l, double phi)
{
  return {l.centre.x + l.radius * std::cos (phi), l.centre.y + l.radius * std::sin (phi)};
}

double support (const prim &l, double phi)
{
  return l.centre.x * std::cos (phi) + l.centre.y * std::sin (phi) + l.radius;
}

// Whether the direction phi lies within the arc (a point takes every one).
bool within (const prim &l, double phi)
{
  if (! l.isarc)
    return true;
  double d = std::fmod (phi - l.a0, twopi);
  if (d < 0)
    d += twopi;
  return d <= l.a1 - l.a0 + 1e-12;
}

// The direction of the outer common tangent from m to l in [theta, theta +
// 2 pi), past theta; NaN when there is none (same centre, one circle inside
// the other).
double tangent (const prim &m, const prim &l, double theta)
{
  const pt d = l.centre - m.centre;
  const double dd = norm (d), dr = m.radius - l.radius;
  if (dd <= (norm (m.centre) + 1) * 1e-14 || std::abs (dr) > dd * 1.000000000001)
    return NAN;
  double phi = std::atan2 (d.y, d.x) - std::acos (std::min (1.0, std::max (-1.0, dr / dd)));
  phi = std::fmod (phi - theta, twopi);
  if (phi < 0)
    phi += twopi;
  phi += theta;
  if (! (phi > theta + 1e-12))
    phi += twopi;
  return phi;
}

// The primitive of greatest value among those that take part, ties within
// eps going to the larger radius; the first when none takes part.
template <class Value, class Part>
std::size_t best (const std::vector<prim> &prims, double eps, Value value, Part part)
{
  std::size_t got = 0;
  double top = -INFINITY;
  bool any = false;
  for (std::size_t i = 0; i < prims.size (); i++)
    {
      if (! part (prims[i]))
        continue;
      const double v = value (prims[i]);
      if (! any || v > top + eps || (v >= top - eps && prims[i].radius > prims[got].radius))
        {
          got = i;
          top = v;
          any = true;
        }
    }
  return got;
}

piece line (pt a, pt b)
{
  piece p;
  p.type = piece::line;
  p.points = {a, b};
  return p;
}

}

prim arcrow (double x, double y, double radius, double start, double end)
{
  prim p;
  p.centre = {x, y};
  p.radius = radius;
  p.a0 = std::fmod (start, twopi);
  if (p.a0 < 0)
    p.a0 += twopi;
  p.a1 = p.a0 + std::fmin (end - start, twopi);
  p.isarc = true;
  return p;
}

std::vector<pt> pointhull (std::vector<pt> points)
{
  std::sort (points.begin (), points.end (),
             [] (pt a, pt b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  if (points.size () <= 2)
    return points;
  std::vector<pt> h;
  auto add = [&] (pt p, std::size_t floor) {
    while (h.size () > floor && cross (h.back () - h[h.size () - 2], p - h[h.size () - 2]) <= 0)
      h.pop_back ();
    h.push_back (p);
  };
  for (const pt &p : points)
    add (p, 1);
  const std::size_t lower = h.size ();
  for (std::size_t i = points.size () - 1; i-- > 0;)
    add (points[i], lower);
  h.pop_back ();
  return h;
}

std::vector<piece> hull (const std::vector<pt> &points, const std::vector<prim> &arcs)
{
  std::vector<pt> set;
  for (const pt &p : points)
    if (finite (p))
      set.push_back (p);
  std::vector<prim> kept;
  for (const prim &a : arcs)
    if (finite (a.centre) && std::isfinite (a.radius) && std::isfinite (a.a0)
        && std::isfinite (a.a1))
      {
        kept.push_back (a);
        set.push_back (along (a, a.a0));
        set.push_back (along (a, a.a1));
      }
  std::vector<prim> prims;
  for (const pt &p : pointhull (std::move (set)))
    prims.push_back ({p, 0, 0, 0, false});
  prims.insert (prims.end (), kept.begin (), kept.end ());
  std::vector<piece> out;
  if (prims.empty ())
    return out;

  double scale = 1;
  for (const prim &l : prims)
    scale = std::max (scale, norm (l.centre) + l.radius);
  const double eps = 1e-12 * scale;

  std::size_t cur = best (
    prims, eps, [] (const prim &l) { return l.centre.x + 1e-9 * l.centre.y + l.radius; },
    [] (const prim &l) { return within (l, 1e-9); });
  const pt start = prims[cur].centre + pt {prims[cur].radius, 0};
  double theta = 0;
  pt u = start;
  const std::size_t steps = 4 * prims.size () + 8;
  for (std::size_t step = 0; step < steps; step++)
    {
      const prim &m = prims[cur];
      double next = INFINITY;
      if (m.isarc)
        {
          double d = std::fmod (m.a1 - theta, twopi);
          if (d < 0)
            d += twopi;
          if (theta + d > theta + 1e-12)
            next = theta + d;
        }
      for (std::size_t i = 0; i < prims.size (); i++)
        if (i != cur)
          {
            const double phi = tangent (m, prims[i], theta);
            if (phi < next && within (prims[i], phi))
              next = phi;
          }

      if (m.isarc)
        {
          const double to = next >= twopi - 1e-12 ? twopi : next;
          const int parts = to - theta > pi + 1e-9 ? 2 : 1;
          const double part = (to - theta) / parts;
          for (int k = 0; k < parts; k++)
            if (part > 1e-12)
              {
                const double a = theta + k * part;
                piece p;
                p.type = piece::arc;
                p.points = {u, along (m, a + part / 2), along (m, a + part)};
                u = p.points[2];
                out.push_back (std::move (p));
              }
        }
      else
        u = m.centre;

      if (next >= twopi - 1e-12)
        {
          if (dist (start, u) > eps)
            out.push_back (line (u, start));
          else if (! out.empty ())
            out.back ().points.back () = start;
          break;
        }
      const double ahead = next + 1e-9;
      cur = best (
        prims, eps, [&] (const prim &l) { return support (l, ahead); },
        [&] (const prim &l) { return within (l, ahead); });
      const pt v = along (prims[cur], next);
      if (dist (v, u) > eps)
        {
          out.push_back (line (u, v));
          u = v;
        }
      theta = next;
    }
  return out;
}

}

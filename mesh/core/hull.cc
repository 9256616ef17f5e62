#include "hull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mesh {

namespace {

const double pi = 3.141592653589793, twopi = 2 * pi;

pt along (const prim &l, double phi)
{
  return {l.centre.x + l.radius * std::cos (phi), l.centre.y + l.radius * std::sin (phi)};
}

double supportvalue (const prim &l, double phi)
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
  // A direction a rounding error before the start lies at the start, not
  // almost a full turn past it.
  if (d >= twopi - 1e-12)
    d = 0;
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

// The primitive of greatest value among those listed that take part, ties
// within eps going to the larger radius, then to the one whose support
// point in direction dir lies farther along the way the wrap turns: the
// nearer of two points on one tangent line would be taken again and the
// farther one lost. The first when none takes part.
template <class Value, class Part>
std::size_t best (const std::vector<prim> &prims, const std::vector<std::size_t> &list, double eps,
                  double dir, Value value, Part part)
{
  const pt way {-std::sin (dir), std::cos (dir)};
  auto ahead = [&] (std::size_t i) { return dot (along (prims[i], dir), way); };
  std::size_t got = 0;
  double top = -INFINITY;
  bool any = false;
  for (const std::size_t i : list)
    {
      if (! part (prims[i]))
        continue;
      const double v = value (prims[i]);
      if (! any || v > top + eps
          || (v >= top - eps
              && (prims[i].radius > prims[got].radius
                  || (prims[i].radius == prims[got].radius && ahead (i) > ahead (got)))))
        {
          got = i;
          top = v;
          any = true;
        }
    }
  return got;
}

double tosegment (pt p, pt a, pt b)
{
  const pt d = b - a;
  const double len = dot (d, d);
  const double t = len > 0 ? std::min (1.0, std::max (0.0, dot (p - a, d) / len)) : 0;
  return dist (p, a + t * d);
}

// How far p lies outside the triangle (a, x, b): 0 inside, else its
// distance to the nearest side; NaN or infinite corners put it far out.
double outside (pt p, pt a, pt x, pt b)
{
  const double s = cross (x - a, b - a);
  const double c1 = cross (x - a, p - a), c2 = cross (b - x, p - x), c3 = cross (a - b, p - b);
  if (s != 0 && (s > 0 ? c1 >= 0 && c2 >= 0 && c3 >= 0 : c1 <= 0 && c2 <= 0 && c3 <= 0))
    return 0;
  const double d = std::min ({tosegment (p, a, x), tosegment (p, x, b), tosegment (p, b, a)});
  return std::isnan (d) ? INFINITY : d;
}

// A tree over the primitives, so that each wrap step looks at the few that
// can decide it. Each node keeps a few corner points whose hull holds its
// centres, and its largest radius: no disc of the node reaches past their
// support, which bounds both the tangent direction and the support value.
// The hull vertices (the first `vertices' primitives) split by their order
// around the hull, and a run of them lies in the triangle of its end points
// and the meeting point of its end edges' lines, which hugs the run as
// closely as the hull curves; the arcs split by position, in boxes.
class primtree
{
public:
  primtree (const std::vector<prim> &prims, std::size_t vertices)
    : prims (prims), order (prims.size ())
  {
    for (std::size_t i = 0; i < order.size (); i++)
      order[i] = i;
    for (const prim &l : prims)
      scale = std::max (scale, std::hypot (l.centre.x, l.centre.y) + std::abs (l.radius));
    const std::size_t arcs = prims.size () - vertices;
    if (vertices && arcs)
      {
        node root = bounds (0, prims.size ());
        nodes.push_back (root);
        root.kids = build (0, vertices, true);
        root.other = build (vertices, arcs, false);
        nodes[0] = root;
      }
    else
      build (0, prims.size (), vertices > 0);
  }

  // The smallest tangent direction from primitive cur to another past
  // theta, or below when that is smaller.
  double tangents (std::size_t cur, double theta, double below) const
  {
    visittangents (0, cur, theta, below);
    return below;
  }

  // The primitive of greatest support in direction psi, ties as in best.
  std::size_t support (double psi, double eps) const
  {
    const pt u {std::cos (psi), std::sin (psi)};
    double top = -INFINITY;
    visitsupport (0, psi, u, top);
    // Near-ties are settled among every primitive within a thousand eps
    // of the top, in list order, as a scan of the whole list settles them.
    std::vector<std::size_t> near;
    if (top > -INFINITY)
      gather (0, psi, u, top - fudge (), near);
    std::sort (near.begin (), near.end ());
    return best (
      prims, near, eps, psi, [&] (const prim &l) { return supportvalue (l, psi); },
      [&] (const prim &l) { return within (l, psi); });
  }

private:
  struct node
  {
    pt corner[4];
    int corners = 0;
    double rmax = 0;
    std::size_t first = 0, count = 0;
    std::size_t kids = 0, other = 0;  // the two children; 0 for a leaf
  };

  const std::vector<prim> &prims;
  std::vector<std::size_t> order;
  std::vector<node> nodes;
  double scale = 1;

  double fudge () const { return 1e-9 * scale; }

  // The box of the centres of order[first, first + count).
  node bounds (std::size_t first, std::size_t count) const
  {
    node n;
    n.first = first;
    n.count = count;
    pt lo {INFINITY, INFINITY}, hi {-INFINITY, -INFINITY};
    for (std::size_t k = first; k < first + count; k++)
      {
        const prim &l = prims[order[k]];
        lo = {std::min (lo.x, l.centre.x), std::min (lo.y, l.centre.y)};
        hi = {std::max (hi.x, l.centre.x), std::max (hi.y, l.centre.y)};
        n.rmax = std::max (n.rmax, std::abs (l.radius));
      }
    n.corner[0] = lo;
    n.corner[1] = hi;
    n.corner[2] = {lo.x, hi.y};
    n.corner[3] = {hi.x, lo.y};
    n.corners = 4;
    return n;
  }

  std::size_t build (std::size_t first, std::size_t count, bool run)
  {
    const std::size_t at = nodes.size ();
    nodes.push_back ({});
    node n = bounds (first, count);
    if (run && count >= 3)
      {
        // A run that turns by less than a quarter circle lies in its
        // triangle; rounding can leave a vertex a little outside, and a
        // run that nearly doubles back has no triangle worth the name, so
        // the triangle is taken only when it holds every vertex closely.
        const pt a = prims[first].centre, b = prims[first + count - 1].centre;
        const pt da = prims[first + 1].centre - a, db = b - prims[first + count - 2].centre;
        const double turn = cross (da, db);
        if (turn > 0 && dot (da, db) > 0)
          {
            const pt x = a + (cross (b - a, db) / turn) * da;
            double out = 0;
            for (std::size_t k = first; k < first + count && out <= fudge (); k++)
              out = std::max (out, outside (prims[k].centre, a, x, b));
            if (out <= fudge ())
              {
                n.corner[0] = a;
                n.corner[1] = x;
                n.corner[2] = b;
                n.corners = 3;
                n.rmax = out;
              }
          }
      }
    if (count > 8)
      {
        const std::size_t half = count / 2;
        if (! run)
          {
            const bool alongx =
              std::abs (n.corner[1].x - n.corner[0].x) >= std::abs (n.corner[1].y - n.corner[0].y);
            std::nth_element (order.begin () + std::ptrdiff_t (first),
                              order.begin () + std::ptrdiff_t (first + half),
                              order.begin () + std::ptrdiff_t (first + count),
                              [&] (std::size_t i, std::size_t j) {
                                return alongx ? prims[i].centre.x < prims[j].centre.x
                                              : prims[i].centre.y < prims[j].centre.y;
                              });
          }
        n.kids = build (first, half, run);
        n.other = build (first + half, count - half, run);
      }
    nodes[at] = n;
    return at;
  }

  // No tangent from m to a disc of the node comes before this direction
  // (a little early, for rounding): where a corner, with the node's largest
  // radius, first reaches m's support from theta on.
  double earliest (const node &n, const prim &m, double theta) const
  {
    double first = INFINITY;
    for (int k = 0; k < n.corners; k++)
      {
        const pt d = n.corner[k] - m.centre;
        const double ratio = (m.radius - n.rmax) / norm (d);
        if (! (ratio < 1 + 1e-9))
          continue;  // never reaches m's support
        if (ratio <= -1)
          return theta;
        const double wide = std::acos (std::min (ratio, 1.0));
        double into = std::fmod (theta - (std::atan2 (d.y, d.x) - wide), twopi);
        if (into < 0)
          into += twopi;
        if (into <= 2 * wide + 1e-6)
          return theta;
        first = std::min (first, theta + twopi - into);
      }
    return first - 1e-6;
  }

  void visittangents (std::size_t at, std::size_t cur, double theta, double &below) const
  {
    const node &n = nodes[at];
    const prim &m = prims[cur];
    if (! n.kids)
      {
        for (std::size_t k = n.first; k < n.first + n.count; k++)
          {
            const std::size_t i = order[k];
            if (i == cur)
              continue;
            const double phi = tangent (m, prims[i], theta);
            if (phi < below && within (prims[i], phi))
              below = phi;
          }
        return;
      }
    const double a = earliest (nodes[n.kids], m, theta);
    const double b = earliest (nodes[n.other], m, theta);
    const std::size_t lo = a <= b ? n.kids : n.other, hi = a <= b ? n.other : n.kids;
    if (std::min (a, b) <= below)
      visittangents (lo, cur, theta, below);
    if (std::max (a, b) <= below)
      visittangents (hi, cur, theta, below);
  }

  double reach (const node &n, pt u) const
  {
    double top = -INFINITY;
    for (int k = 0; k < n.corners; k++)
      top = std::max (top, dot (n.corner[k], u));
    return top + n.rmax + fudge ();
  }

  void visitsupport (std::size_t at, double psi, pt u, double &top) const
  {
    const node &n = nodes[at];
    if (reach (n, u) < top)
      return;
    if (! n.kids)
      {
        for (std::size_t k = n.first; k < n.first + n.count; k++)
          if (within (prims[order[k]], psi))
            top = std::max (top, supportvalue (prims[order[k]], psi));
        return;
      }
    const bool kidsfirst = reach (nodes[n.kids], u) >= reach (nodes[n.other], u);
    visitsupport (kidsfirst ? n.kids : n.other, psi, u, top);
    visitsupport (kidsfirst ? n.other : n.kids, psi, u, top);
  }

  void gather (std::size_t at, double psi, pt u, double floor, std::vector<std::size_t> &out) const
  {
    const node &n = nodes[at];
    if (reach (n, u) < floor)
      return;
    if (! n.kids)
      {
        for (std::size_t k = n.first; k < n.first + n.count; k++)
          if (within (prims[order[k]], psi) && supportvalue (prims[order[k]], psi) >= floor)
            out.push_back (order[k]);
        return;
      }
    gather (n.kids, psi, u, floor, out);
    gather (n.other, psi, u, floor, out);
  }
};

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

std::vector<piece> hull (const std::vector<pt> &points, const std::vector<prim> &arcs, bool pruned)
{
  std::vector<pt> set;
  for (const pt &p : points)
    if (finite (p))
      set.push_back (p);
  std::vector<prim> kept;
  for (const prim &a : arcs)
    if (finite (a.centre) && std::isfinite (a.radius) && std::isfinite (a.a0)
        && std::isfinite (a.a1))
      kept.push_back (a);

  // Coordinates near the largest double would overflow in the differences
  // and squares of the wrap: they are brought down by a power of two, which
  // is exact, and the outline is brought back up.
  double big = 0;
  for (const pt &p : set)
    big = std::max ({big, std::abs (p.x), std::abs (p.y)});
  for (const prim &a : kept)
    big = std::max ({big, std::abs (a.centre.x), std::abs (a.centre.y), std::abs (a.radius)});
  const int down = big > 0x1p500 ? std::ilogb (big) - 500 : 0;
  if (down)
    {
      for (pt &p : set)
        p = {std::ldexp (p.x, -down), std::ldexp (p.y, -down)};
      for (prim &a : kept)
        {
          a.centre = {std::ldexp (a.centre.x, -down), std::ldexp (a.centre.y, -down)};
          a.radius = std::ldexp (a.radius, -down);
        }
    }
  for (const prim &a : kept)
    {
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

  std::vector<std::size_t> all (prims.size ());
  for (std::size_t i = 0; i < all.size (); i++)
    all[i] = i;
  const primtree tree (prims, prims.size () - kept.size ());
  std::size_t cur = best (
    prims, all, eps, 1e-9, [] (const prim &l) { return l.centre.x + 1e-9 * l.centre.y + l.radius; },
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
      if (pruned)
        next = tree.tangents (cur, theta, next);
      else
        for (std::size_t i = 0; i < prims.size (); i++)
          {
            const double phi = i == cur ? NAN : tangent (m, prims[i], theta);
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
      cur = pruned
              ? tree.support (ahead, eps)
              : best (
                prims, all, eps, ahead, [&] (const prim &l) { return supportvalue (l, ahead); },
                [&] (const prim &l) { return within (l, ahead); });
      const pt v = along (prims[cur], next);
      if (dist (v, u) > eps)
        {
          out.push_back (line (u, v));
          u = v;
        }
      theta = next;
    }
  if (down)
    for (piece &p : out)
      for (pt &q : p.points)
        q = {std::ldexp (q.x, down), std::ldexp (q.y, down)};
  return out;
}

}

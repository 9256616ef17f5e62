#include "fitoutline.h"

#include <algorithm>
#include <cmath>

#include "reporting.h"
#include "fitcorners.h"
#include "fitgreedy.h"
#include "fitlines.h"
#include "fitsplines.h"

namespace mesh {

namespace {

// Distance without underflow: with tol 0 only exact repeats may go.
double apart (pt a, pt b)
{
  return std::hypot (a.x - b.x, a.y - b.y);
}

double extentof (const std::vector<pt> &p)
{
  if (p.empty ())
    return 0;
  pt lo = p[0], hi = p[0];
  for (const pt &q : p)
    {
      lo = {std::min (lo.x, q.x), std::min (lo.y, q.y)};
      hi = {std::max (hi.x, q.x), std::max (hi.y, q.y)};
    }
  return std::hypot (hi.x - lo.x, hi.y - lo.y);
}

// Two arcs when every point and segment midpoint of the closed chain lies on
// the circle through its points at a third and two thirds of the way round.
bool fullcircle (const std::vector<pt> &p, double tol, std::vector<piece> &out)
{
  const std::size_t n = p.size ();
  const std::vector<double> l = cumulative (p, true);
  const double per = l[n];
  const std::size_t i1 =
    std::size_t (std::lower_bound (l.begin (), l.end (), per / 3) - l.begin ());
  const std::size_t i2 =
    std::size_t (std::lower_bound (l.begin (), l.end (), 2 * per / 3) - l.begin ());
  arc c;
  if (! (i2 < n && i1 != 0 && i2 > i1 && arc3 (p[0], p[i1], p[i2], c)))
    return false;
  auto on = [&] (pt q) { return std::fabs (dist (q, c.centre) - c.radius) <= tol; };
  for (std::size_t k = 0; k < n; k++)
    if (! on (p[k]) || ! on (0.5 * (p[k] + p[(k + 1) % n])))
      return false;
  // Quarter turns by swapping coordinates stay exact.
  auto quarter = [&] (pt q) {
    const pt r = q - c.centre;
    return c.centre + (c.ccw ? pt {-r.y, r.x} : pt {r.y, -r.x});
  };
  const pt s = p[0], o = 2.0 * c.centre - s;
  piece a;
  a.type = piece::arc;
  a.points = {s, quarter (s), o};
  piece b;
  b.type = piece::arc;
  b.points = {o, quarter (o), s};
  out = {a, b};
  return true;
}

// The closed chain once round from point k back to it.
run around (const std::vector<pt> &p, std::size_t k)
{
  const std::size_t n = p.size ();
  std::vector<pt> q;
  q.reserve (n + 1);
  for (std::size_t s = 0; s <= n; s++)
    q.push_back (p[(k + s) % n]);
  return makerun (std::move (q));
}

// A closed chain without corners: fitted from its sharpest point, then again
// from the end of the first piece so that the seam falls on a piece boundary.
std::vector<piece> closedloop (const std::vector<pt> &p, fitmode mode, double tol, double extent)
{
  std::vector<piece> out;
  if (mode >= witharcs && fullcircle (p, tol, out))
    return out;
  const std::size_t n = p.size ();
  std::size_t start = 0;
  double sharpest = -1;
  for (std::size_t k = 0; k < n; k++)
    {
      const pt u = p[k] - p[(k + n - 1) % n], v = p[(k + 1) % n] - p[k];
      const double a = std::atan2 (std::fabs (cross (u, v)), dot (u, v));
      if (a > sharpest)
        sharpest = a, start = k;
    }
  // Only the first piece's end is needed from this pass, and whether others
  // follow it.
  out = fitrun (around (p, start), mode, tol, extent, 1);
  if (out.empty () || (out.size () == 1 && out[0].to == n))
    return out;
  const run r = around (p, (start + out[0].to) % n);
  out = fitrun (r, mode, tol, extent);
  if (out.size () >= 2 && out.back ().type == piece::spline)
    {
      // Smooth across the seam: the last spline refitted between the
      // tangents of its neighbours on either side.
      const piece &last = out.back ();
      piece sp;
      if (splinefit (r, last.from, last.to, last.points.front (), last.points.back (),
                     endtangent (out[out.size () - 2]), starttangent (out[0]), tol, sp))
        {
          sp.from = last.from;
          sp.to = last.to;
          out.back () = std::move (sp);
        }
    }
  return out;
}

}

std::vector<piece> fitpolygon (std::vector<pt> points, bool closed, fitmode mode, double tol,
                               double angle, double length)
{
  const double near = 1e-9 * tol;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < points.size (); k++)
    if (kept == 0 || apart (points[k], points[kept - 1]) > near)
      points[kept++] = points[k];
  points.resize (kept);
  if (closed)
    while (points.size () >= 2 && apart (points.back (), points.front ()) <= near)
      points.pop_back ();

  const std::size_t n = points.size ();
  const double extent = extentof (points);
  if (n < 2 || (n == 2 && closed))
    return {};
  if (n == 2)
    return fitrun (makerun (points), mode, tol, extent);

  std::vector<corner> cut = corners (points, closed, tol, angle, length);
  if (closed && cut.empty ())
    return closedloop (points, mode, tol, extent);
  if (! closed)
    {
      cut.insert (cut.begin (), corner {0, points[0]});
      cut.push_back ({n - 1, points[n - 1]});
    }

  std::vector<piece> out;
  const std::size_t runs = closed ? cut.size () : cut.size () - 1;
  for (std::size_t c = 0; c < runs; c++)
    {
      const corner &a = cut[c], &b = cut[(c + 1) % cut.size ()];
      std::vector<pt> q {a.at};
      std::size_t steps = (b.index + n - a.index) % n;
      if (steps == 0)
        steps = n;  // one corner: once round the whole chain
      for (std::size_t s = 1; s < steps; s++)
        {
          const pt &v = points[(a.index + s) % n];
          if (apart (v, q.back ()) > near)
            q.push_back (v);
        }
      if (q.size () > 1 && apart (q.back (), b.at) <= near)
        q.back () = b.at;
      else
        q.push_back (b.at);
      // Two corners refined onto one point leave nothing to fit between them.
      if (q.size () == 2 && q[0] == q[1])
        continue;
      std::vector<piece> part = fitrun (makerun (std::move (q)), mode, tol, extent);
      out.insert (out.end (), std::make_move_iterator (part.begin ()),
                  std::make_move_iterator (part.end ()));
    }
  return out;
}

void needfinite (const std::vector<pt> &points, const std::string &caller)
{
  for (const pt &p : points)
    if (! std::isfinite (p.x) || ! std::isfinite (p.y))
      callerfails (caller, "P holds a coordinate that is not finite.");
}

}

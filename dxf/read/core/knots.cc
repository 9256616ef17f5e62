/*
 * Prepares spline and ellipse data as NURBS curves. splinetags collects a record's groups as they
 * come; clampednurbs checks control data and, where the knots are not clamped, has insertknot add
 * knots at both ends of the domain before cutting off what lies outside. ellipseof reads an arc in
 * the terms that ellipsenurbs takes and turns into quadratic segments. Data that makes no curve is
 * refused by throwing Bad.
 */
#include "knots.h"

#include <cmath>
#include <cstdint>

#include "entities.h"
#include "scan.h"

namespace dxf {

SplineIn splinetags (const Rec &r, double scale)
{
  SplineIn s;
  for (const Pair &p : r.pairs)
    {
      const double v = pairnum (p);
      switch (p.code)
        {
        case 71:
          s.degree = toint (v);
          break;
        case 70:
          s.flags = toint (v);
          break;
        case 40:
          s.knots.push_back (v);
          break;
        case 41:
          s.weights.push_back (v);
          break;
        case 10:
          s.controls.push_back ({v * scale, 0, 0});
          break;
        case 20:
        case 30:
          // 20 and 30 complete the point that the latest 10 opened, as 21 and 31 do for 11; with
          // no point open yet they are ignored.
          if (! s.controls.empty ())
            (p.code == 20 ? s.controls.back ().y : s.controls.back ().z) = v * scale;
          break;
        case 11:
          s.fits.push_back ({v * scale, 0, 0});
          break;
        case 21:
        case 31:
          if (! s.fits.empty ())
            (p.code == 21 ? s.fits.back ().y : s.fits.back ().z) = v * scale;
          break;
        case 12:
          s.start.x = v;
          s.hasstart = true;
          break;
        case 22:
          s.start.y = v;
          break;
        case 32:
          s.start.z = v;
          break;
        case 13:
          s.end.x = v;
          s.hasend = true;
          break;
        case 23:
          s.end.y = v;
          break;
        case 33:
          s.end.z = v;
          break;
        default:
          break;
        }
    }
  // A tangent of zero length has no direction, so it counts as absent.
  if (norm (s.start) == 0)
    s.hasstart = false;
  if (norm (s.end) == 0)
    s.hasend = false;
  return s;
}

void insertknot (int degree, std::vector<double> &knots, std::vector<Hrow> &rows, double u,
                 bool right)
{
  const std::int64_t p = degree;
  // k becomes the span holding u, closed on the left or, with right, closed on the right. At the
  // end of the domain the left-closed span would lie past the last row and be refused.
  std::int64_t k = 0;
  for (std::size_t i = 0; i + 1 < knots.size (); i++)
    if (right ? knots[i] < u && u <= knots[i + 1] : knots[i] <= u && u < knots[i + 1])
      k = static_cast<std::int64_t> (i);
  const std::int64_t n = static_cast<std::int64_t> (rows.size ());
  // Below the degree the blend would reach before the first row.
  if (p < 1 || k >= n || k < p || k + p >= static_cast<std::int64_t> (knots.size ()))
    throw Bad {"invalid"};
  // In place: the rows after k move up by one, and the p rows up to k
  // blend with the row before them, last first so each reads old rows.
  const Hrow last = rows[k];
  rows.insert (rows.begin () + k + 1, last);
  for (std::int64_t i = k; i > k - p; i--)
    {
      const double d = knots[i + p] - knots[i];
      // With degree 2, knots 0 1 2 3 4 5 and u = 2, k is 2: row 2 takes the old row 1 (a = 0) and
      // row 1 the mean of rows 0 and 1 (a = 0.5). Where d is 0 the row before is taken whole,
      // which avoids a division by zero.
      const double a = d == 0 ? 0 : (u - knots[i]) / d;
      Hrow &r = rows[i];
      const Hrow &q = rows[i - 1];
      r = {a * r.x + (1 - a) * q.x, a * r.y + (1 - a) * q.y, a * r.z + (1 - a) * q.z,
           a * r.w + (1 - a) * q.w};
    }
  knots.insert (knots.begin () + k + 1, u);
}

namespace {

// Exact comparison is enough, as clampednurbs takes u from these same knots.
std::int64_t copies (const std::vector<double> &knots, double u)
{
  std::int64_t c = 0;
  for (double k : knots)
    c += k == u;
  return c;
}

bool clamped (const std::vector<double> &k, std::size_t p)
{
  // Clamped means that the first p + 1 knots are equal and so are the last p + 1. The caller must
  // have checked that there are more than p knots.
  for (std::size_t i = 1; i <= p; i++)
    if (k[i] != k[0] || k[k.size () - 1 - i] != k.back ())
      return false;
  return true;
}

}

Nurbs clampednurbs (int degree, Nurbs n)
{
  const std::size_t np = n.points.size ();
  if (n.weights.size () != np)
    n.weights.assign (np, 1.0);
  if (degree < 1)
    throw Bad {"invalid"};
  const std::size_t p = static_cast<std::size_t> (degree);
  // In 64 bits: a degree near the int range must not wrap the sums.
  if (static_cast<std::uint64_t> (n.knots.size ())
        != static_cast<std::uint64_t> (np) + static_cast<std::uint64_t> (p) + 1
      || np < p + 1)
    throw Bad {"invalid"};
  // Sorted knots also keep equal values side by side, which the cut at the end relies on.
  for (std::size_t i = 0; i < n.knots.size (); i++)
    if (! std::isfinite (n.knots[i]) || (i > 0 && n.knots[i] < n.knots[i - 1]))
      throw Bad {"invalid"};
  // The domain runs from knots[p] to knots[np]; with no length it holds no curve.
  if (! (n.knots[np] > n.knots[p]))
    throw Bad {"invalid"};
  if (clamped (n.knots, p))
    return n;

  // Coordinates are multiplied by their weights so that the linear blends in insertknot keep a
  // rational curve's shape; the division comes at the end.
  std::vector<Hrow> rows (np);
  for (std::size_t i = 0; i < np; i++)
    {
      const double w = n.weights[i];
      rows[i] = {w * n.points[i].x, w * n.points[i].y, w * n.points[i].z, w};
    }
  const double a = n.knots[p], b = n.knots[n.knots.size () - p - 1];
  // Each insertion adds one copy of its knot.
  for (std::int64_t c = copies (n.knots, a); c < static_cast<std::int64_t> (p); c++)
    insertknot (degree, n.knots, rows, a, false);
  for (std::int64_t c = copies (n.knots, b); c < static_cast<std::int64_t> (p); c++)
    insertknot (degree, n.knots, rows, b, true);
  std::size_t ia = 0, ib = n.knots.size ();
  for (std::size_t i = 0; i < n.knots.size (); i++)
    {
      if (n.knots[i] == a)
        ia = i;
      if (n.knots[i] == b && ib == n.knots.size ())
        ib = i;
    }
  // With degree 2, knots 0 1 2 3 4 5 have become 0 1 2 2 3 3 4 5, so ia is 3 and ib is 4. Knots 1
  // to 6 are kept and the outer two set to the domain's ends, giving 2 2 2 3 3 3 with rows 1 to 3.
  Nurbs out;
  out.knots.assign (n.knots.begin () + (ia - p), n.knots.begin () + (ib + p + 1));
  out.knots.front () = a;
  out.knots.back () = b;
  for (std::size_t i = ia - p; i < ib; i++)
    {
      const Hrow &r = rows[i];
      out.points.push_back ({r.x / r.w, r.y / r.w, r.z / r.w});
      out.weights.push_back (r.w);
    }
  return out;
}

Nurbs ellipsenurbs (V3 centre, V3 u, V3 v, double a, double b, double t0, double t1)
{
  if (! std::isfinite (t0) || ! std::isfinite (t1))
    throw Bad {"invalid"};
  const double turn = 2 * M_PI;
  // Adding a turn to a value like 1e300 changes nothing, and the loop below might never end, so
  // large parameters are first reduced to less than a turn.
  if (std::fabs (t0) > 12.566370614359172 || std::fabs (t1) > 12.566370614359172)
    {
      t0 = std::fmod (t0, turn);
      t1 = std::fmod (t1, turn);
    }
  // Equal parameters come out as a full turn.
  while (t0 >= t1)
    t1 += turn;
  const double sweep = t1 - t0;
  // The small subtraction keeps a sweep of exact quarters from rounding up to one segment more. A
  // full turn gives 4 segments, 9 points and 12 knots.
  int n = static_cast<int> (std::ceil (sweep / (M_PI / 2) - 1e-9));
  if (n < 2)
    n = 1;
  const double d = sweep / n, w = std::cos (d / 2);
  Nurbs e;
  for (int i = 0; i <= n; i++)
    {
      const double t = t0 + i * d;
      e.points.push_back (centre + (a * std::cos (t)) * u + (b * std::sin (t)) * v);
      e.weights.push_back (1);
      if (i == n)
        break;
      const double m = t0 + (i + 0.5) * d;
      // The middle control point sits where the tangents at the segment's ends meet, 1 / w times
      // as far out as the arc; for a quarter turn w is cos 45 degrees, about 0.707.
      e.points.push_back (centre + (a * std::cos (m) / w) * u + (b * std::sin (m) / w) * v);
      e.weights.push_back (w);
    }
  e.knots = {0, 0, 0};
  for (int i = 1; i < n; i++)
    {
      e.knots.push_back (i);
      e.knots.push_back (i);
    }
  e.knots.insert (e.knots.end (), {double (n), double (n), double (n)});
  return e;
}

EllipseArc ellipseof (const Rec &r, double scale)
{
  const V3 normal = normalof (r);
  EllipseArc e;
  e.centre = scale * r.pt (10, {0, 0, 0});
  const V3 m = scale * r.pt (11, {0, 0, 0});
  const double ratio = r.num (40, 1);
  e.a = norm (m);
  // Written as negated tests so that NaN is refused too.
  if (! (e.a > 0) || ! (ratio > 0))
    throw Bad {"invalid"};
  e.u = m / e.a;
  e.v = cross (normal, e.u);
  const double lv = norm (e.v);
  if (lv > 0)
    e.v = e.v / lv;
  e.b = ratio * e.a;
  // These are ellipse parameters already, so they need no conversion like the angles in
  // ellipseedge.
  e.t0 = r.num (41, 0);
  e.t1 = r.num (42, 2 * M_PI);
  return e;
}

}

// Positions along chains, arcs through three points, tangents, fitted lines
// and the line and arc trials of the piece fitter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fitlines.h"

using namespace mesh;

namespace {

const double pi = 3.141592653589793;

void near (pt got, pt want, double eps = 1e-12)
{
  EXPECT_NEAR (got.x, want.x, eps);
  EXPECT_NEAR (got.y, want.y, eps);
}

std::vector<pt> circlepoints (pt c, double r, double a0, double a1, int n)
{
  std::vector<pt> p;
  for (int k = 0; k <= n; k++)
    {
      const double a = a0 + (a1 - a0) * k / n;
      p.push_back ({c.x + r * std::cos (a), c.y + r * std::sin (a)});
    }
  return p;
}

}

TEST (fitlines, alongclampsandwraps)
{
  const std::vector<pt> sq {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<double> open = cumulative (sq, false), closed = cumulative (sq, true);
  ASSERT_EQ (open.size (), 4u);
  ASSERT_EQ (closed.size (), 5u);
  EXPECT_EQ (closed[4], 8);
  struct
  {
    bool closed;
    double s;
    pt want;
  } rows[] = {
    {false, 3, {2, 1}}, {false, -5, {0, 0}},   {false, 99, {0, 2}}, {false, 6, {0, 2}},
    {true, 7, {0, 1}},  {true, -1, {0, 1}},    {true, -9, {0, 1}},  {true, 8, {0, 0}},
    {true, 17, {1, 0}}, {true, 0.5, {0.5, 0}},
  };
  for (const auto &r : rows)
    near (along (sq, r.closed ? closed : open, r.closed, r.s), r.want);
}

TEST (fitlines, arc3throughthreepoints)
{
  arc a;
  // Three quarters of the unit circle about (1, 2), counter-clockwise.
  ASSERT_TRUE (arc3 ({2, 2}, {0, 2}, {1, 1}, a));
  near (a.centre, {1, 2});
  EXPECT_NEAR (a.radius, 1, 1e-12);
  EXPECT_TRUE (a.ccw);
  EXPECT_NEAR (a.sweep, 1.5 * pi, 1e-12);

  // Reversed: same circle and sweep, the other way round.
  arc b;
  ASSERT_TRUE (arc3 ({1, 1}, {0, 2}, {2, 2}, b));
  near (b.centre, a.centre, 1e-15);
  EXPECT_EQ (b.radius, a.radius);
  EXPECT_FALSE (b.ccw);
  EXPECT_NEAR (b.sweep, a.sweep, 1e-15);
  near (b.start, {1, 1}, 0);
  near (b.end, {2, 2}, 0);

  // Collinear and repeated points are refused and leave the arc alone.
  arc keep = a;
  EXPECT_FALSE (arc3 ({0, 0}, {1, 1}, {3, 3}, keep));
  EXPECT_FALSE (arc3 ({0, 0}, {0, 0}, {3, 1}, keep));
  EXPECT_FALSE (arc3 ({5, 1}, {2, 7}, {5, 1}, keep));
  EXPECT_FALSE (arc3 ({0, 0}, {1, 1e-13}, {2, 0}, keep));
  // The threshold grows with the square of the first leg.
  EXPECT_FALSE (arc3 ({-100, 0}, {0, 0}, {1, 1e-11}, keep));
  EXPECT_TRUE (arc3 ({-1, 0}, {0, 0}, {100, 1e-9}, keep));
  keep = a;
  near (keep.centre, a.centre, 0);
  EXPECT_EQ (keep.sweep, a.sweep);
}

TEST (fitlines, arcdistance)
{
  arc a;
  ASSERT_TRUE (arc3 ({1, 0}, {0, 1}, {-1, 0}, a));  // upper half of the unit circle
  const struct
  {
    pt q;
    double want;
  } rows[] = {
    {{0, 0}, 1},               // the centre
    {{0, 3}, 2},               // inside the sector
    {{0.6, 0.8}, 0},           // on the arc
    {{2, 0}, 1},               // on the start ray
    {{0, -2}, std::sqrt (5)},  // off the sector: nearer end point
    {{1, -0.5}, 0.5},
    {{-3, -1}, std::sqrt (5)},
  };
  for (const auto &r : rows)
    EXPECT_NEAR (a.dist (r.q), r.want, 1e-12) << r.q.x << ", " << r.q.y;
}

TEST (fitlines, tangents)
{
  piece ccw;
  ccw.type = piece::arc;
  ccw.points = {{1, 0}, {0, 1}, {-1, 0}};
  near (starttangent (ccw), {0, 1});
  near (endtangent (ccw), {0, -1});
  piece cw = ccw;
  cw.points = {{-1, 0}, {0, 1}, {1, 0}};
  near (starttangent (cw), {0, 1});
  near (endtangent (cw), {0, -1});

  piece l;
  l.type = piece::line;
  l.points = {{1, 1}, {4, 5}};
  near (starttangent (l), {0.6, 0.8});
  near (endtangent (l), {0.6, 0.8});

  piece s;
  s.type = piece::spline;
  s.points = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
  near (starttangent (s), {0, 1});
  near (endtangent (s), {0, -1});
}

TEST (fitlines, fitlinecentroidanddirection)
{
  // Open: the samples are the two ends and the points strictly between,
  // each once.
  const std::vector<pt> p {{0, 0}, {1, 0}, {2, 0}, {10, 0}};
  pt at, dir;
  fitline (p, cumulative (p, false), false, 0, 10, at, dir);
  near (at, {13.0 / 4, 0});
  near (dir, {1, 0});
  fitline (p, cumulative (p, false), false, 10, 0.5, at, dir);
  near (at, {5.25, 0});  // only (10, 0) and (0.5, 0)
  near (dir, {-1, 0});

  // Closed: a stretch across the seam sees points on both sides of it and
  // runs from a towards b.
  const std::vector<pt> sq {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}};
  const std::vector<double> l = cumulative (sq, true);
  fitline (sq, l, true, 14.5, 17, at, dir);  // from (0, 1.5) over (0, 0) to (1, 0)
  // Samples (0, 1.5), (0, 0) and (1, 0): centroid and principal axis.
  near (at, {1.0 / 3, 0.5});
  EXPECT_GT (dot (dir, pt {1, -1.5}), 0);
  fitline (sq, l, true, -2.5, -1, at, dir);  // (0, 2.5) over (0, 2) to (0, 1)
  near (at, {0, 11.0 / 6});
  near (dir, {0, -1});
}

TEST (fitlines, linetrial)
{
  const run r = makerun ({{0, 0}, {1, 0.01}, {2, 0}, {3, 0.5}, {4, 1}});
  cursor c {&r, 0, {0, 0}, 0.02};
  piece p;
  EXPECT_TRUE (lineto (c, 2, std::nullopt, p));
  EXPECT_EQ (p.type, piece::line);
  EXPECT_EQ (p.points[0], (pt {0, 0}));
  EXPECT_EQ (p.points[1], (pt {2, 0}));
  piece keep = p;
  EXPECT_FALSE (lineto (c, 3, std::nullopt, keep));  // (2, 0) is 0.33 off
  EXPECT_EQ (keep.points[1], (pt {2, 0}));

  // A tangent pointing away from the target refuses.
  EXPECT_FALSE (lineto (c, 2, pt {-1, 0}, keep));
  EXPECT_FALSE (lineto (c, 2, pt {0, 1}, keep));
  // Short of the run's end the line ends on the tangent ray...
  c.tol = 0.1;
  ASSERT_TRUE (lineto (c, 2, pt {1, 0}, p));
  EXPECT_EQ (p.points[1], (pt {2, 0}));
  const pt t = (1 / std::sqrt (1.0025)) * pt {1, 0.05};
  ASSERT_TRUE (lineto (c, 1, t, p));
  near (p.points[1], dot (pt {1, 0.01}, t) * t);
  // ... at the run's end it ends on the run's last point.
  c.i = 3;
  c.S = {3, 0.5};
  ASSERT_TRUE (lineto (c, 4, pt {1, 0}, p));
  EXPECT_EQ (p.points[1], (pt {4, 1}));
  // The midpoint of each segment counts as well as its end.
  const run v = makerun ({{0, 0}, {1, 1}, {2, 0}});
  cursor d {&v, 0, {0, 0}, 0.6};
  EXPECT_FALSE (lineto (d, 2, std::nullopt, p));
  d.tol = 1;
  EXPECT_TRUE (lineto (d, 2, std::nullopt, p));
}

TEST (fitlines, arctrial)
{
  // Points on the unit circle from angle 0 to 300 degrees, every 20.
  const run r = makerun (circlepoints ({0, 0}, 1, 0, 300 * pi / 180, 15));
  cursor c {&r, 0, r.points[0], 0.02};  // the chords' sagitta is 0.0152
  piece p;
  double sweep = 0;
  // Without a tangent at least two segments.
  EXPECT_FALSE (arcto (c, 1, std::nullopt, p, sweep));
  ASSERT_TRUE (arcto (c, 9, std::nullopt, p, sweep));  // 180 degrees
  EXPECT_NEAR (sweep, pi, 1e-12);
  EXPECT_EQ (p.type, piece::arc);
  ASSERT_EQ (p.points.size (), 3u);
  near (p.points[1], {0, 1});
  EXPECT_EQ (p.points[2], r.points[9]);
  // More than half a circle is never one arc.
  EXPECT_FALSE (arcto (c, 10, std::nullopt, p, sweep));
  EXPECT_FALSE (arcto (c, 15, std::nullopt, p, sweep));

  // With the tangent at the start: one segment is enough; the wrong way
  // round, or straight along the tangent, fails.
  ASSERT_TRUE (arcto (c, 1, pt {0, 1}, p, sweep));
  EXPECT_NEAR (sweep, 20 * pi / 180, 1e-12);
  ASSERT_TRUE (arcto (c, 6, pt {0, 1}, p, sweep));
  near (p.points[1], {std::cos (pi / 3), std::sin (pi / 3)});
  EXPECT_FALSE (arcto (c, 6, pt {0, -1}, p, sweep));
  const run straight = makerun ({{0, 0}, {1, 0}, {2, 0}});
  cursor s {&straight, 0, {0, 0}, 1};
  EXPECT_FALSE (arcto (s, 2, pt {1, 0}, p, sweep));
  EXPECT_FALSE (arcto (s, 2, std::nullopt, p, sweep));

  // Clockwise points give a clockwise arc, halfway point included.
  const run cw = makerun (circlepoints ({0, 0}, 2, pi / 2, 0, 6));
  cursor w {&cw, 0, cw.points[0], 0.02};
  ASSERT_TRUE (arcto (w, 6, std::nullopt, p, sweep));
  near (p.points[1], {std::sqrt (2.0), std::sqrt (2.0)});
  EXPECT_NEAR (sweep, pi / 2, 1e-12);
  // A point off the arc by more than tol fails the coverage.
  run bent = cw;
  bent.points[3].x += 0.05;
  cursor b {&bent, 0, bent.points[0], 0.02};
  EXPECT_FALSE (arcto (b, 6, std::nullopt, p, sweep));
}

namespace {

// The trials as first written: every point tested by arc::dist or segdist,
// the arc's sweep and middle point found the plain way.
double plainturn (pt u, pt v, bool ccw)
{
  double a = std::atan2 (cross (u, v), dot (u, v));
  if (! ccw)
    a = -a;
  if (a < 0)
    a += 6.283185307179586;
  return a;
}

template <class distance>
bool plaincovers (const cursor &c, std::size_t j, const distance &d)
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

bool plainlineto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out)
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
      if (j != p.size () - 1)
        e = c.S + ahead * *t;
    }
  if (! (dist (e, c.S) > 0) || ! plaincovers (c, j, [&] (pt q) { return segdist (q, c.S, e); }))
    return false;
  out = piece ();
  out.type = piece::line;
  out.points = {c.S, e};
  return true;
}

bool plainarcto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out,
                 double &sweep)
{
  const std::vector<pt> &p = c.r->points;
  const std::vector<double> &l = c.r->lengths;
  const double halfturn = 3.141592654589793;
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
      a.sweep = plainturn (a.start - a.centre, a.end - a.centre, a.ccw);
      if (! (a.sweep > 0) || a.sweep > halfturn)
        return false;
    }
  else
    {
      if (j < c.i + 2)
        return false;
      const double half = (l[c.i] + l[j]) / 2;
      std::size_t mid = std::size_t (
        std::lower_bound (l.begin () + long (c.i), l.begin () + long (j), half) - l.begin ());
      mid = std::clamp (mid, c.i + 1, j - 1);
      if (! arc3 (c.S, p[mid], p[j], a) || a.sweep > halfturn)
        return false;
    }
  if (! (a.radius <= (l.back () + 1) * 1e6)
      || ! plaincovers (c, j, [&] (pt q) { return a.dist (q); }))
    return false;
  const pt r = a.start - a.centre;
  const double h = a.ccw ? a.sweep / 2 : -a.sweep / 2, cs = std::cos (h), sn = std::sin (h);
  out = piece ();
  out.type = piece::arc;
  out.points = {a.start, a.centre + pt {cs * r.x - sn * r.y, sn * r.x + cs * r.y}, a.end};
  sweep = a.sweep;
  return true;
}

bool same (const piece &a, const piece &b)
{
  if (a.type != b.type || a.points.size () != b.points.size ())
    return false;
  for (std::size_t k = 0; k < a.points.size (); k++)
    if (std::memcmp (&a.points[k], &b.points[k], sizeof (pt)) != 0)
      return false;
  return true;
}

}

// With and without the block index the trials answer as the plain ones, bit
// for bit, on noisy arcs, hairpins whose far side lies just past an arc's end,
// wiggles, chains with repeated points (flat stretches of lengths) and arcs
// with one point knocked off, the trials beginning just before it.
TEST (fitlines, trialsagreewiththeplainones)
{
  std::mt19937 rng (7);
  std::uniform_real_distribution<double> u (0, 1);
  std::normal_distribution<double> g (0, 1);
  int tried = 0, passed = 0;
  for (int shape = 0; shape < 60; shape++)
    {
      const int n = 100 + int (500 * u (rng));
      const double tol = std::pow (10.0, -1 - 3 * u (rng)), noise = tol * u (rng);
      std::vector<pt> p;
      const double R = 1 + 20 * u (rng);
      for (int k = 0; k < n; k++)
        {
          const double s = double (k) / n;
          pt q;
          switch (shape % 5)
            {
            case 0:  // an arc of up to 300 degrees
              q = {R * std::cos (5 * s), R * std::sin (5 * s)};
              break;
            case 1:  // out along one arc and back along its mirror: a sharp tip
              {
                const double a = 0.9 * (s < 0.5 ? s : 1 - s);
                q = {R * std::sin (a), (s < 0.5 ? 1 : -1) * R * (1 - std::cos (a))};
              }
              break;
            case 2:  // a wiggle
              q = {10 * s, 0.05 * R * std::sin (20 * s)};
              break;
            case 3:  // an arc walked in uneven steps, some of them none
              {
                const double a = 3 * std::pow (s, 1.5);
                q = {R * std::cos (a), R * std::sin (a)};
                if (k > 0 && u (rng) < 0.1)
                  q = p.back ();
              }
              break;
            default:  // an arc with a spike
              q = {R * std::cos (2 * s), R * std::sin (2 * s)};
              if (k == n / 2)
                q = (1 + 3 * tol / R) * q;
            }
          p.push_back ({q.x + noise * g (rng), q.y + noise * g (rng)});
        }
      const run r = makerun (p);
      const coverindex index = makeindex (r);
      for (int c = 0; c < 40; c++)
        {
          cursor plain;
          plain.r = &r;
          plain.i = shape % 5 == 4 && c % 2 ? std::size_t (n / 2 - 2 - c % 7)
                                            : std::size_t (u (rng) * (n - 2));
          plain.S = r.points[plain.i];
          if (u (rng) < 0.3)
            plain.S = plain.S + pt {tol * g (rng), tol * g (rng)};
          plain.tol = tol;
          cursor fast = plain;
          fast.index = &index;
          std::optional<pt> t;
          if (u (rng) < 0.5)
            {
              const pt d = r.points[plain.i + 1] - plain.S;
              const double a = std::atan2 (d.y, d.x) + 0.3 * g (rng);
              t = pt {std::cos (a), std::sin (a)};
            }
          std::vector<std::size_t> ends;
          for (std::size_t off = 1; plain.i + off < std::size_t (n); off *= 2)
            ends.push_back (plain.i + off);
          for (int e = 0; e < 12; e++)
            ends.push_back (plain.i + 1 + std::size_t (u (rng) * (n - 1 - plain.i)));
          ends.push_back (std::size_t (n - 1));
          for (std::size_t j : ends)
            {
              piece want, got, again;
              double ws = -1, gs = -2, as = -3;
              const bool a = plainarcto (plain, j, t, want, ws);
              EXPECT_EQ (arcto (fast, j, t, got, gs), a) << shape << " " << plain.i << " " << j;
              EXPECT_EQ (arcto (plain, j, t, again, as), a) << shape << " " << plain.i << " " << j;
              if (a)
                {
                  EXPECT_TRUE (same (want, got) && same (want, again));
                  EXPECT_EQ (std::memcmp (&ws, &gs, sizeof ws), 0);
                  EXPECT_EQ (std::memcmp (&ws, &as, sizeof ws), 0);
                }
              const bool l = plainlineto (plain, j, t, want);
              EXPECT_EQ (lineto (fast, j, t, got), l) << shape << " " << plain.i << " " << j;
              EXPECT_EQ (lineto (plain, j, t, again), l) << shape << " " << plain.i << " " << j;
              if (l)
                {
                  EXPECT_TRUE (same (want, got) && same (want, again));
                }
              tried += 2;
              passed += a + l;
            }
        }
    }
  // Enough of both answers to mean something.
  EXPECT_GT (passed, tried / 10);
  EXPECT_LT (passed, tried * 9 / 10);
}

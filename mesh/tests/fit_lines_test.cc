// Positions along chains, arcs through three points, tangents, fitted lines
// and the line and arc trials of the piece fitter.
#include <cmath>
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

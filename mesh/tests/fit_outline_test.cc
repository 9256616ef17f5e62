// The piece fitter and outline fitting: the cases that pin the behaviour down,
// then invariants that every fit must keep, on generated chains in every mode.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reporting.h"
#include "fitcorners.h"
#include "fitgreedy.h"
#include "fitlines.h"
#include "fitoutline.h"
#include "fitsplines.h"

using namespace mesh;

namespace {

const double pi = 3.141592653589793;

std::string types (const std::vector<piece> &ps)
{
  std::string s;
  for (const piece &p : ps)
    s += "las"[p.type];
  return s;
}

std::vector<pt> circle (pt c, double r, int n, bool ccw = true)
{
  std::vector<pt> p;
  for (int k = 0; k < n; k++)
    {
      const double a = (ccw ? 2 : -2) * pi * k / n;
      p.push_back ({c.x + r * std::cos (a), c.y + r * std::sin (a)});
    }
  return p;
}

// Points every step along a polyline, starting offset into the first segment.
std::vector<pt> sampled (const std::vector<pt> &v, double step, double offset)
{
  std::vector<pt> out;
  double s = offset, done = 0;
  for (std::size_t k = 1; k < v.size (); k++)
    {
      const double len = dist (v[k], v[k - 1]);
      for (; s < done + len; s += step)
        out.push_back (v[k - 1] + ((s - done) / len) * (v[k] - v[k - 1]));
      done += len;
    }
  return out;
}

// A rounded rectangle w x h with corner radius r, every step along it.
std::vector<pt> rounded (double w, double h, double r, double step)
{
  std::vector<pt> out;
  const pt c[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
  for (int q = 0; q < 4; q++)
    {
      const double a0 = -pi / 2 + q * pi / 2;
      const pt from = c[q] + r * pt {std::cos (a0), std::sin (a0)};
      const pt prev = c[(q + 3) % 4] + r * pt {std::cos (a0), std::sin (a0)};
      const std::vector<pt> side = sampled ({prev, from}, step, 0);
      out.insert (out.end (), side.begin (), side.end ());
      const int n = int (std::ceil (r * pi / 2 / step));
      for (int k = 0; k < n; k++)
        {
          const double a = a0 + (pi / 2) * k / n;
          out.push_back (c[q] + r * pt {std::cos (a), std::sin (a)});
        }
    }
  return out;
}

double curvedist (const piece &p, pt q)
{
  if (p.type == piece::line)
    return segdist (q, p.points[0], p.points[1]);
  if (p.type == piece::arc)
    {
      arc a;
      if (! arc3 (p.points[0], p.points[1], p.points[2], a))
        return std::min (segdist (q, p.points[0], p.points[1]),
                         segdist (q, p.points[1], p.points[2]));
      return a.dist (q);
    }
  // A spline, as a dense polyline through its curve points.
  double best = std::numeric_limits<double>::infinity ();
  pt prev = p.points[0];
  const int steps = 200 * int (p.points.size ());
  for (int i = 1; i <= steps; i++)
    {
      double n[4];
      const std::size_t f = basis (p.knots, double (i) / steps, n);
      pt c;
      for (std::size_t l = 0; l < 4; l++)
        c = c + n[l] * p.points[f + l];
      best = std::min (best, segdist (q, prev, c));
      prev = c;
    }
  return best;
}

struct chain
{
  const char *name;
  std::vector<pt> points;
  bool closed;
  double tol, angle, length;
};

std::vector<chain> chains ()
{
  std::mt19937 rng (20240611);
  auto noise = [&] (std::vector<pt> p, double a) {
    for (pt &q : p)
      {
        q.x += a * (2.0 * rng () / 4294967295.0 - 1);
        q.y += a * (2.0 * rng () / 4294967295.0 - 1);
      }
    return p;
  };
  std::vector<chain> out;
  out.push_back ({"rounded rectangle", rounded (20, 12, 3, 0.25), true, 0.01, 0.6, 0.5});
  out.push_back (
    {"noisy rounded rectangle", noise (rounded (20, 12, 3, 0.25), 0.02), true, 0.05, 0.6, 0.5});
  out.push_back (
    {"ellipse",
     [] {
       std::vector<pt> p;
       for (int k = 0; k < 120; k++)
         p.push_back ({4 * std::cos (2 * pi * k / 120), 2 * std::sin (2 * pi * k / 120)});
       return p;
     }(),
     true, 0.01, 0.6, 0.5});
  out.push_back ({"noisy blob",
                  noise (
                    [] {
                      std::vector<pt> p;
                      for (int k = 0; k < 300; k++)
                        {
                          const double a = 2 * pi * k / 300,
                                       r = 3 + 0.5 * std::sin (3 * a) + 0.3 * std::cos (5 * a);
                          p.push_back ({r * std::cos (a), r * std::sin (a)});
                        }
                      return p;
                    }(),
                    0.01),
                  true, 0.03, 0.6, 0.4});
  out.push_back ({"star",
                  [] {
                    std::vector<pt> v;
                    for (int k = 0; k <= 10; k++)
                      {
                        const double a = pi * k / 5, r = k % 2 ? 2 : 5;
                        v.push_back ({r * std::cos (a), r * std::sin (a)});
                      }
                    std::vector<pt> p = sampled (v, 0.2, 0.1);
                    return p;
                  }(),
                  true, 0.01, 0.5, 0.3});
  out.push_back ({"noisy sine",
                  noise (
                    [] {
                      std::vector<pt> p;
                      for (int k = 0; k <= 200; k++)
                        p.push_back ({k * 0.05, std::sin (k * 0.05)});
                      return p;
                    }(),
                    0.005),
                  false, 0.02, 0.6, 0.5});
  out.push_back ({"noisy zigzag",
                  noise (sampled ({{0, 0}, {5, 0}, {7, 4}, {12, 4}, {12, -3}}, 0.1, 0.05), 0.01),
                  false, 0.04, 0.5, 0.4});
  out.push_back ({"spiral",
                  [] {
                    std::vector<pt> p;
                    for (int k = 0; k <= 400; k++)
                      {
                        const double a = k * 0.03, r = 1 + 0.4 * a;
                        p.push_back ({r * std::cos (a), r * std::sin (a)});
                      }
                    return p;
                  }(),
                  false, 0.005, 0.6, 0.3});
  // Nothing is within a tolerance of 0 but what rounding leaves exact.
  out.push_back ({"noisy sine, tol 0",
                  noise (
                    [] {
                      std::vector<pt> p;
                      for (int k = 0; k <= 100; k++)
                        p.push_back ({k * 0.1, std::sin (k * 0.1)});
                      return p;
                    }(),
                    0.001),
                  false, 0, 0.6, 0.5});
  out.push_back ({"three points", {{0, 0}, {1, 0}, {1, 1}}, false, 0.01, 0.5, 0.2});
  out.push_back ({"triangle", {{0, 0}, {1, 0}, {0, 1}}, true, 0.01, 0.5, 0.2});
  return out;
}

}

TEST (fitgreedy, tworunpoints)
{
  const run r = makerun ({{1, 2}, {4, 6}});
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> p = fitrun (r, tofitmode (mode), 0.01, 100);
      ASSERT_EQ (types (p), "l") << mode;
      EXPECT_EQ (p[0].points[0], (pt {1, 2}));
      EXPECT_EQ (p[0].points[1], (pt {4, 6}));
    }
}

TEST (fitgreedy, straightpointsonelineeverymode)
{
  std::vector<pt> p;
  for (int k = 0; k <= 50; k++)
    p.push_back ({k * 0.3, 2 - k * 0.1});
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> f = fitrun (makerun (p), tofitmode (mode), 1e-6, 20);
      ASSERT_EQ (types (f), "l") << mode;
      EXPECT_EQ (f[0].points[1], p.back ());
    }
}

TEST (fitgreedy, tiesgotothelineandcontinuitycarries)
{
  // A gentle bow that a line covers as far as an arc: the line wins.
  const run bow = makerun ({{0, 0}, {1, 0.004}, {2, 0.006}, {3, 0.004}, {4, 0}});
  EXPECT_EQ (types (fitrun (bow, witharcs, 0.01, 4)), "l");

  // A line, then an arc leaving along it: two pieces joined smoothly.
  std::vector<pt> p;
  for (int k = 0; k <= 100; k++)
    p.push_back ({k * 0.1, 0});
  for (int k = 1; k <= 50; k++)
    {
      const double a = -pi / 2 + k * (pi / 2) / 50;
      p.push_back ({10 + 5 * std::cos (a), 5 + 5 * std::sin (a)});
    }
  const std::vector<piece> f = fitrun (makerun (p), witharcs, 0.01, 20);
  ASSERT_EQ (types (f), "la");
  EXPECT_EQ (f[0].to, 100u);
  EXPECT_EQ (f[1].points[0], f[0].points[1]);
  EXPECT_NEAR (cross (endtangent (f[0]), starttangent (f[1])), 0, 1e-9);
  EXPECT_EQ (f[1].points[2], p.back ());
  // Lines only: the arc becomes a polygon, and no piece is an arc.
  EXPECT_EQ (types (fitrun (makerun (p), lineonly, 0.01, 20)).find ('a'), std::string::npos);
}

TEST (fitgreedy, sharpturnretriedwithouttangent)
{
  // Nothing continues the first line round a right angle; the next line is
  // found without the tangent instead of crawling point by point.
  std::vector<pt> p;
  for (int k = 0; k <= 20; k++)
    p.push_back ({k * 0.5, 0});
  for (int k = 1; k <= 20; k++)
    p.push_back ({10, k * 0.5});
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> f = fitrun (makerun (p), tofitmode (mode), 0.01, 20);
      ASSERT_EQ (types (f), "ll") << mode;
      EXPECT_EQ (f[0].points[1], (pt {10, 0}));
    }
}

TEST (fitgreedy, straightrowafterakink)
{
  // A tangent piece past a kink ends on a row point with the kink's tangent
  // error mirrored, and the next mirrors it back: without the step free of
  // the tangent the row came back as 19 arcs turning left and right in
  // turn. With angle 3 the kink is no corner; the row is one line.
  std::vector<pt> p {{-0.2, -0.05}};
  for (int k = 0; k <= 20; k++)
    p.push_back ({k * 0.2, 0});
  for (int mode = 2; mode <= 3; mode++)
    {
      const std::vector<piece> f = fitpolygon (p, false, tofitmode (mode), 0.01, 3, 0.3);
      ASSERT_GE (f.size (), 2u) << mode;
      EXPECT_LE (f.size (), 3u) << types (f) << " mode " << mode;
      EXPECT_EQ (f.back ().type, piece::line) << mode;
      EXPECT_EQ (f.back ().points.back (), (pt {4, 0})) << mode;
      EXPECT_LE (f.back ().points[0].x, 0.4) << mode;
    }
}

TEST (fitgreedy, splittunedbyreach)
{
  // A line that runs on a few points into a tangent arc, within tol, would
  // leave the arc a wrong tangent; backing the split up lets one arc reach
  // the end.
  std::vector<pt> p;
  for (int k = 0; k <= 40; k++)
    p.push_back ({k * 0.25, 0});
  for (int k = 1; k <= 60; k++)
    {
      const double a = -pi / 2 + k * pi / 120;
      p.push_back ({10 + 20 * std::cos (a), 20 + 20 * std::sin (a)});
    }
  const std::vector<piece> f = fitrun (makerun (p), witharcs, 0.02, 30);
  ASSERT_EQ (types (f), "la");
  EXPECT_LE (f[0].to, 40u);
}

TEST (fitoutline, kinkfitsthesameatanydensity)
{
  // A closed lens of two 50-degree arcs of radius 10, without noise. With
  // tol below what a straight line over the feature length keeps of an
  // arc, its tips are not confirmed as corners; the split tuning must then
  // see that the piece after a tip starts afresh, or it backs the first arc
  // off the tip and the fit grows with the sampling.
  const double half = 25 * pi / 180, c = 10 * std::cos (half);
  for (const int n : {10000, 15000, 20000})
    {
      std::vector<pt> p;
      for (int k = 0; k < 2 * n; k++)
        {
          const double a = -half + 2 * half * (k % n) / n;
          const double s = k < n ? 1 : -1;
          p.push_back ({s * 10 * std::sin (a), s * (c - 10 * std::cos (a))});
        }
      const std::vector<piece> f = fitpolygon (p, true, witharcs, 1e-3, 0.5, 0.1);
      ASSERT_EQ (types (f), "aa") << n;
      // The arcs meet at the tips, within tol.
      const pt a = f[0].points[0], b = f[1].points[0], tip0 = p[0], tip1 = p[std::size_t (n)];
      EXPECT_LE (std::min (std::max (dist (a, tip0), dist (b, tip1)),
                           std::max (dist (a, tip1), dist (b, tip0))),
                 1e-3)
        << n;
    }
}

TEST (fitgreedy, modethreebridgesshortpieces)
{
  // Long straight legs around a small bump: lines there would be short and
  // arcs small, so the bump is one spline, tangent to both legs.
  std::vector<pt> p;
  for (int k = 0; k <= 200; k++)
    {
      const double x = k * 0.05;
      p.push_back ({x, x > 4.5 && x < 5 ? 0.025 * (1 - std::cos ((x - 4.5) * 4 * pi)) : 0});
    }
  for (const double tol : {0.002, 0.01})
    {
      for (const int mode : {2, 9})
        EXPECT_EQ (types (fitpolygon (p, false, tofitmode (mode), tol, 3, 0.3)).find ('s'),
                   std::string::npos);
      const std::vector<piece> f = fitpolygon (p, false, withsplines, tol, 3, 0.3);
      ASSERT_EQ (types (f), "lsl");
      EXPECT_NEAR (cross (endtangent (f[0]), starttangent (f[1])), 0, 1e-12);
      EXPECT_GT (dot (endtangent (f[0]), starttangent (f[1])), 0);
      EXPECT_NEAR (cross (endtangent (f[1]), starttangent (f[2])), 0, 1e-12);
      EXPECT_GT (dot (endtangent (f[1]), starttangent (f[2])), 0);
    }

  // A jittery stretch no spline follows within tol: lines from point to point.
  std::vector<pt> q;
  for (int k = 0; k <= 200; k++)
    {
      const double x = k * 0.05;
      q.push_back ({x, x > 4.5 && x < 5.5 ? (k % 2 ? 0.03 : -0.03) : 0});
    }
  const std::vector<piece> g = fitpolygon (q, false, withsplines, 0.002, 3, 0.3);
  ASSERT_EQ (types (g), std::string (22, 'l'));
  for (std::size_t k = 1; k + 1 < g.size (); k++)
    {
      EXPECT_EQ (g[k].to, g[k].from + 1);
      EXPECT_EQ (g[k].points[1], q[g[k].to]);
    }
  // A run of two points in mode 3: the refused line comes back as a line.
  EXPECT_EQ (types (fitrun (makerun ({{0, 0}, {1e-3, 0}}), withsplines, 1, 100)), "l");
}

TEST (fitoutline, twopoints)
{
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> f =
        fitpolygon ({{0, 0}, {3, 4}}, false, tofitmode (mode), 0.1, 0.5, 1);
      ASSERT_EQ (types (f), "l");
      EXPECT_EQ (f[0].points[1], (pt {3, 4}));
      EXPECT_TRUE (f[0].knots.empty ());
      EXPECT_TRUE (fitpolygon ({{0, 0}, {3, 4}}, true, tofitmode (mode), 0.1, 0.5, 1).empty ());
    }
  EXPECT_TRUE (fitpolygon ({{1, 1}}, false, witharcs, 0.1, 0.5, 1).empty ());
  EXPECT_TRUE (fitpolygon ({}, false, witharcs, 0.1, 0.5, 1).empty ());
}

TEST (fitoutline, repeatscollapse)
{
  // Within 1e-9 tol of the point kept before: dropped, the first one stays.
  const std::vector<piece> f =
    fitpolygon ({{0, 0}, {1e-11, 0}, {0, 0}, {3, 4}, {3, 4 + 1e-11}}, false, witharcs, 0.1, 0.5, 1);
  ASSERT_EQ (types (f), "l");
  EXPECT_EQ (f[0].points[0], (pt {0, 0}));
  EXPECT_EQ (f[0].points[1], (pt {3, 4}));
  // Closed: a last point back on the first is dropped; what is left of a
  // triangle of which only two points are distinct is empty.
  EXPECT_TRUE (fitpolygon ({{0, 0}, {3, 4}, {1e-12, 0}}, true, witharcs, 0.1, 0.5, 1).empty ());
  EXPECT_TRUE (fitpolygon ({{5, 5}, {5, 5}, {5, 5}}, false, witharcs, 0.1, 0.5, 1).empty ());
  // With tol 0 only exact repeats go.
  EXPECT_TRUE (fitpolygon ({{2, 1}, {2, 1}}, false, lineonly, 0, 0.5, 1).empty ());
  const std::vector<piece> z =
    fitpolygon ({{0, 0}, {0, 0}, {1e-300, 0}}, false, lineonly, 0, 0.5, 1);
  ASSERT_EQ (types (z), "l");
  EXPECT_EQ (z[0].points[1], (pt {1e-300, 0}));
}

TEST (fitoutline, circleistwoarcs)
{
  for (const bool ccw : {true, false})
    for (const int mode : {2, 3, 9})
      {
        const std::vector<pt> p = circle ({3, 1}, 2, 64, ccw);
        const std::vector<piece> f = fitpolygon (p, true, tofitmode (mode), 0.01, 0.5, 0.1);
        ASSERT_EQ (types (f), "aa") << ccw << mode;
        const pt s = p[0], o {1, 1};
        EXPECT_EQ (f[0].points[0], s);
        EXPECT_NEAR (f[0].points[2].x, o.x, 1e-12);
        EXPECT_NEAR (f[0].points[2].y, o.y, 1e-12);
        EXPECT_EQ (f[1].points[0], f[0].points[2]);
        EXPECT_EQ (f[1].points[2], s);
        // Halfway along each arc, on the side the points turn to.
        EXPECT_NEAR (f[0].points[1].x, 3, 1e-12);
        EXPECT_NEAR (f[0].points[1].y, ccw ? 3 : -1, 1e-12);
        EXPECT_NEAR (f[1].points[1].y, ccw ? -1 : 3, 1e-12);
        for (const piece &a : f)
          {
            arc c;
            ASSERT_TRUE (arc3 (a.points[0], a.points[1], a.points[2], c));
            EXPECT_EQ (c.ccw, ccw);
            EXPECT_TRUE (a.knots.empty ());
          }
      }
  const std::vector<pt> p = circle ({3, 1}, 2, 64);
  // Lines only (mode 1, and any mode below it).
  for (const int mode : {1, 0, -4})
    {
      const std::string t = types (fitpolygon (p, true, tofitmode (mode), 0.01, 0.5, 0.1));
      EXPECT_EQ (t, std::string (t.size (), 'l')) << mode;
      EXPECT_GT (t.size (), 8u);
    }
  // A tolerance below the chords' sagitta (2 (1 - cos (pi/64)) = 0.0024)
  // fails the circle test, and no arc can take the midpoints either.
  const std::string t = types (fitpolygon (p, true, witharcs, 0.002, 0.5, 0.1));
  EXPECT_EQ (t, std::string (64, 'l'));
}

TEST (fitoutline, closedsquare)
{
  const std::vector<pt> sq {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> f = fitpolygon (sq, true, tofitmode (mode), 1e-3, 0.5, 1);
      ASSERT_EQ (types (f), "llll");
      for (std::size_t k = 0; k < 4; k++)
        {
          EXPECT_NEAR (f[k].points[0].x, sq[k].x, 1e-12);
          EXPECT_NEAR (f[k].points[0].y, sq[k].y, 1e-12);
          EXPECT_EQ (f[k].points[1], f[(k + 1) % 4].points[0]);
        }
    }
}

TEST (fitoutline, lcornerbetweensamples)
{
  std::vector<pt> l;
  for (int k = 0; k < 80; k++)
    {
      const double s = k * 0.25 + 0.125;
      l.push_back (s <= 10 ? pt {s, 0} : pt {10, s - 10});
    }
  const std::vector<piece> f = fitpolygon (l, false, witharcs, 0.1, 0.5, 0.5);
  ASSERT_EQ (types (f), "ll");
  EXPECT_NEAR (f[0].points[1].x, 10, 1e-12);
  EXPECT_NEAR (f[0].points[1].y, 0, 1e-12);
  EXPECT_EQ (f[0].points[0], l.front ());
  EXPECT_EQ (f[1].points[1], l.back ());
}

TEST (fitoutline, closedchainseamonapieceboundary)
{
  // An ellipse turns most sharply at its first point; the result starts
  // where the first fit's first piece ended, not there.
  std::vector<pt> e;
  for (int k = 0; k < 100; k++)
    e.push_back ({4 * std::cos (2 * pi * k / 100), 2 * std::sin (2 * pi * k / 100)});
  for (int mode = 1; mode <= 3; mode++)
    {
      const std::vector<piece> f = fitpolygon (e, true, tofitmode (mode), 0.01, 0.6, 0.3);
      ASSERT_GE (f.size (), 2u);
      const pt s = f[0].points[0];
      EXPECT_NE (s, e[0]);
      std::vector<pt> around;
      for (int k = 0; k <= 100; k++)
        around.push_back (e[std::size_t (k % 100)]);
      const std::vector<piece> first = fitrun (makerun (around), tofitmode (mode), 0.01, 8);
      EXPECT_EQ (s, first[0].points.back ()) << mode;
      EXPECT_EQ (f.back ().points.back (), s);
    }
}

TEST (fitoutline, seamsplinesmooth)
{
  // In mode 3 a closed fit that ends with a spline is refitted to leave the
  // seam smooth.
  std::vector<pt> e;
  for (int k = 0; k < 60; k++)
    e.push_back ({4.5 * std::cos (2 * pi * k / 60), 3 * std::sin (2 * pi * k / 60)});
  const std::vector<piece> f = fitpolygon (e, true, withsplines, 0.01, 0.6, 0.4);
  ASSERT_EQ (types (f), "as");
  EXPECT_NEAR (cross (endtangent (f[1]), starttangent (f[0])), 0, 1e-12);
  EXPECT_GT (dot (endtangent (f[1]), starttangent (f[0])), 0);
}

TEST (fitoutline, nonfinitechains)
{
  const double nan = std::numeric_limits<double>::quiet_NaN ();
  const double inf = std::numeric_limits<double>::infinity ();
  EXPECT_NO_THROW (needfinite ({{0, 0}, {1, 2}}, "c"));
  for (const pt bad : {pt {nan, 0}, pt {0, -inf}, pt {inf, nan}})
    try
      {
        needfinite ({{0, 0}, bad, {1, 1}}, "%s%n");
        ADD_FAILURE () << "no failure";
      }
    catch (const failure &f)
      {
        EXPECT_STREQ (f.what (), "%s%n: P holds a coordinate that is not finite.");
      }
  // The core itself ends on such chains, in every mode, open and closed.
  const std::vector<pt> p = circle ({0, 0}, 1, 40);
  for (const pt bad : {pt {nan, 0}, pt {0, inf}, pt {-inf, inf}})
    for (const std::size_t at : {std::size_t (0), std::size_t (17)})
      for (int mode = 1; mode <= 3; mode++)
        for (const bool closed : {false, true})
          {
            std::vector<pt> q = p;
            q[at] = bad;
            fitpolygon (q, closed, tofitmode (mode), 0.01, 0.5, 0.2);
          }
}

TEST (fitoutline, invariants)
{
  std::size_t splines = 0;
  for (const chain &c : chains ())
    for (int mode = 1; mode <= 3; mode++)
      {
        SCOPED_TRACE (std::string (c.name) + ", mode " + std::to_string (mode));
        const std::vector<piece> f =
          fitpolygon (c.points, c.closed, tofitmode (mode), c.tol, c.angle, c.length);
        ASSERT_FALSE (f.empty ());
        // Consecutive pieces share their end points exactly; an open chain's
        // fit runs from its first point to its last, a closed one closes.
        for (std::size_t k = 1; k < f.size (); k++)
          ASSERT_EQ (f[k].points.front (), f[k - 1].points.back ()) << k;
        if (c.closed)
          EXPECT_EQ (f.back ().points.back (), f.front ().points.front ());
        else
          {
            EXPECT_EQ (f.front ().points.front (), c.points.front ());
            EXPECT_EQ (f.back ().points.back (), c.points.back ());
          }
        for (const piece &p : f)
          {
            EXPECT_LE (p.type, mode - 1);
            arc a;
            switch (p.type)
              {
              case piece::line:
                EXPECT_EQ (p.points.size (), 2u);
                EXPECT_TRUE (p.knots.empty ());
                break;
              case piece::arc:
                ASSERT_EQ (p.points.size (), 3u);
                EXPECT_TRUE (p.knots.empty ());
                EXPECT_TRUE (arc3 (p.points[0], p.points[1], p.points[2], a)
                             && a.sweep <= pi + 1e-9);
                break;
              default:
                // A clamped cubic: at least four control points, four knots
                // more than that, the first four 0 and the last four 1.
                ASSERT_EQ (p.type, piece::spline);
                EXPECT_GE (p.points.size (), 4u);
                ASSERT_EQ (p.knots.size (), p.points.size () + 4);
                EXPECT_TRUE (std::is_sorted (p.knots.begin (), p.knots.end ()));
                EXPECT_EQ (p.knots[0], 0);
                EXPECT_EQ (p.knots[3], 0);
                EXPECT_EQ (p.knots[p.knots.size () - 4], 1);
                EXPECT_EQ (p.knots.back (), 1);
                splines++;
              }
          }
        // Every input point lies within tol of some piece; a corner point,
        // cut off by the lines' intersection, within the tolerance the
        // corner was confirmed with, of the lines' polyline, and so within
        // three times tol of the pieces.
        const std::vector<corner> cs = corners (c.points, c.closed, c.tol, c.angle, c.length);
        for (std::size_t k = 0; k < c.points.size (); k++)
          {
            double best = std::numeric_limits<double>::infinity ();
            for (const piece &p : f)
              best = std::min (best, curvedist (p, c.points[k]));
            bool atcorner = false;
            for (const corner &x : cs)
              atcorner = atcorner || x.index == k;
            EXPECT_LE (best, (atcorner ? 3 : 1) * c.tol * (1 + 1e-9) + 1e-12) << "point " << k;
          }
      }
  // Some of the chains are fitted with splines, so their checks ran.
  EXPECT_GT (splines, 0u);
}

// The user's mode number: below 2 acts as 1, above 3 as 2.
TEST (fitoutline, modenumbers)
{
  const struct
  {
    int n;
    fitmode m;
  } rows[] = {
    {INT32_MIN, lineonly}, {-4, lineonly}, {0, lineonly}, {1, lineonly},         {2, witharcs},
    {3, withsplines},      {4, witharcs},  {9, witharcs}, {INT32_MAX, witharcs},
  };
  for (const auto &r : rows)
    EXPECT_EQ (tofitmode (r.n), r.m) << r.n;
}

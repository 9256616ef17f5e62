// The cubic basis and the spline fit: knot vector, end points, tangents, the
// control-point limit and the refusals.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fitlines.h"
#include "fitsplines.h"

using namespace mesh;

namespace {

pt curve (const piece &p, double x)
{
  double n[4];
  const std::size_t f = basis (p.knots, x, n);
  pt c;
  for (std::size_t l = 0; l < 4; l++)
    c = c + n[l] * p.points[f + l];
  return c;
}

// The knot vector is clamped, non-decreasing, and four longer than the
// control points; the spline begins and ends where it was asked to.
void wellformed (const piece &p, pt start, pt end)
{
  ASSERT_EQ (p.type, piece::spline);
  ASSERT_GE (p.points.size (), 4u);
  ASSERT_EQ (p.knots.size (), p.points.size () + 4);
  for (std::size_t k = 0; k < 4; k++)
    {
      EXPECT_EQ (p.knots[k], 0);
      EXPECT_EQ (p.knots[p.knots.size () - 1 - k], 1);
    }
  for (std::size_t k = 1; k < p.knots.size (); k++)
    EXPECT_LE (p.knots[k - 1], p.knots[k]);
  EXPECT_EQ (p.points.front (), start);
  EXPECT_EQ (p.points.back (), end);
}

}

TEST (fitsplines, basis)
{
  double n[4];
  // One Bezier span: the Bernstein polynomials.
  const std::vector<double> bez {0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ (basis (bez, 0.5, n), 0u);
  for (int l = 0; l < 4; l++)
    EXPECT_NEAR (n[l], (l == 0 || l == 3 ? 1 : 3) / 8.0, 1e-15);
  EXPECT_EQ (basis (bez, 1, n), 0u);
  EXPECT_NEAR (n[3], 1, 1e-15);
  EXPECT_EQ (basis (bez, 0, n), 0u);
  EXPECT_NEAR (n[0], 1, 1e-15);

  // Two spans: x at the right end falls into the last one.
  const std::vector<double> two {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  EXPECT_EQ (basis (two, 0.25, n), 0u);
  EXPECT_NEAR (n[0], 0.125, 1e-15);
  EXPECT_NEAR (n[1], 0.59375, 1e-15);
  EXPECT_NEAR (n[2], 0.25, 1e-15);
  EXPECT_NEAR (n[3], 0.03125, 1e-15);
  EXPECT_EQ (basis (two, 0.5, n), 1u);
  EXPECT_NEAR (n[0], 0.25, 1e-15);
  EXPECT_NEAR (n[3], 0, 1e-15);
  EXPECT_EQ (basis (two, 1, n), 1u);
  EXPECT_NEAR (n[3], 1, 1e-15);
  for (const double x : {0.0, 0.1, 0.49, 0.5, 0.77, 1.0})
    {
      basis (two, x, n);
      EXPECT_NEAR (n[0] + n[1] + n[2] + n[3], 1, 1e-15);
    }
}

TEST (fitsplines, straightsamplesalongtheirtangents)
{
  std::vector<pt> p;
  for (int k = 0; k <= 10; k++)
    p.push_back ({k * 0.3, k * 0.4});
  const run r = makerun (p);
  piece s;
  ASSERT_TRUE (splinefit (r, 0, 10, p[0], p[10], pt {0.6, 0.8}, pt {0.6, 0.8}, 1e-9, s));
  wellformed (s, p[0], p[10]);
  EXPECT_EQ (s.points.size (), 4u);
  // Leaves along T0, arrives along T1.
  EXPECT_NEAR (cross (s.points[1] - s.points[0], {0.6, 0.8}), 0, 1e-12);
  EXPECT_GT (dot (s.points[1] - s.points[0], {0.6, 0.8}), 0);
  EXPECT_GT (dot (s.points[3] - s.points[2], {0.6, 0.8}), 0);

  // Tangents against the chain: the result may lie within tol, it is still
  // refused, and the piece is left as it was.
  piece keep = s;
  EXPECT_FALSE (splinefit (r, 0, 10, p[0], p[10], pt {-0.6, -0.8}, std::nullopt, 1, keep));
  EXPECT_FALSE (splinefit (r, 0, 10, p[0], p[10], std::nullopt, pt {-0.6, -0.8}, 1, keep));
  EXPECT_EQ (keep.points, s.points);
}

TEST (fitsplines, stretchinplaceofrunends)
{
  // The given start and end stand in for run points a and b.
  std::vector<pt> p;
  for (int k = 0; k <= 50; k++)
    p.push_back ({k * 0.2, std::sin (k * 0.2)});
  const run r = makerun (p);
  const pt start {1.05, std::sin (1.05)}, end {7.9, std::sin (7.9)};
  piece s;
  ASSERT_TRUE (splinefit (r, 5, 40, start, end, std::nullopt, std::nullopt, 0.01, s));
  wellformed (s, start, end);
  EXPECT_LE (s.points.size (), 18u);  // 36 samples allow 18 control points
  for (int k = 6; k < 40; k++)
    {
      // Each sample lies within tol of the curve (densely sampled).
      double best = 1e9;
      for (int i = 0; i <= 4000; i++)
        best = std::min (best, dist (curve (s, i / 4000.0), p[std::size_t (k)]));
      EXPECT_LE (best, 0.01);
    }
}

TEST (fitsplines, refusals)
{
  piece keep;
  keep.points = {{7, 7}};
  // Zero chord length.
  const run same = makerun ({{1, 1}, {1, 1}, {1, 1}});
  EXPECT_FALSE (splinefit (same, 0, 2, {1, 1}, {1, 1}, std::nullopt, std::nullopt, 1, keep));
  // Three samples allow only one Bezier span, which cannot take a sharp
  // zigzag within a small tolerance...
  const run zig = makerun ({{0, 0}, {1, 1}, {2, -1}, {3, 1}, {4, 0}});
  EXPECT_FALSE (splinefit (zig, 0, 2, {0, 0}, {2, -1}, pt {1, 0}, pt {1, 0}, 1e-3, keep));
  EXPECT_EQ (keep.points.size (), 1u);
  // ... nor five samples with two wiggles.
  EXPECT_FALSE (splinefit (zig, 0, 4, {0, 0}, {4, 0}, std::nullopt, std::nullopt, 1e-3, keep));
  EXPECT_EQ (keep.points.size (), 1u);
  // Indices out of order or past the run are no stretch at all.
  EXPECT_FALSE (splinefit (zig, 3, 3, {3, 1}, {3, 1}, std::nullopt, std::nullopt, 1, keep));
  EXPECT_FALSE (splinefit (zig, 2, 9, {2, -1}, {9, 9}, std::nullopt, std::nullopt, 1, keep));
  EXPECT_EQ (keep.points.size (), 1u);
}

TEST (fitsplines, controlpointlimit)
{
  // Long wavy stretches need many knots; never more than 200 control points.
  auto wave = [] (double periods) {
    std::vector<pt> p;
    for (int k = 0; k <= 3000; k++)
      p.push_back ({k * 0.01, std::sin (k * 0.01 * 2 * 3.141592653589793 * periods / 30)});
    return makerun (p);
  };
  const run ten = wave (10);
  piece s;
  ASSERT_TRUE (
    splinefit (ten, 0, 3000, ten.points[0], ten.points[3000], std::nullopt, std::nullopt, 1e-3, s));
  wellformed (s, ten.points[0], ten.points[3000]);
  EXPECT_GT (s.points.size (), 100u);
  EXPECT_LE (s.points.size (), 200u);
  // Thirty periods would take about 500 at this tolerance: refused.
  const run thirty = wave (30);
  EXPECT_FALSE (splinefit (thirty, 0, 3000, thirty.points[0], thirty.points[3000], std::nullopt,
                           std::nullopt, 1e-2, s));
}

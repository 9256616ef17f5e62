// Clipping polygons of the unrolled plane by a half-plane and by the strip
// of one groove piece: exact halves, the zero band that keeps vertices on
// the line from spawning crossings, and the points too close to keep.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout.h"

using namespace knurling;

namespace {

const polygon square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

std::string show (const polygon &p)
{
  std::string s;
  char buf[64];
  for (const auto &q : p)
    {
      std::snprintf (buf, sizeof buf, "(%.17g, %.17g) ", q.first, q.second);
      s += buf;
    }
  return s;
}

}

TEST (clip, halfPlanes)
{
  struct
  {
    polygon poly;
    double a, b, c;
    polygon expect;
  } cases[] = {
    // u >= 1 halves the square exactly.
    {square, 1, 0, -1, {{1, 0}, {2, 0}, {2, 2}, {1, 2}}},
    // u <= 1, the other half, starting where the first vertex is kept.
    {square, -1, 0, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}}},
    // The diagonal u - z >= 0 keeps the lower right triangle; the two
    // corners on the line count as zero and add no crossing point.
    {square, 1, -1, 0, {{0, 0}, {2, 0}, {2, 2}}},
    // Wholly on the kept side: unchanged.
    {square, 0, 1, 5, square},
    // Wholly on the other side: nothing.
    {square, 0, 1, -5, {}},
    // u >= 1e-13: the left corners lie within the zero band (1e-12), so the
    // square stays whole instead of gaining crossings a hair from them.
    {square, 1, 0, -1e-13, square},
    // Beyond the band the corners go and crossings take their place.
    {square, 1, 0, -1e-11, {{1e-11, 0}, {2, 0}, {2, 2}, {1e-11, 2}}},
    // The band scales with the length of (a, b): |d| = 1e-10 is zero when
    // (a, b) has length 1e3.
    {square, 1000, 0, -1e-10, square},
    // A triangle touching the line at one vertex leaves one point, which is
    // its own successor and goes.
    {{{0, 0}, {1, 0.5}, {0, 1}}, 1, 0, -1, {}},
    // A cut 5e-11 from a corner leaves two crossing points 7e-11 apart:
    // the second, whose successor is the first, goes.
    {square, 1, 1, -5e-11, {{5e-11, 0}, {2, 0}, {2, 2}, {0, 2}}},
    {{}, 1, 0, 0, {}},
  };
  for (size_t i = 0; i < std::size (cases); i++)
    {
      const auto &c = cases[i];
      polygon got = clip (c.poly, c.a, c.b, c.c);
      ASSERT_EQ (got.size (), c.expect.size ()) << "case " << i << ": " << show (got);
      for (size_t k = 0; k < got.size (); k++)
        {
          EXPECT_NEAR (got[k].first, c.expect[k].first, 1e-15)
            << "case " << i << ": " << show (got);
          EXPECT_NEAR (got[k].second, c.expect[k].second, 1e-15)
            << "case " << i << ": " << show (got);
        }
    }
}

TEST (clip, closePointsDropAgainstTheirSuccessor)
{
  // Two vertices 5e-11 apart: the first of the pair goes, the second stays.
  polygon p = {{0, 0}, {1, 0}, {1 + 5e-11, 0}, {1, 1}};
  polygon got = clip (p, 0, 1, 1);
  ASSERT_EQ (got.size (), 3u) << show (got);
  EXPECT_EQ (got[1].first, 1 + 5e-11);
  // 2e-10 apart both stay.
  p[2].first = 1 + 2e-10;
  EXPECT_EQ (clip (p, 0, 1, 1).size (), 4u);
}

TEST (strip, keepsOnePieceAcrossTheGrooves)
{
  grooveset set;
  set.cosine = std::sqrt (0.5);
  set.sine = std::sqrt (0.5);
  set.pitch = 1;
  // R = 2: w = sqrt 2 u - sqrt 0.5 z; on the square the band 0 <= w <= 1.
  polygon got = strip (square, set, 2, 0, 1);
  ASSERT_FALSE (got.empty ());
  double area = 0;
  for (size_t i = 0; i < got.size (); i++)
    {
      const auto &p = got[i], &q = got[(i + 1) % got.size ()];
      double w = 2 * set.cosine * p.first - set.sine * p.second;
      EXPECT_GE (w, -1e-12);
      EXPECT_LE (w, 1 + 1e-12);
      area += p.first * q.second - p.second * q.first;
    }
  // For z in [0, 2] the band runs from u = z/2 to z/2 + 1/sqrt 2, wholly
  // inside the square: a parallelogram of area 2/sqrt 2.
  EXPECT_NEAR (area / 2, std::sqrt (2.0), 1e-14);
  // A flat set keeps the polygon whole.
  grooveset flat;
  flat.cosine = 1;
  EXPECT_EQ (strip (square, flat, 2, 5, 6), square);
}

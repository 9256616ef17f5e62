// The corner finder: what is a corner, where it is placed, and what only
// looks like one.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fitcorners.h"

using namespace mesh;

namespace {

const double pi = 3.141592653589793;

// Points every step along a polyline through the given vertices, starting
// offset into the first segment, so that no sample need fall on a vertex.
std::vector<pt> sampled (const std::vector<pt> &v, double step, double offset)
{
  std::vector<pt> out;
  double s = offset;
  double done = 0;
  for (std::size_t k = 1; k < v.size (); k++)
    {
      const double len = dist (v[k], v[k - 1]);
      for (; s <= done + len + 1e-12; s += step)
        out.push_back (v[k - 1] + ((s - done) / len) * (v[k] - v[k - 1]));
      done += len;
    }
  return out;
}

}

TEST (fitcorners, closedsquare)
{
  const std::vector<pt> sq {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<corner> c = corners (sq, true, 1e-3, 0.5, 1);
  ASSERT_EQ (c.size (), 4u);
  for (std::size_t k = 0; k < 4; k++)
    {
      EXPECT_EQ (c[k].index, k);
      EXPECT_NEAR (c[k].at.x, sq[k].x, 1e-12);
      EXPECT_NEAR (c[k].at.y, sq[k].y, 1e-12);
    }
}

TEST (fitcorners, denselbetweensamples)
{
  // The bend at (10, 0) falls between two samples; the corner goes to where
  // the legs' lines meet, not to the nearest sample.
  const std::vector<pt> l = sampled ({{0, 0}, {10, 0}, {10, 10}}, 0.25, 0.125);
  const std::vector<corner> c = corners (l, false, 0.1, 0.5, 0.5);
  ASSERT_EQ (c.size (), 1u);
  EXPECT_EQ (l[c[0].index].x, 9.875);
  EXPECT_NEAR (c[0].at.x, 10, 1e-12);
  EXPECT_NEAR (c[0].at.y, 0, 1e-12);
  // The samples cut the corner by more than a small tol: no clean corner.
  EXPECT_TRUE (corners (l, false, 0.01, 0.5, 0.5).empty ());
  // A bend gentler than the angle is no candidate.
  EXPECT_TRUE (corners (l, false, 0.1, 1.7, 0.5).empty ());
}

TEST (fitcorners, openzigzagroomtotheends)
{
  // Two corners, each with its room on the outer side measured to the end.
  const std::vector<pt> z = sampled ({{0, 0}, {6, 0}, {6, 6}, {12, 6}}, 0.2, 0.1);
  const std::vector<corner> c = corners (z, false, 0.1, 0.5, 0.5);
  ASSERT_EQ (c.size (), 2u);
  EXPECT_NEAR (c[0].at.x, 6, 1e-9);
  EXPECT_NEAR (c[0].at.y, 0, 1e-9);
  EXPECT_NEAR (c[1].at.x, 6, 1e-9);
  EXPECT_NEAR (c[1].at.y, 6, 1e-9);
  // The outer legs shortened to less than twice the feature length leave
  // no room before the first and after the second.
  const std::vector<pt> s = sampled ({{5.1, 0}, {6, 0}, {6, 6}, {6.9, 6}}, 0.2, 0.1);
  EXPECT_TRUE (corners (s, false, 0.1, 0.5, 0.5).empty ());
}

TEST (fitcorners, neighbourstooclose)
{
  // Two sharp turns 0.8 apart with a feature length of 0.5: neither has room
  // on the side facing the other.
  const std::vector<pt> z = sampled ({{0, 0}, {6, 0}, {6, 0.8}, {12, 0.8}}, 0.1, 0.05);
  EXPECT_TRUE (corners (z, false, 0.05, 0.5, 0.5).empty ());
  EXPECT_EQ (corners (z, false, 0.05, 0.5, 0.1).size (), 2u);
}

TEST (fitcorners, hairpinandsmoothbend)
{
  // Out and back along nearly the same line: the turn is sharp, the fitted
  // lines nearly parallel.
  const std::vector<pt> hair = sampled ({{0, 0}, {10, 0}, {0, 0.3}}, 0.2, 0.1);
  EXPECT_TRUE (corners (hair, false, 0.2, 0.5, 0.5).empty ());

  // A quarter circle of radius 2 between two straight legs: sharper than
  // the angle over the feature length, but one arc follows it.
  std::vector<pt> bend;
  for (int k = 0; k <= 40; k++)
    bend.push_back ({-4 + 0.1 * k, -2});
  for (int k = 1; k < 20; k++)
    {
      const double a = -pi / 2 + k * pi / 40;
      bend.push_back ({2 * std::cos (a), 2 * std::sin (a)});
    }
  for (int k = 0; k <= 40; k++)
    bend.push_back ({2, 0.1 * k});
  EXPECT_TRUE (corners (bend, false, 0.05, 0.3, 1.5).empty ());
  // A kink of 20 degrees between long legs: a corner at a tight tolerance;
  // at a looser one the arc through its neighbourhood follows it, however
  // well the two lines do too.
  const double d = 20 * pi / 180;
  std::vector<pt> kink;
  for (int k = 0; k <= 100; k++)
    kink.push_back ({-5 + k * 0.05 + 0.025, 0});
  for (int k = 0; k < 100; k++)
    kink.push_back ({(k * 0.05 + 0.025) * std::cos (d), (k * 0.05 + 0.025) * std::sin (d)});
  ASSERT_EQ (corners (kink, false, 0.05, 0.2, 0.3).size (), 1u);
  EXPECT_NEAR (corners (kink, false, 0.05, 0.2, 0.3)[0].at.x, 0, 1e-12);
  EXPECT_TRUE (corners (kink, false, 0.1, 0.2, 0.3).empty ());

  // Tightened to radius 0.2 it is a corner at that tolerance.
  std::vector<pt> tight;
  for (int k = 0; k <= 40; k++)
    tight.push_back ({-4.2 + 0.1 * k, -0.2});
  for (int k = 1; k < 5; k++)
    {
      const double a = -pi / 2 + k * pi / 10;
      tight.push_back ({0.2 * std::cos (a), 0.2 * std::sin (a)});
    }
  for (int k = 0; k <= 40; k++)
    tight.push_back ({0.2, 0.1 * k});
  const std::vector<corner> c = corners (tight, false, 0.1, 0.3, 1.5);
  ASSERT_EQ (c.size (), 1u);
  EXPECT_NEAR (c[0].at.x, 0.2, 1e-9);
  EXPECT_NEAR (c[0].at.y, -0.2, 1e-9);
}

TEST (fitcorners, clustersonclosedchains)
{
  // Every point of a triangle turns sharply; with segments no longer than
  // twice the feature length they all chain into one cluster round the
  // loop, which gives no candidate at all.
  const std::vector<pt> tri {{0, 0}, {1, 0}, {0.5, 0.8660254037844386}};
  EXPECT_TRUE (corners (tri, true, 1e-6, 0.5, 0.6).empty ());
  EXPECT_EQ (corners (tri, true, 1e-6, 0.5, 0.4).size (), 3u);

  // A cluster that wraps over the seam yields one candidate, its sharpest
  // point: here the vertex (0, 0), which sits in the middle of the chain.
  std::vector<pt> sq = sampled ({{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}, 0.5, 0.25);
  std::rotate (sq.begin (), sq.begin () + 3, sq.end ());
  const std::vector<corner> c = corners (sq, true, 0.2, 0.5, 0.6);
  ASSERT_EQ (c.size (), 4u);
  for (const pt v : {pt {8, 0}, pt {8, 8}, pt {0, 8}, pt {0, 0}})
    {
      bool found = false;
      for (const corner &k : c)
        found = found || dist (k.at, v) < 1e-9;
      EXPECT_TRUE (found) << v.x << ", " << v.y;
    }
}

TEST (fitcorners, nocandidatesnearopenends)
{
  // A sharp hook 0.3 from the end of an open chain, with a feature length
  // of 0.5: never a candidate.
  std::vector<pt> p = sampled ({{0, 0}, {10, 0}, {10, 0.3}}, 0.1, 0.05);
  EXPECT_TRUE (corners (p, false, 0.1, 0.5, 0.5).empty ());
}

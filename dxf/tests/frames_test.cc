// Object coordinate systems, points of a frame, case and the pattern table.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ascii.h"
#include "frames.h"

using namespace dxf;

namespace {

// The tolerance is absolute and about the rounding error of a number near 1. For larger values
// such as 11 it is below the spacing of doubles, so those must match exactly.
void near (V3 got, V3 want, const std::string &what)
{
  EXPECT_NEAR (got.x, want.x, 1e-15) << what;
  EXPECT_NEAR (got.y, want.y, 1e-15) << what;
  EXPECT_NEAR (got.z, want.z, 1e-15) << what;
}

TEST (ocsframe, arbitrary_axis_rule)
{
  // These scale (0.01, 0, 1) and (0.02, 0, 1) to unit length. The two inputs lie on either side of
  // 1/64, which is 0.015625.
  const double s = 1 / std::sqrt (1 + 0.01 * 0.01), t = 1 / std::sqrt (1 + 0.02 * 0.02);
  const struct
  {
    V3 n, x, y, normal;
  } rows[] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    // Below 1/64 the x axis comes from (0, 1, 0) x n, above it from (0, 0, 1) x n.
    {{0.01, 0, 1}, {s, 0, -0.01 * s}, {0, 1, 0}, {0.01 * s, 0, s}},
    {{0.02, 0, 1}, {0, 1, 0}, {-t, 0, 0.02 * t}, {0.02 * t, 0, t}},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  // The normal need not have unit length: (0, 0, 2) gives the same frame as (0, 0, 1). A zero
  // normal gives zero axes and not NaN, so a caller can recognise it.
  for (const auto &r : rows)
    {
      const Frame f = ocsframe (r.n);
      const std::string what = std::to_string (r.n.x) + " " + std::to_string (r.n.z);
      near (f.origin, {0, 0, 0}, what);
      near (f.xaxis, r.x, what);
      near (f.yaxis, r.y, what);
      near (f.normal, r.normal, what);
    }
}

TEST (toworld, frame_points)
{
  Frame f = ocsframe ({0, 0, 1});
  near (toworld (f, {1, 2, 3}), {1, 2, 3}, "identity");
  // Moving the origin shifts the result by the same amount and leaves the axes alone: 10 + 1 gives
  // 11.
  f.origin = {10, 0, 0};
  near (toworld (f, {1, 2, 3}), {11, 2, 3}, "moved");
  f = ocsframe ({0, 0, -1});
  near (toworld (f, {1, 2, 3}), {-1, 2, -3}, "flipped");
}

TEST (tolocal, world_points)
{
  // A quarter turn about z with a moved origin. For (10, 3, 5), taking off the origin leaves (0,
  // 3, 5); its products with the three axes are 3, 0 and 5. For (8, 0, -1) the difference is (-2,
  // 0, -1), which gives (0, 2, -1).
  const Frame turned {{10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  const struct
  {
    Frame f;
    V3 q, want;
    const char *what;
  } rows[] = {
    {ocsframe ({0, 0, 1}), {1, 2, 3}, {1, 2, 3}, "identity"},
    {ocsframe ({0, 0, -1}), {1, 2, 3}, {-1, 2, -3}, "flipped"},
    {turned, {10, 3, 5}, {3, 0, 5}, "turned"},
    {turned, {8, 0, -1}, {0, 2, -1}, "turned behind"},
  };
  for (const auto &r : rows)
    near (tolocal (r.f, r.q), r.want, r.what);
}

TEST (findpattern, by_name_without_case)
{
  for (const char *name : {"ansi31", "Ansi31", "ANSI31"})
    {
      const Pattern *p = findpattern (name);
      // The assertion ends the test on null, before p is used.
      ASSERT_NE (p, nullptr) << name;
      EXPECT_EQ (p->name, "ANSI31");
      EXPECT_EQ (p->angles, std::vector<double> ({45}));
      EXPECT_EQ (p->spacing, 3.175);
    }
  // The name must match in full, so a trailing space is not trimmed. SOLID has no entry either,
  // and a caller must handle null for it.
  for (const char *name : {"SOLID", "ANSI31 ", "", "BRICK"})
    EXPECT_EQ (findpattern (name), nullptr) << name;
  const struct
  {
    const char *name;
    std::vector<double> angles;
    double spacing;
  } rows[] = {
    {"ansi32", {45}, 6.35},    {"ansi37", {45, 135}, 3.175}, {"horizontal", {0}, 3.175},
    {"vertical", {90}, 3.175}, {"cross", {0, 90}, 3.175},
  };
  // Angles are in degrees, and a pattern with two angles has two families of lines sharing one
  // spacing. The values are compared exactly because they come from a table and are not computed.
  for (const auto &r : rows)
    {
      const Pattern *p = findpattern (r.name);
      ASSERT_NE (p, nullptr) << r.name;
      EXPECT_EQ (p->angles, r.angles) << r.name;
      EXPECT_EQ (p->spacing, r.spacing) << r.name;
    }
  EXPECT_EQ (findpattern ("cross"), findpattern ("CROSS"));  // one table
}

// Names are compared and written upper-cased in ASCII letters only.
TEST (uppered, ascii_letters_only)
{
  EXPECT_EQ (uppered ("Walls-2\xC3\xA9"), "WALLS-2\xC3\xA9");
  EXPECT_EQ (uppered ("byLayer"), "BYLAYER");
  EXPECT_EQ (uppered (""), "");
}

}

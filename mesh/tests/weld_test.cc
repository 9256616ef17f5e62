// Welding: exact and grid modes, the first vertex found, dropped triangles,
// colours, and corners that must not pile into one grid cell.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "weld.h"

using namespace mesh;

namespace {

meshread soup (std::initializer_list<double> corners)
{
  meshread s;
  s.corners.assign (corners.begin (), corners.end ());
  return s;
}

using dv = std::vector<double>;
using uv = std::vector<std::uint32_t>;
dv vertices (const welded &w)
{
  return {w.vertices.begin (), w.vertices.end ()};
}
uv triangles (const welded &w)
{
  return {w.triangles.begin (), w.triangles.end ()};
}

const double qnan = std::numeric_limits<double>::quiet_NaN ();
const double inf = std::numeric_limits<double>::infinity ();

}

TEST (weld, hash3)
{
  // Independent values: the recurrence written out with Python integers.
  EXPECT_EQ (hash3 ({{0, 0, 0}}), 0x78603d130644b3ceULL);
  EXPECT_EQ (hash3 ({{1, -2, 3}}), 0x78603d130644a3d8ULL);
  EXPECT_EQ (hash3 ({{-1, std::numeric_limits<std::int64_t>::min (), 42}}), 0x98603d1306448201ULL);
}

TEST (weld, emptysoup)
{
  for (const double tol : {0.0, 0.5})
    {
      const welded w = weld (meshread (), tol);
      EXPECT_TRUE (w.vertices.empty () && w.triangles.empty ());
      EXPECT_TRUE (w.vertexcolours.empty () && w.trianglecolours.empty ());
    }
}

TEST (weld, exactkeysonbits)
{
  // -0 and +0 are one vertex, which keeps the first corner's bits; 1e-300
  // apart stays apart; the third triangle welds into two vertices and is
  // dropped, its vertices stay.
  const welded w = weld (soup ({-0.0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -0.0, 0, 1e-300, 0,
                                0,    0, 1, 0, 1, 0, 0, 0, 0, 0, 0,    0, 0}),
                         0);
  EXPECT_EQ (vertices (w), (dv {0, 0, 0, 1, 0, 0, 0, 1, 0, 1e-300, 0, 0}));
  EXPECT_TRUE (std::signbit (w.vertices[0]));
  EXPECT_EQ (triangles (w), (uv {0, 1, 2, 0, 3, 2}));
}

TEST (weld, gridcomparesfirstcorner)
{
  // 0.09 joins 0; 0.18 is 0.18 from that vertex (not from 0.09): a new one.
  const welded w = weld (soup ({0, 0, 0, 0.09, 0, 0, 0.18, 0, 0}), 0.1);
  EXPECT_EQ (vertices (w), (dv {0, 0, 0, 0.18, 0, 0}));
  EXPECT_TRUE (w.triangles.empty ());
}

TEST (weld, gridweldsatexactlytol)
{
  // Distances that hypot gives exactly: (1, 2, 2) is 3 long, (3, 4, 0) is 5.
  // At most tol apart welds; just above it does not.
  struct
  {
    std::initializer_list<double> corners;
    double tol;
    bool welds;
  } rows[] = {
    {{10, 10, 10, 9, 8, 8, 0, 0, 50}, 3, true},
    {{10, 10, 10, 9, 8, 8, 0, 0, 50}, std::nextafter (3.0, 0.0), false},
    {{-2, 0, 1, 1, 4, 1, 0, 0, 50}, 5, true},
    {{-2, 0, 1, 1, 4, 1, 0, 0, 50}, std::nextafter (5.0, 0.0), false},
    {{0, 0, 0, 0, 0, 0.5, 0, 0, 50}, 0.5, true},
    {{0, 0, 0, 0, 0, 0.5, 0, 0, 50}, std::nextafter (0.5, 0.0), false},
  };
  for (const auto &r : rows)
    {
      // Each corner pair is a triangle's first two corners: welding them
      // drops it.
      const welded w = weld (soup (r.corners), r.tol);
      EXPECT_EQ (w.vertices.size (), r.welds ? 6u : 9u) << r.tol;
      EXPECT_EQ (w.triangles.size (), r.welds ? 0u : 3u) << r.tol;
    }
}

TEST (weld, firstandthirdcornerweld)
{
  // A triangle whose first and third corners become one vertex is dropped,
  // in both modes; its vertices stay, and the next triangle keeps its
  // colour and its place.
  for (const double tol : {0.0, 0.01})
    {
      meshread s = soup ({0, 0, 0, 1, 0, 0, tol / 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0});
      s.trianglecolours = {1, 0, 0, 0, 0, 1};
      const welded w = weld (s, tol);
      EXPECT_EQ (vertices (w), (dv {0, 0, 0, 1, 0, 0, 0, 1, 0})) << tol;
      EXPECT_EQ (triangles (w), (uv {0, 1, 2})) << tol;
      EXPECT_EQ (dv (w.trianglecolours.begin (), w.trianglecolours.end ()), (dv {0, 0, 1})) << tol;
    }
}

TEST (weld, gridtakesfirstfoundnotnearest)
{
  // Cells are visited with dx outermost: the corner at x = 1.04 (cell 10)
  // finds A at 0.95 (cell 9) before B at 1.09 (cell 10), though B is nearer.
  welded w = weld (soup ({0.95, 0, 0, 1.09, 0, 0, 5, 0, 0, 1.04, 0, 0, 1.09, 0, 0, 5, 0, 0}), 0.1);
  EXPECT_EQ (triangles (w), (uv {0, 1, 2, 0, 1, 2}));

  // In one cell the older vertex wins: (0.07, 0.05) is within 0.1 of both
  // (0.01, 0) and the nearer (0.09, 0.08).
  w =
    weld (soup ({0.01, 0, 0, 0.09, 0.08, 0, 5, 5, 5, 0.07, 0.05, 0, 0.09, 0.08, 0, 5, 5, 5}), 0.1);
  EXPECT_EQ (triangles (w), (uv {0, 1, 2, 0, 1, 2}));

  // The neighbour cells in every direction are searched.
  w =
    weld (soup ({-0.03, -0.03, -0.03, 1, 1, 1, 2, 2, 2, 0.02, 0.02, 0.02, 1, 1, 1, 2, 2, 2}), 0.1);
  EXPECT_EQ (triangles (w), (uv {0, 1, 2, 0, 1, 2}));
}

TEST (weld, colours)
{
  // Two file vertices (sources 0 and 1) weld into one: the mean counts each
  // file vertex once, whatever number of triangles use it.
  meshread s;
  for (int t = 0; t < 6; t++)
    {
      const double x = t < 5 ? 0 : 0.001;
      const std::int64_t src = t < 5 ? 0 : 1;
      s.corners.insert (s.corners.end (), {x, 0, 0, 1, 0, double (t), 0, 1, double (t)});
      s.source.insert (s.source.end (), {src, 2 + 2 * t, 3 + 2 * t});
      const double r = t < 5 ? 1 : 0;
      s.cornercolours.insert (s.cornercolours.end (), {r, 0, 1 - r, 0, 1, 0, 0, 1, 0});
      s.trianglecolours.insert (s.trianglecolours.end (), {0.1 * t, 0, 0});
    }
  // A seventh triangle that welds away: its colour goes, its corners count.
  s.corners.insert (s.corners.end (), {0, 0, 0, 0.001, 0, 0, 1, 0, 0});
  s.source.insert (s.source.end (), {0, 1, 2});
  s.cornercolours.insert (s.cornercolours.end (), {1, 0, 0, 0, 0, 1, 0, 1, 0});
  s.trianglecolours.insert (s.trianglecolours.end (), {9, 9, 9});

  const welded w = weld (s, 0.01);
  ASSERT_EQ (w.vertexcolours.size (), w.vertices.size ());
  EXPECT_EQ (dv (w.vertexcolours.begin (), w.vertexcolours.begin () + 3), (dv {0.5, 0, 0.5}));
  EXPECT_EQ (w.triangles.size (), 18u);
  EXPECT_EQ (w.trianglecolours.size (), 18u);
  EXPECT_EQ (w.trianglecolours[15], 0.5);

  // Without colours in the soup there are none in the result.
  s.cornercolours.clear ();
  s.trianglecolours.clear ();
  const welded bare = weld (s, 0.01);
  EXPECT_TRUE (bare.vertexcolours.empty () && bare.trianglecolours.empty ());
}

TEST (weld, unweldablecorners)
{
  // NaN and infinite corners never weld in grid mode, not even with their
  // own copies; identical huge coordinates (cells past 2^63) still do.
  const double big = 1e300;
  const welded w =
    weld (soup ({qnan, 0,    0, inf, 0,    0,   -inf, 0,    0, qnan, 0, 0,   inf, 0, 0,
                 -inf, 0,    0, big, 1,    2,   0,    -big, 0, 0,    0, big, big, 1, 2,
                 0,    -big, 0, 0,   0.05, big, 1,    1,    1, 1.05, 1, 1,   0,   0, 0}),
          0.1);
  EXPECT_EQ (w.vertices.size (), 11 * 3u);
  EXPECT_EQ (triangles (w), (uv {0, 1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 8}));

  // A negative or NaN tolerance welds nothing.
  for (const double tol : {-1.0, qnan})
    {
      const welded n = weld (soup ({0, 0, 0, 0, 0, 0, 1, 1, 1}), tol);
      EXPECT_EQ (n.vertices.size (), 9u);
      EXPECT_EQ (triangles (n), (uv {0, 1, 2}));
    }
}

TEST (weld, nopileup)
{
  // Corners whose cells cannot be computed once all went to one cell, each
  // compared with all before it: this many would take hours.
  meshread s;
  const std::size_t n = 300000;
  s.corners.resize (3 * n);
  for (std::size_t k = 0; k < n; k++)
    {
      const double x = k % 2 ? qnan : 1e300 * (1 + double (k) * 1e-15);
      s.corners[3 * k] = x;
      s.corners[3 * k + 1] = k % 3 ? inf : 1e-300;
      s.corners[3 * k + 2] = 1e308;
    }
  const welded w = weld (s, 1e-3);
  EXPECT_EQ (w.vertices.size (), 3 * n);
  // The same for grid cells that fill a 2^63 range: tiny tolerance.
  for (std::size_t k = 0; k < n; k++)
    s.corners[3 * k] = s.corners[3 * k + 1] = s.corners[3 * k + 2] = double (k);
  EXPECT_EQ (weld (s, 1e-300).vertices.size (), 3 * n);
}

TEST (weld, cornersondemand)
{
  // Two triangles on an edge and one that only the grid welds flat; the
  // colours come from the soup, whose own corners (none) are not looked at.
  const double at[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},    {0, 1, 0}, {1, 0, 0},
                          {1, 1, 0}, {0, 0, 0}, {1e-9, 0, 0}, {0, 0, 1}};
  meshread colours;
  colours.trianglecolours.assign ({1, 0, 0, 0, 1, 0, 0, 0, 1});
  auto corner = [&] (std::size_t k, double *out) {
    for (int j = 0; j < 3; j++)
      out[j] = at[k][j];
  };
  const welded exact = weldcorners (9, corner, colours, 0);
  EXPECT_EQ (vertices (exact), (dv {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1e-9, 0, 0, 0, 0, 1}));
  EXPECT_EQ (triangles (exact), (uv {0, 1, 2, 2, 1, 3, 0, 4, 5}));
  EXPECT_EQ (dv (exact.trianglecolours.begin (), exact.trianglecolours.end ()),
             (dv {1, 0, 0, 0, 1, 0, 0, 0, 1}));
  const welded grid = weldcorners (9, corner, colours, 0.01);
  EXPECT_EQ (vertices (grid), (dv {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1}));
  EXPECT_EQ (triangles (grid), (uv {0, 1, 2, 2, 1, 3}));
  EXPECT_EQ (dv (grid.trianglecolours.begin (), grid.trianglecolours.end ()),
             (dv {1, 0, 0, 0, 1, 0}));
}

TEST (weld, fromfilevertices)
{
  // File vertices that share a point (-0 beside +0, a NaN twice), unused
  // ones, a triangle that uses one vertex twice, colours on both: welding
  // them by index gives what welding the soup of their corners gives.
  std::vector<double> xyz;
  std::uint64_t r = 12345;
  auto next = [&] () {
    r = r * 6364136223846793005ULL + 1442695040888963407ULL;
    return r >> 33;
  };
  const double pick[] = {0, -0.0, 1, 0.5, 0.25, 0.01, qnan, 0.02};
  for (int i = 0; i < 300; i++)
    for (int j = 0; j < 3; j++)
      xyz.push_back (pick[next () % 8]);
  bigvec<double> v (xyz.begin (), xyz.end ()), vc;
  for (std::size_t i = 0; i < v.size (); i++)
    vc.push_back (double (next () % 256) / 255);
  bigvec<std::int64_t> corners;
  bigvec<double> tc;
  meshread s;
  for (int t = 0; t < 500; t++)
    {
      for (int k = 0; k < 3; k++)
        {
          const std::int64_t i = std::int64_t (next () % 200);
          corners.push_back (i);
          s.source.push_back (i);
          for (int j = 0; j < 3; j++)
            {
              s.corners.push_back (v[3 * std::size_t (i) + std::size_t (j)]);
              s.cornercolours.push_back (vc[3 * std::size_t (i) + std::size_t (j)]);
            }
        }
      for (int j = 0; j < 3; j++)
        tc.push_back (double (t % 7 + j) / 10);
    }
  s.trianglecolours = tc;
  // Bit for bit, NaNs included.
  auto same = [] (const auto &a, const auto &b) {
    return a.size () == b.size ()
           && std::memcmp (a.data (), b.data (), a.size () * sizeof a[0]) == 0;
  };
  for (const double tol : {0.0, 0.015, 0.3})
    {
      const welded want = weld (s, tol), got = weldindexed (v, vc, corners, tc, tol);
      EXPECT_TRUE (same (got.vertices, want.vertices)) << tol;
      EXPECT_TRUE (same (got.triangles, want.triangles)) << tol;
      EXPECT_TRUE (same (got.vertexcolours, want.vertexcolours)) << tol;
      EXPECT_TRUE (same (got.trianglecolours, want.trianglecolours)) << tol;
      EXPECT_GT (want.triangles.size (), 0u);
      EXPECT_LT (want.triangles.size (), 3 * 500u);
    }
}

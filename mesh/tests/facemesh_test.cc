// Polygon faces to triangles (ear clipping from position 0, then the fan)
// and the report of lines and points left out.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facemesh.h"

using namespace mesh;

namespace {

template <class T>
bigvec<T> big (std::initializer_list<T> v)
{
  return bigvec<T> (v.begin (), v.end ());
}

using iv = std::vector<std::int64_t>;

}

TEST (facemesh, triangulations)
{
  struct
  {
    const char *name;
    std::vector<double> xyz;
    iv expect;
  } rows[] = {
    // The first ear sits at position 0 with its neighbours 3 and 1.
    {"square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {3, 0, 1, 1, 2, 3}},
    {"clockwise square", {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0}, {3, 0, 1, 1, 2, 3}},
    // The reflex corner 3 at (1, 1) lies on the border of 5-0-1: no ear
    // there; no triangle crosses the notch.
    {"L hexagon",
     {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0},
     {0, 1, 2, 0, 2, 3, 5, 0, 3, 3, 4, 5}},
    // The same in the y z plane: projected along x.
    {"L hexagon in y z",
     {0, 0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2},
     {0, 1, 2, 0, 2, 3, 5, 0, 3, 3, 4, 5}},
    // A zero normal: fanned from the first corner.
    {"collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 1, 2, 0, 2, 3}},
    {"triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}},
    {"two corners", {0, 0, 0, 1, 0, 0}, {}},
  };
  for (const auto &r : rows)
    {
      bigvec<double> v (r.xyz.begin (), r.xyz.end ());
      bigvec<std::int64_t> idx, starts = big<std::int64_t> ({0});
      for (std::int64_t i = 0; i < std::int64_t (v.size () / 3); i++)
        idx.push_back (i);
      starts.push_back (std::int64_t (idx.size ()));
      const meshread s = facemesh (v, {}, idx, starts, {}, "c");
      EXPECT_EQ (iv (s.source.begin (), s.source.end ()), r.expect) << r.name;
      ASSERT_EQ (s.corners.size (), 3 * r.expect.size ()) << r.name;
      for (std::size_t k = 0; k < r.expect.size (); k++)
        for (int i = 0; i < 3; i++)
          EXPECT_EQ (s.corners[3 * k + i], v[3 * std::size_t (r.expect[k]) + i]) << r.name;
    }
}

TEST (facemesh, cornersvisitedtwice)
{
  // Exporters write a face with a hole as one ring that runs out to the
  // hole, around it the other way and back, visiting the bridge's two ends
  // twice (as the same file vertex or as two at one place): m - 2
  // triangles. A ring that comes back to a corner without a hole is faces
  // touching there, split at the corner and each loop clipped on its own.
  // Either way the triangles cover the face once, all turning its way, in
  // each of the three planes.
  struct row
  {
    std::string name;
    std::vector<double> xy;
    iv ring;
    double area;
    std::size_t triangles;  // 0: m - 2
    double sense = 1;       // -1: the ring runs clockwise
  };
  std::vector<row> rows = {
    // 4 x 4 square, 2 x 2 hole: the file in the fixtures.
    {"keyhole",
     {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 1, 3, 3, 3, 3, 1},
     {0, 1, 2, 3, 0, 4, 5, 6, 7, 4},
     12,
     0},
    // The bridge's ends as separate vertices at the same places.
    {"keyhole, copied ends",
     {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 1, 3, 3, 3, 3, 1, 0, 0, 1, 1},
     {0, 1, 2, 3, 8, 4, 5, 6, 7, 9},
     12,
     0},
    // Two holes, bridged one after the other.
    {"two holes",
     {0, 0, 6, 0, 6, 3, 0, 3, 1, 1, 1, 2, 2, 2, 2, 1, 4, 1, 4, 2, 5, 2, 5, 1},
     {0, 1, 2, 3, 0, 4, 5, 6, 7, 4, 0, 8, 9, 10, 11, 8},
     16,
     0},
    // Two unit squares touching at (1, 1): the file in the fixtures.
    {"two squares", {0, 0, 1, 0, 1, 1, 0, 1, 2, 1, 2, 2, 1, 2}, {0, 1, 2, 4, 5, 6, 2, 3}, 2, 4},
    {"two squares clockwise",
     {0, 0, 1, 0, 1, 1, 0, 1, 2, 1, 2, 2, 1, 2},
     {3, 2, 6, 5, 4, 2, 1, 0},
     2,
     4,
     -1},
    // The touching corner as two vertices at one place.
    {"copied corner",
     {0, 0, 1, 0, 1, 1, 0, 1, 2, 1, 2, 2, 1, 2, 1, 1},
     {0, 1, 2, 4, 5, 6, 7, 3},
     2,
     4},
    // Three triangles round one corner, and three squares touching at two
    // corners one after the other.
    {"three petals",
     {0, 0, 2, 0, 2, 1, -1, 2, -2, 1, 1, -2, 2, -1},
     {0, 1, 2, 0, 3, 4, 0, 5, 6},
     4,
     3},
    {"chain",
     {0, 0, 1, 0, 1, 1, 0, 1, 2, 1, 2, 2, 1, 2, 3, 2, 3, 3, 2, 3},
     {0, 1, 2, 4, 5, 7, 8, 9, 5, 6, 2, 3},
     3,
     6},
    // A pinch and a bridged hole in one ring: the hole stays a hole.
    {"pinch and hole",
     {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 1, 3, 3, 3, 3, 1, 5, 4, 5, 5, 4, 5},
     {0, 1, 2, 8, 9, 10, 2, 3, 0, 4, 5, 6, 7, 4},
     13,
     10},
  };
  // A 12 x 12 square round a 32-gon of radius 4, and twenty triangles round
  // the origin, each touching the next there: clipped through the grid.
  {
    row r {"round hole", {-6, -6, 6, -6, 6, 6, -6, 6}, {0, 1, 2, 3, 0}, 0, 0};
    const int n = 32;
    for (int i = 0; i < n; i++)
      {
        const double t = -2 * M_PI * i / n;  // clockwise, as a hole runs
        r.xy.insert (r.xy.end (), {4 * std::cos (t), 4 * std::sin (t)});
      }
    // The bridge runs from (-6, -6) to the hole's nearest corner, at -135°.
    for (int i = 0; i <= n; i++)
      r.ring.push_back (4 + (12 + i) % n);
    r.area = 144 - 0.5 * n * 16 * std::sin (2 * M_PI / n);
    rows.push_back (r);
  }
  {
    const int n = 20;
    row r {"twenty petals", {0, 0}, {}, n * 0.5 * std::sin (M_PI / n), n};
    for (int i = 0; i < n; i++)
      {
        const double t = 2 * M_PI * i / n, u = t + M_PI / n;
        r.xy.insert (r.xy.end (), {std::cos (t), std::sin (t), std::cos (u), std::sin (u)});
        r.ring.insert (r.ring.end (), {0, 1 + 2 * i, 2 + 2 * i});
      }
    rows.push_back (r);
  }
  for (const row &r : rows)
    for (int plane = 0; plane < 3; plane++)
      {
        bigvec<double> v;
        for (std::size_t i = 0; i < r.xy.size (); i += 2)
          {
            const double p[3] = {r.xy[i], r.xy[i + 1], 0.0};
            v.insert (v.end (), {p[plane], p[(plane + 1) % 3], p[(plane + 2) % 3]});
          }
        bigvec<std::int64_t> idx (r.ring.begin (), r.ring.end ());
        const meshread s =
          facemesh (v, {}, idx, big<std::int64_t> ({0, std::int64_t (idx.size ())}), {}, "c");
        const std::size_t triangles = r.triangles ? r.triangles : idx.size () - 2;
        ASSERT_EQ (s.corners.size (), 9 * triangles) << r.name;
        ASSERT_EQ (s.source.size (), 3 * triangles) << r.name;
        // Signed areas seen along the plane's normal (x and y went to the
        // axes a and b).
        const int a = (3 - plane) % 3, b = (a + 1) % 3;
        double total = 0;
        for (std::size_t t = 0; t < s.corners.size (); t += 9)
          {
            const double *c = &s.corners[t];
            const double area =
              0.5 * r.sense
              * ((c[3 + a] - c[a]) * (c[6 + b] - c[b]) - (c[3 + b] - c[b]) * (c[6 + a] - c[a]));
            EXPECT_GE (area, 0) << r.name << " plane " << plane << " triangle " << t / 9;
            total += area;
          }
        EXPECT_NEAR (total, r.area, 1e-9) << r.name << " plane " << plane;
      }
}

TEST (facemesh, coloursandindices)
{
  // Faces use file vertices through indices; vertex colours follow the
  // corners, face colours repeat per emitted triangle, none for a face
  // that emits nothing.
  const bigvec<double> v = big<double> ({0., 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 5});
  const bigvec<double> vc =
    big<double> ({0., 0, 0, .1, .1, .1, .2, .2, .2, .3, .3, .3, .4, .4, .4});
  const bigvec<std::int64_t> idx = big<std::int64_t> ({3, 2, 1, 0, 4, 1, 2, 4});
  const bigvec<std::int64_t> starts = big<std::int64_t> ({0, 4, 6, 8, 8});
  const bigvec<double> fc = big<double> ({1., 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1});
  const meshread s = facemesh (v, vc, idx, starts, fc, "c");
  // Square 3 2 1 0 (clockwise): positions (3,0,1), (1,2,3) = vertices 0 3 2, 2 1 0.
  EXPECT_EQ (iv (s.source.begin (), s.source.end ()), (iv {0, 3, 2, 2, 1, 0}));
  EXPECT_EQ (std::vector<double> (s.cornercolours.begin (), s.cornercolours.begin () + 6),
             (std::vector<double> {0, 0, 0, .3, .3, .3}));
  EXPECT_EQ (std::vector<double> (s.trianglecolours.begin (), s.trianglecolours.end ()),
             (std::vector<double> {1, 0, 0, 1, 0, 0}));
}

TEST (facemesh, failures)
{
  const bigvec<double> v = big<double> ({0., 0, 0, 1, 0, 0, 0, 1, 0});
  const std::string bad = "c: a face of FILE refers to a vertex the file does not have.";
  for (const std::int64_t wrong : {std::int64_t (-1), std::int64_t (3), std::int64_t (1) << 40})
    {
      try
        {
          facemesh (v, {}, big<std::int64_t> ({0, wrong, 1}), big<std::int64_t> ({0, 3}), {}, "c");
          ADD_FAILURE () << wrong;
        }
      catch (const failure &f)
        {
          EXPECT_EQ (f.what (), bad);
        }
    }
  try
    {
      facemesh (v, {}, {}, big<std::int64_t> ({0}), {}, "c");
      ADD_FAILURE ();
    }
  catch (const failure &f)
    {
      EXPECT_STREQ (f.what (), "c: FILE has vertices but no faces.");
    }
  // No vertices and no faces: an empty soup.
  EXPECT_TRUE (facemesh ({}, {}, {}, big<std::int64_t> ({0}), {}, "c").corners.empty ());
}

TEST (facemesh, leftout)
{
  struct
  {
    std::uint64_t lines, points;
    bool faces;
    const char *warned, *failed;
  } rows[] = {
    {3, 1, true, "c: FILE holds 3 lines and 1 point, which are left out.", ""},
    {1, 0, true, "c: FILE holds 1 line, which is left out.", ""},
    {0, 1, true, "c: FILE holds 1 point, which is left out.", ""},
    {0, 2, false, "", "c: FILE holds 2 points and no faces."},
    {2, 1, false, "", "c: FILE holds 2 lines and 1 point and no faces."},
    {0, 0, false, "", ""},
  };
  for (const auto &r : rows)
    {
      std::string warned, failed;
      try
        {
          leftout (r.lines, r.points, r.faces, "c", [&] (const std::string &t) { warned += t; });
        }
      catch (const failure &f)
        {
          failed = f.what ();
        }
      EXPECT_EQ (warned, r.warned);
      EXPECT_EQ (failed, r.failed);
    }
  EXPECT_EQ (counted (1, "point", "points"), "1 point");
  EXPECT_EQ (counted (0, "point", "points"), "0 points");
}

namespace {

// The plain scan, written out as plainly as it can be: clip the first ear,
// restart at the ring's start, fan what no scan can clip. Faces of many
// corners must come out exactly as this says.
iv plainclip (const std::vector<double> &xyz)
{
  const std::size_t m = xyz.size () / 3;
  auto P = [&] (std::size_t i) { return &xyz[3 * i]; };
  double n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < m; i++)
    for (int c = 0; c < 3; c++)
      {
        const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        n[c] += (P (i)[c1] - P ((i + 1) % m)[c1]) * (P (i)[c2] + P ((i + 1) % m)[c2]);
      }
  int e = 0;
  for (int c = 1; c < 3; c++)
    if (std::fabs (n[c]) > std::fabs (n[e]))
      e = c;
  const int a = (e + 1) % 3, b = (e + 2) % 3;
  const double s = n[e] > 0 ? 1 : -1;
  auto cross = [&] (std::size_t o, std::size_t u, std::size_t w) {
    return s
           * ((P (u)[a] - P (o)[a]) * (P (w)[b] - P (o)[b])
              - (P (u)[b] - P (o)[b]) * (P (w)[a] - P (o)[a]));
  };
  std::vector<std::size_t> ring;
  for (std::size_t i = 0; i < m; i++)
    ring.push_back (i);
  iv out;
  bool clipped = n[e] != 0;
  while (clipped && ring.size () > 3)
    {
      clipped = false;
      const std::size_t r = ring.size ();
      for (std::size_t j = 0; j < r; j++)
        {
          const std::size_t A = ring[(j + r - 1) % r], B = ring[j], D = ring[(j + 1) % r];
          if (cross (A, B, D) <= 0)
            continue;
          // A corner at a corner of the ear (a face visiting it twice)
          // does not block it.
          auto at = [&] (std::size_t u, std::size_t w) {
            return P (u)[a] == P (w)[a] && P (u)[b] == P (w)[b];
          };
          bool ear = true;
          for (const std::size_t Q : ring)
            if (Q != A && Q != B && Q != D && cross (A, B, Q) >= 0 && cross (B, D, Q) >= 0
                && cross (D, A, Q) >= 0 && ! at (A, Q) && ! at (B, Q) && ! at (D, Q))
              ear = false;
          if (! ear)
            continue;
          out.insert (out.end (), {std::int64_t (A), std::int64_t (B), std::int64_t (D)});
          ring.erase (ring.begin () + std::ptrdiff_t (j));
          clipped = true;
          break;
        }
    }
  for (std::size_t i = 2; i < ring.size (); i++)
    out.insert (out.end (),
                {std::int64_t (ring[0]), std::int64_t (ring[i - 1]), std::int64_t (ring[i])});
  return out;
}

// plainclip of each loop of a face split where it touches itself.
iv plainloops (const std::vector<double> &xyz)
{
  std::vector<const double *> q;
  for (std::size_t i = 0; i < xyz.size (); i += 3)
    q.push_back (&xyz[i]);
  std::vector<std::vector<std::size_t>> loops;
  if (! pinches (q, loops))
    return plainclip (xyz);
  iv out;
  for (const auto &loop : loops)
    {
      std::vector<double> part;
      for (const std::size_t pos : loop)
        part.insert (part.end (), q[pos], q[pos] + 3);
      for (const std::int64_t k : plainclip (part))
        out.push_back (std::int64_t (loop[std::size_t (k)]));
    }
  return out;
}

iv onefacemesh (const std::vector<double> &xyz)
{
  bigvec<double> v (xyz.begin (), xyz.end ());
  bigvec<std::int64_t> idx;
  for (std::int64_t i = 0; i < std::int64_t (v.size () / 3); i++)
    idx.push_back (i);
  const meshread s =
    facemesh (v, {}, idx, big<std::int64_t> ({0, std::int64_t (idx.size ())}), {}, "c");
  return iv (s.source.begin (), s.source.end ());
}

}

TEST (facemesh, manycorners)
{
  // Stars, combs, self-crossing rings, corners on a coarse lattice (many
  // collinear and repeated), NaN and infinite corners, in all three planes:
  // the clipping through the grid gives the plain scan's triangles (of each
  // loop, where a ring touches itself).
  std::uint64_t seed = 12345;
  auto rnd = [&] () {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return double (seed >> 11) / 9007199254740992.0;
  };
  int faces = 0;
  for (int shape = 0; shape < 11; shape++)
    for (int trial = 0; trial < 60; trial++)
      {
        const std::size_t m = 16 + std::size_t (rnd () * 90);
        std::vector<double> xyz;
        for (std::size_t i = 0; i < m; i++)
          {
            const double t = 2 * M_PI * double (i) / double (m);
            double x, y;
            switch (shape)
              {
              case 0:
                {
                  const double r = 0.3 + rnd ();
                  x = r * std::cos (t);
                  y = r * std::sin (t);
                  break;
                }
              case 1:
                x = double (i / 2), y = (i % 2 ? 1 : 0) + (i % 4 == 1 ? 5 : 0);
                if (i >= m / 2)
                  x = double (m - i), y = -1 - rnd ();
                break;
              case 2:
                x = rnd (), y = rnd ();
                break;
              case 3:
                x = std::round (4 * rnd ()), y = std::round (4 * rnd ());
                break;
              case 4:
                {
                  const double r = i % 3 ? 1 : 0.4;
                  x = r * std::cos (t);
                  y = r * std::sin (t);
                  if (i % 7 == 3)
                    x = trial % 2 ? NAN : INFINITY;
                  break;
                }
              case 5:
                {
                  const double r = 1 + 0.5 * std::sin (5 * t);
                  x = std::round (8 * r * std::cos (t));
                  y = std::round (8 * r * std::sin (t));
                  break;
                }
              // Needles: spikes to a cluster of corners near the centre.
              case 6:
                {
                  const double r = i % 2 ? 1 : 1e-9 * (1 + rnd ());
                  x = r * std::cos (t);
                  y = r * std::sin (t);
                  break;
                }
              // Nearly collinear, along an axis and along a diagonal, where
              // the inside test's rounding decides.
              case 7:
                x = double (i), y = 1e-13 * rnd ();
                break;
              case 8:
                x = 0.1 * double (i) + 1e-15 * rnd (), y = 0.3 * double (i) + 1e-15 * rnd () + 1e3;
                break;
              // Stars at the ends of the doubles' range.
              default:
                {
                  const double r = (0.3 + rnd ()) * (shape == 9 ? 1e-300 : 1e305);
                  x = r * std::cos (t);
                  y = r * std::sin (t);
                  break;
                }
              }
            const int plane = trial % 3;
            const double p[3] = {x, y, 0.01 * x};
            xyz.insert (xyz.end (), {p[plane], p[(plane + 1) % 3], p[(plane + 2) % 3]});
          }
        EXPECT_EQ (onefacemesh (xyz), plainloops (xyz)) << "shape " << shape << " trial " << trial;
        faces++;
      }
  EXPECT_EQ (faces, 660);
}

TEST (facemesh, hundredthousandcorners)
{
  // One face of 10^5 corners on a circle: every triangle an ear at the
  // ring's start, each found without testing every corner.
  const std::size_t m = 100000;
  std::vector<double> xyz;
  for (std::size_t i = 0; i < m; i++)
    {
      const double t = 2 * M_PI * double (i) / double (m);
      xyz.insert (xyz.end (), {std::cos (t), std::sin (t), 0});
    }
  // About a second; the plain scan takes hours, which the test's time limit
  // in CMakeLists.txt catches (speed itself is measured by make bench).
  const iv got = onefacemesh (xyz);
  ASSERT_EQ (got.size (), 3 * (m - 2));
  // Ears at the start: (m-1, 0, 1), (m-1, 1, 2), ...; the last three fan.
  for (std::size_t k = 0; k + 1 < m - 2; k++)
    ASSERT_EQ (iv (got.begin () + 3 * k, got.begin () + 3 * k + 3),
               (iv {std::int64_t (m - 1), std::int64_t (k), std::int64_t (k + 1)}))
      << k;

  // Faces that once took minutes: needles into a cluster of corners, and
  // corners nearly on one line, where only rounding tells inside from out.
  for (int shape = 0; shape < 2; shape++)
    {
      xyz.clear ();
      std::uint64_t seed = 7;
      for (std::size_t i = 0; i < m; i++)
        {
          seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
          const double r = double (seed >> 11) / 9007199254740992.0,
                       t = 2 * M_PI * double (i) / double (m);
          if (shape == 0)
            xyz.insert (xyz.end (),
                        {(i % 2 ? 1 : 1e-9) * std::cos (t), (i % 2 ? 1 : 1e-9) * std::sin (t), 0});
          else
            xyz.insert (xyz.end (), {double (i), 1e-13 * r, 0});
        }
      EXPECT_EQ (onefacemesh (xyz).size (), 3 * (m - 2)) << shape;
    }
}

// Plane sections: small meshes cut at z = 0 with hand-worked regions and
// chains, the grid cover that finds crossing loops, and hostile values.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meshsection.h"

using namespace mesh;

namespace {

using loop = std::vector<pt>;

struct soup
{
  std::vector<std::array<double, 3>> v;
  std::vector<std::size_t> tri;

  std::size_t add (double x, double y, double z)
  {
    v.push_back ({x, y, z});
    return v.size () - 1;
  }
  void face (std::size_t a, std::size_t b, std::size_t c) { tri.insert (tri.end (), {a, b, c}); }

  // Vertical walls along polygon p from z0 to z1, two triangles per edge,
  // facing right of the walking direction; open leaves the last edge out.
  void walls (const loop &p, double z0, double z1, bool open = false)
  {
    const std::size_t n = p.size (), b = v.size ();
    for (const pt &q : p)
      add (q.x, q.y, z0);
    for (const pt &q : p)
      add (q.x, q.y, z1);
    for (std::size_t i = 0; i + (open ? 1 : 0) < n; i++)
      {
        const std::size_t j = (i + 1) % n;
        face (b + i, b + j, b + j + n);
        face (b + i, b + j + n, b + i + n);
      }
  }

  // A closed box over the square [x0, x1] x [y0, y1]; inward turns the
  // faces in (the walls of a cavity).
  void box (double x0, double y0, double x1, double y1, double z0, double z1, bool inward = false)
  {
    loop p {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (inward)
      std::reverse (p.begin (), p.end ());
    const std::size_t b = v.size ();
    walls (p, z0, z1);
    face (b + 0, b + 2, b + 1);
    face (b + 0, b + 3, b + 2);
    face (b + 4, b + 5, b + 6);
    face (b + 4, b + 6, b + 7);
  }

  sectioned cut (double gap) const
  {
    std::vector<double> cols (3 * v.size ());
    for (std::size_t i = 0; i < v.size (); i++)
      for (std::size_t k = 0; k < 3; k++)
        cols[i + k * v.size ()] = v[i][k];
    return section ({cols.data (), v.size (), 3}, tri, gap);
  }
};

// The loop turned to start at its smallest point (by x, then y).
loop ring (loop p)
{
  auto least = std::min_element (p.begin (), p.end (),
                                 [] (pt a, pt b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  std::rotate (p.begin (), least, p.end ());
  return p;
}

std::string show (const loop &p)
{
  std::string s;
  for (const pt &q : p)
    s += "(" + std::to_string (q.x) + "," + std::to_string (q.y) + ")";
  return s;
}

std::string show (const sectioned &s)
{
  std::string out;
  for (const region &r : s.regions)
    {
      out += "region " + show (ring (r.outline));
      for (const loop &h : r.holes)
        out += " hole " + show (ring (h));
      out += "\n";
    }
  for (const loop &c : s.open)
    out += "open " + show (c) + "\n";
  return out;
}

const loop square4 {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

struct sectioncase
{
  const char *name;
  soup mesh;
  double gap;
  std::vector<region> regions;  // outlines and holes compared from their smallest point
  std::vector<loop> open;       // compared exactly
};

soup boxes (std::initializer_list<std::array<double, 4>> squares, double z0 = -1, double z1 = 1)
{
  soup s;
  for (const auto &q : squares)
    s.box (q[0], q[1], q[2], q[3], z0, z1);
  return s;
}

soup tube ()
{
  soup s;
  s.box (0, 0, 4, 4, -1, 1);
  s.box (1, 1, 3, 3, -1, 1, true);
  return s;
}

soup island ()
{
  soup s = tube ();
  s.box (1.5, 1.5, 2.5, 2.5, -1, 1);
  return s;
}

soup flatsquare (bool clockwise)
{
  soup s;
  const loop p {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const pt &q : p)
    s.add (q.x, q.y, 0);
  if (clockwise)
    {
      s.face (0, 2, 1);
      s.face (0, 3, 2);
    }
  else
    {
      s.face (0, 1, 2);
      s.face (0, 2, 3);
    }
  return s;
}

// A pyramid whose apex touches the plane from below, and a tent whose ridge
// lies in it: two triangles give the ridge, and the pair cancels.
soup touching ()
{
  soup s;
  const std::size_t apex = s.add (0, 0, 0);
  const std::size_t b[4] = {s.add (-1, -1, -1), s.add (1, -1, -1), s.add (1, 1, -1),
                            s.add (-1, 1, -1)};
  for (int k = 0; k < 4; k++)
    s.face (apex, b[k], b[(k + 1) % 4]);
  const std::size_t r0 = s.add (5, 0, 0), r1 = s.add (7, 0, 0);
  const std::size_t a0 = s.add (5, -1, -1), a1 = s.add (7, -1, -1);
  const std::size_t c0 = s.add (5, 1, -1), c1 = s.add (7, 1, -1);
  s.face (r0, a0, a1);
  s.face (r0, a1, r1);
  s.face (r1, c1, c0);
  s.face (r1, c0, r0);
  return s;
}

soup edgeinplane ()
{
  soup s;
  s.add (0, 0, 0);
  s.add (1, 0, 0);
  s.add (0, 1, -1);
  s.face (0, 1, 2);
  return s;
}

// Walls along four sides of a square, open at the left between y = 0 and 1.
soup uwalls ()
{
  soup s;
  s.walls ({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}, -1, 1, true);
  return s;
}

// The same walls open across the corner between (0, 1) and (1, 0), whole or
// as two chains with a second gap between (10, 9) and (9, 10).
soup cornerwalls (bool split)
{
  soup s;
  if (split)
    {
      s.walls ({{1, 0}, {10, 0}, {10, 9}}, -1, 1, true);
      s.walls ({{9, 10}, {0, 10}, {0, 1}}, -1, 1, true);
    }
  else
    s.walls ({{1, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}, -1, 1, true);
  return s;
}

soup triangle (const loop &p)
{
  soup s;
  s.walls (p, -1, 1);
  return s;
}

const loop sliver {{0, 0}, {10, 0}, {5, 0.3}};

std::vector<sectioncase> cases ()
{
  const loop u {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5.5}, {0, 1}};
  return {
    {"nothing reaches the plane", boxes ({{0, 0, 1, 1}}, 1, 2), 0, {}, {}},
    // The diagonals' midpoints are collinear and go.
    {"cube", boxes ({{0, 0, 2, 2}}), 0, {{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}}}, {}},
    {"tube", tube (), 0, {{square4, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}}}, {}},
    {"larger box first",
     boxes ({{10, 10, 11, 11}, {0, 0, 4, 4}}),
     0,
     {{square4, {}}, {{{10, 10}, {11, 10}, {11, 11}, {10, 11}}, {}}},
     {}},
    {"island in a hole",
     island (),
     0,
     {{square4, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}},
      {{{1.5, 1.5}, {2.5, 1.5}, {2.5, 2.5}, {1.5, 2.5}}, {}}},
     {}},
    {"bottom face in the plane", boxes ({{0, 0, 4, 4}}, 0, 1), 0, {{square4, {}}}, {}},
    {"top face in the plane", boxes ({{0, 0, 4, 4}}, -1, 0), 0, {{square4, {}}}, {}},
    {"lone flat square, clockwise",
     flatsquare (true),
     0,
     {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}}},
     {}},
    {"lone flat square, counter-clockwise", flatsquare (false), 0, {}, {}},
    {"apex and ridge touch the plane", touching (), 0, {}, {}},
    // Never joined to itself, however large the gap.
    {"edge in the plane", edgeinplane (), 5, {}, {{{1, 0}, {0, 0}}}},
    {"open walls, no gap", uwalls (), 0, {}, {u}},
    {"open walls, gap too small", uwalls (), 0.9, {}, {u}},
    {"open walls closed by the gap",
     uwalls (),
     1.5,
     {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}},
     {}},
    // Ends within the gap that are not in line: the gap closes across the
    // corner and both ends stay, as does a chamfer shorter than the gap on a
    // loop the mesh closes itself.
    {"open walls closed across a corner",
     cornerwalls (false),
     1.5,
     {{{{0, 1}, {1, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}},
     {}},
    {"two chains closed by two gaps",
     cornerwalls (true),
     1.5,
     {{{{0, 1}, {1, 0}, {10, 0}, {10, 9}, {9, 10}, {0, 10}}, {}}},
     {}},
    {"closed walls, chamfer shorter than the gap",
     triangle ({{1, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}),
     1.5,
     {{{{0, 1}, {1, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}},
     {}},
    // Two loops that cross come back open, their first point repeated.
    {"interpenetrating boxes",
     boxes ({{0, 0, 2, 2}, {1, 1, 3, 3}}),
     0,
     {},
     {{{2, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{3, 1}, {1, 1}, {1, 3}, {3, 3}, {3, 1}}}},
    // Area 1.5 against perimeter 20.018 times the gap.
    {"thin triangle kept", triangle (sliver), 0.05, {{sliver, {}}}, {}},
    {"sliver dropped", triangle (sliver), 0.2, {}, {}},
  };
}

TEST (section, cases)
{
  for (const sectioncase &c : cases ())
    {
      const sectioned got = c.mesh.cut (c.gap);
      sectioned want;
      want.open = c.open;
      for (const region &r : c.regions)
        {
          region w {ring (r.outline), {}};
          for (const loop &h : r.holes)
            w.holes.push_back (ring (h));
          want.regions.push_back (w);
        }
      EXPECT_EQ (show (got), show (want)) << c.name;
      // Outlines run counter-clockwise, holes clockwise, as given.
      for (const region &r : got.regions)
        {
          double a = 0;
          for (std::size_t i = 0, j = r.outline.size () - 1; i < r.outline.size (); j = i++)
            a += cross (r.outline[j], r.outline[i]);
          EXPECT_GT (a, 0) << c.name;
          for (const loop &h : r.holes)
            {
              double b = 0;
              for (std::size_t i = 0, j = h.size () - 1; i < h.size (); j = i++)
                b += cross (h[j], h[i]);
              EXPECT_LT (b, 0) << c.name;
            }
        }
    }
}

// The cube's outline in the order the cut walks it, reversed to run
// counter-clockwise.
TEST (section, cubeorder)
{
  const sectioned s = boxes ({{0, 0, 2, 2}}).cut (0);
  ASSERT_EQ (s.regions.size (), 1u);
  EXPECT_EQ (show (s.regions[0].outline), show (loop {{2, 2}, {0, 2}, {0, 0}, {2, 0}}));
}

// A vertex within 1e-9 of the largest finite coordinate (1000 here) counts
// as on the plane; entries that are not finite set no scale, and a triangle
// with such a corner is left out.
TEST (section, planetolerance)
{
  for (const double h : {1e-6, 1.5e-6})
    {
      soup s;
      s.add (0, 0, h);
      s.add (1, 0, h);
      s.add (0, 1, -1);
      s.face (0, 1, 2);
      s.add (1000, 0, 0);
      s.add (INFINITY, 0, NAN);
      s.add (0.5, NAN, 1);
      s.face (2, 1, 5);
      s.face (2, 4, 0);
      const sectioned c = s.cut (0);
      ASSERT_EQ (c.regions.size (), 0u) << h;
      ASSERT_EQ (c.open.size (), 1u) << h;
      if (h == 1e-6)
        EXPECT_EQ (show (c.open[0]), show (loop {{1, 0}, {0, 0}}));
      else
        {
          // Crossing points on the two slanted edges, just above y = 0.
          const double t = h / (h + 1);
          EXPECT_EQ (show (c.open[0]), show (loop {{1 - t, t}, {0, t}}));
          EXPECT_GT (c.open[0][0].y, 0);
        }
    }
}

std::vector<std::uint64_t> cover (pt a, pt b, const cellgrid &g)
{
  std::vector<std::uint64_t> c;
  g.cells (a, b, c);
  std::sort (c.begin (), c.end ());
  return c;
}

// A long edge takes the cells along it, not those of its bounding box; and
// edges that meet, at a cell's corner, along a border or end to end, share
// a cell.
TEST (section, gridcover)
{
  const cellgrid g {{0, 0}, 1, 1e-5, 1000, 1000};
  const auto diagonal = cover ({0.5, 0.5}, {999.5, 999.5}, g);
  EXPECT_GE (diagonal.size (), 999u);
  EXPECT_LE (diagonal.size (), 3000u);
  EXPECT_EQ (cover ({0.5, 0.5}, {0.7, 0.2}, g), std::vector<std::uint64_t> {0});
  // Clamped into the grid: nothing below 0 or past the last cell.
  EXPECT_EQ (cover ({0, 0}, {0, 0}, g), std::vector<std::uint64_t> {0});
  EXPECT_EQ (cover ({1000, 1000}, {1000, 1000}, g).back (), (1000ull << 32) | 1000);

  const struct
  {
    pt a, b, c, d;
  } meets[] = {
    {{0, 0}, {2, 2}, {0, 2}, {2, 0}},          // at a cell corner
    {{0, 1}, {5, 1}, {3, 0.2}, {3.5, 1}},      // one ends on a border line the other runs along
    {{0.2, 0}, {0.2, 7}, {0.2, 7}, {9, 7.3}},  // end to end
    {{0, 0}, {300, 1}, {299.9, 0}, {299.9, 5}},
    {{3, 0}, {3, 4}, {0, 2}, {3, 2}},
    {{0.1, 0.3}, {700.3, 999.1}, {350.2, 0}, {350.2, 999}},
  };
  for (const auto &m : meets)
    {
      const auto p = cover (m.a, m.b, g), q = cover (m.c, m.d, g);
      std::vector<std::uint64_t> both;
      std::set_intersection (p.begin (), p.end (), q.begin (), q.end (), std::back_inserter (both));
      EXPECT_FALSE (both.empty ()) << m.a.x << "," << m.a.y;
    }
}

// A long triangle beside a finely cut circle: the crossing-loop grid stays
// about as large as the loops, and both come out as regions.
TEST (section, longedgesbesidefineloop)
{
  soup s;
  loop circle;
  const int n = 20000;
  for (int k = 0; k < n; k++)
    circle.push_back ({std::cos (2 * M_PI * k / n), std::sin (2 * M_PI * k / n)});
  s.walls (circle, -1, 1);
  s.walls ({{10, 0}, {3000, 0}, {10, 3000}}, -1, 1);
  const sectioned c = s.cut (0);
  ASSERT_EQ (c.regions.size (), 2u);
  EXPECT_EQ (c.regions[0].outline.size (), 3u);
  EXPECT_EQ (c.regions[1].outline.size (), std::size_t (n));
  EXPECT_TRUE (c.open.empty ());
}

}

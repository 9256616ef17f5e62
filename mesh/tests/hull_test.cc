// Hulls of points and arcs: the cases that pin the wrap down, the arc rows,
// point hulls against SciPy's ConvexHull, values that are not finite, an arc
// and a point against a finely sampled hull, coordinates near the largest
// double, and a hull of many vertices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hull.h"

using namespace mesh;

namespace {

const double pi = 3.141592653589793;

// A piece as "l" or "a" and its points.
struct want
{
  char type;
  std::vector<pt> points;
};

void expectpieces (const std::vector<piece> &got, const std::vector<want> &w, const char *name)
{
  ASSERT_EQ (got.size (), w.size ()) << name;
  for (std::size_t k = 0; k < w.size (); k++)
    {
      EXPECT_EQ (got[k].type, w[k].type == 'l' ? piece::line : piece::arc) << name << " " << k;
      ASSERT_EQ (got[k].points.size (), w[k].points.size ()) << name << " " << k;
      for (std::size_t i = 0; i < w[k].points.size (); i++)
        {
          EXPECT_NEAR (got[k].points[i].x, w[k].points[i].x, 1e-12) << name << " " << k;
          EXPECT_NEAR (got[k].points[i].y, w[k].points[i].y, 1e-12) << name << " " << k;
        }
      EXPECT_TRUE (got[k].knots.empty ());
    }
  // The outline is closed exactly.
  if (! got.empty ())
    {
      EXPECT_TRUE (got.back ().points.back () == got.front ().points.front ()) << name;
    }
}

pt polar (pt c, double r, double a)
{
  return {c.x + r * std::cos (a), c.y + r * std::sin (a)};
}

TEST (hull, cases)
{
  const double s = std::sqrt (0.5);
  const pt o {0, 0}, four {4, 0};
  const struct
  {
    const char *name;
    std::vector<pt> points;
    std::vector<prim> arcs;
    std::vector<want> pieces;
  } cases[] = {
    {"nothing", {}, {}, {}},
    {"one point", {{3, 4}}, {}, {}},
    // Starts at the rightmost vertex, the upper one of two.
    {"square with inner and edge points",
     {{1, 1}, {0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}, {0.5, 1.5}},
     {},
     {{'l', {{2, 2}, {0, 2}}},
      {'l', {{0, 2}, {0, 0}}},
      {'l', {{0, 0}, {2, 0}}},
      {'l', {{2, 0}, {2, 2}}}}},
    {"two points", {{0, 0}, {3, 1}}, {}, {{'l', {{3, 1}, {0, 0}}}, {'l', {{0, 0}, {3, 1}}}}},
    {"points on a line",
     {{1, 1}, {3, 3}, {0, 0}, {2, 2}},
     {},
     {{'l', {{3, 3}, {0, 0}}}, {'l', {{0, 0}, {3, 3}}}}},
    {"half circle",
     {},
     {arcrow (0, 0, 1, 0, pi)},
     {{'a', {{1, 0}, {0, 1}, {-1, 0}}}, {'l', {{-1, 0}, {1, 0}}}}},
    {"full circle",
     {},
     {arcrow (0, 0, 1, 0, 2 * pi)},
     {{'a', {{1, 0}, {0, 1}, {-1, 0}}}, {'a', {{-1, 0}, {0, -1}, {1, 0}}}}},
    // Its own end point at the top splits the rest in two.
    {"full circle from the top",
     {},
     {arcrow (0, 0, 1, pi / 2, 5 * pi / 2)},
     {{'a', {{1, 0}, {s, s}, {0, 1}}},
      {'a', {{0, 1}, polar (o, 1, 7 * pi / 8), polar (o, 1, 5 * pi / 4)}},
      {'a', {polar (o, 1, 5 * pi / 4), polar (o, 1, 13 * pi / 8), {1, 0}}}}},
    // A point on the arc's end: no line between them; one inside adds nothing.
    {"point on an arc's end and one inside",
     {{-1, 0}, {0.2, 0.3}},
     {arcrow (0, 0, 1, 0, pi)},
     {{'a', {{1, 0}, {0, 1}, {-1, 0}}}, {'l', {{-1, 0}, {1, 0}}}}},
    {"two circles",
     {},
     {arcrow (0, 0, 1, 0, 2 * pi), arcrow (4, 0, 1, 0, 2 * pi)},
     {{'a', {{5, 0}, polar (four, 1, pi / 4), {4, 1}}},
      {'l', {{4, 1}, {0, 1}}},
      {'a', {{0, 1}, {-1, 0}, {0, -1}}},
      {'l', {{0, -1}, {4, -1}}},
      {'a', {{4, -1}, polar (four, 1, -pi / 4), {5, 0}}}}},
    // A quarter arc and a point beyond its start: tangent lines around.
    {"arc and a point",
     {{3, 0}},
     {arcrow (0, 0, 1, pi / 2, pi)},
     {{'l', {{3, 0}, {0, 1}}}, {'a', {{0, 1}, {-s, s}, {-1, 0}}}, {'l', {{-1, 0}, {3, 0}}}}},
    // Values that are not finite leave their point or arc out; an end angle
    // that is NaN gives a full turn.
    {"not finite",
     {{NAN, 0}, {INFINITY, 1}},
     {arcrow (0, 0, 1, 0, NAN), arcrow (NAN, 0, 1, 0, 1), arcrow (9, 0, INFINITY, 0, 1),
      arcrow (9, 0, 1, INFINITY, 1)},
     {{'a', {{1, 0}, {0, 1}, {-1, 0}}}, {'a', {{-1, 0}, {0, -1}, {1, 0}}}}},
  };
  for (const auto &c : cases)
    expectpieces (hull (c.points, c.arcs), c.pieces, c.name);
}

// Collinear and repeated points are not vertices; two points or fewer come
// back sorted.
TEST (hull, pointhull)
{
  const struct
  {
    std::vector<pt> in, out;
  } cases[] = {
    {{{2, 2}, {1, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 1}, {1, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
    {{{3, 3}, {1, 1}, {2, 2}, {0, 0}}, {{0, 0}, {3, 3}}},
    {{{1, 5}, {1, -5}}, {{1, -5}, {1, 5}}},
    {{{4, 4}, {4, 4}}, {{4, 4}, {4, 4}}},
    {{}, {}},
  };
  for (const auto &c : cases)
    {
      const std::vector<pt> got = pointhull (c.in);
      ASSERT_EQ (got.size (), c.out.size ());
      for (std::size_t i = 0; i < got.size (); i++)
        EXPECT_TRUE (got[i] == c.out[i]) << i;
    }
}

TEST (hull, arcrows)
{
  const struct
  {
    double start, end, a0, a1;
  } rows[] = {
    {-pi / 2, 3 * pi, 3 * pi / 2, 3 * pi / 2 + 2 * pi},  // clipped to a full turn
    {0, pi, 0, pi},
    {5 * pi, 5.5 * pi, pi, 1.5 * pi},
    {1, NAN, 1, 1 + 2 * pi},
    {1, 0.5, 1, 0.5},  // passed through as it is
  };
  for (const auto &r : rows)
    {
      const prim p = arcrow (1, 2, 3, r.start, r.end);
      EXPECT_NEAR (p.a0, r.a0, 1e-12) << r.start;
      EXPECT_NEAR (p.a1, r.a1, 1e-12) << r.start;
      EXPECT_TRUE (p.isarc && p.radius == 3 && p.centre == (pt {1, 2}));
    }
}

// SciPy's hull vertices, counter-clockwise, of each point set: one run of
// Python for all of them.
std::vector<std::vector<pt>> scipyhulls (const std::vector<std::vector<pt>> &sets)
{
  char name[] = "/tmp/hullXXXXXX";
  const int fd = mkstemp (name);
  EXPECT_GE (fd, 0);
  FILE *f = fdopen (fd, "w");
  for (const std::vector<pt> &p : sets)
    {
      std::fprintf (f, "%zu\n", p.size ());
      for (const pt &q : p)
        std::fprintf (f, "%.17g %.17g\n", q.x, q.y);
    }
  std::fclose (f);
  const std::string cmd =
    std::string ("/usr/bin/python3 -c 'import sys\n"
                 "from scipy.spatial import ConvexHull\n"
                 "w = open(sys.argv[1]).read().split()\n"
                 "k = 0\n"
                 "while k < len(w):\n"
                 "  n = int(w[k]); k += 1\n"
                 "  p = [(float(w[k + 2 * i]), float(w[k + 2 * i + 1])) for i in range(n)]\n"
                 "  k += 2 * n\n"
                 "  print(*ConvexHull(p).vertices)' ")
    + name + " 2>&1";
  FILE *in = popen (cmd.c_str (), "r");
  std::vector<std::vector<pt>> out;
  std::string text, line;
  for (int c; (c = std::fgetc (in)) != EOF;)
    {
      text += char (c);
      if (c != '\n')
        {
          line += char (c);
          continue;
        }
      std::vector<pt> h;
      const char *q = line.c_str ();
      for (char *end;; q = end)
        {
          const long i = std::strtol (q, &end, 10);
          if (end == q)
            break;
          if (out.size () < sets.size () && i >= 0 && std::size_t (i) < sets[out.size ()].size ())
            h.push_back (sets[out.size ()][std::size_t (i)]);
        }
      out.push_back (h);
      line.clear ();
    }
  EXPECT_EQ (pclose (in), 0) << "SciPy's ConvexHull did not run (make deps installs "
                                "python3-scipy):\n"
                             << text;
  std::remove (name);
  out.resize (sets.size ());
  return out;
}

std::vector<pt> fromleast (std::vector<pt> p)
{
  std::rotate (p.begin (),
               std::min_element (p.begin (), p.end (),
                                 [] (pt a, pt b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }),
               p.end ());
  return p;
}

TEST (hull, againstscipy)
{
  std::mt19937 rng (11);
  std::uniform_real_distribution<double> u (-5, 5);
  std::normal_distribution<double> g (0, 3);
  std::vector<std::vector<pt>> sets;
  for (int round = 0; round < 30; round++)
    {
      std::vector<pt> p;
      const int n = 5 + round * 40;
      for (int k = 0; k < n; k++)
        p.push_back (round % 3 == 0   ? pt {u (rng), u (rng)}
                     : round % 3 == 1 ? pt {g (rng), g (rng) * 0.1}
                                      : polar ({1, 2}, 4 + u (rng) * 1e-3, u (rng)));
      sets.push_back (p);
    }
  const std::vector<std::vector<pt>> hulls = scipyhulls (sets);
  for (std::size_t round = 0; round < sets.size (); round++)
    {
      const std::vector<pt> want = fromleast (hulls[round]);
      const std::vector<pt> got = pointhull (sets[round]);
      ASSERT_EQ (got.size (), want.size ()) << "round " << round;
      for (std::size_t i = 0; i < got.size (); i++)
        EXPECT_TRUE (got[i] == want[i]) << "round " << round << " vertex " << i;
      // The hull of the points alone: one line along each edge.
      const std::vector<piece> lines = hull (sets[round], {});
      ASSERT_EQ (lines.size (), want.size ());
      for (std::size_t i = 0; i < lines.size (); i++)
        {
          EXPECT_EQ (lines[i].type, piece::line);
          EXPECT_TRUE (lines[i].points[0]
                       == lines[(i + lines.size () - 1) % lines.size ()].points[1]);
        }
    }
}

// The pruned wrap gives the very pieces of the plain one, on random points
// and arcs, and on grid points and grid angles, where ties abound. With a
// point or two, a full circle's own end points are most of the hull.
TEST (hull, prunedasplain)
{
  std::mt19937 rng (5);
  std::uniform_real_distribution<double> u (-5, 5), turn (-7, 14);
  for (int round = 0; round < 3000; round++)
    {
      const bool grid = round % 2;
      auto coord = [&] () { return grid ? double (rng () % 5) : u (rng); };
      std::vector<pt> p (rng () % (round % 3 ? 120 : 3));
      for (pt &q : p)
        q = {coord (), coord ()};
      std::vector<prim> a;
      for (std::size_t k = rng () % 12; k > 0; k--)
        {
          const double start = grid ? double (rng () % 8) * pi / 4 : turn (rng);
          const double sweep = grid ? double (rng () % 9) * pi / 4 : std::abs (turn (rng));
          const double x = coord (), y = coord ();
          const double r = grid ? double (1 + rng () % 2) : std::abs (u (rng)) / 2;
          a.push_back (arcrow (x, y, r, start, start + sweep));
        }
      const std::vector<piece> fast = hull (p, a), plain = hull (p, a, false);
      ASSERT_EQ (fast.size (), plain.size ()) << "round " << round;
      for (std::size_t k = 0; k < fast.size (); k++)
        {
          ASSERT_EQ (fast[k].type, plain[k].type) << "round " << round;
          ASSERT_EQ (fast[k].points.size (), plain[k].points.size ());
          for (std::size_t i = 0; i < fast[k].points.size (); i++)
            ASSERT_TRUE (fast[k].points[i] == plain[k].points[i]) << "round " << round;
        }
    }
}

double area (const std::vector<pt> &p)
{
  double a = 0;
  for (std::size_t i = 0; i < p.size (); i++)
    a += cross (p[i], p[(i + 1) % p.size ()]);
  return a / 2;
}

// One arc and one point: the outline's area (its polygon plus the circular
// segment under each arc piece) against the hull of the point and thousands
// of points along the arc, which misses only slivers: under each sample's
// chord, and between the tangent from the point and the nearest sample. The wrap often meets
// the arc at its own start point, a rounding error before the arc's start
// direction; and an arc whose ends nearly meet has them as two hull vertices
// on one tangent line.
TEST (hull, arcandpoint)
{
  std::mt19937 rng (13);
  std::uniform_real_distribution<double> u (-5, 5), turn (-7, 14), sweep (0, 2 * pi);
  for (int round = 0; round < 2000; round++)
    {
      const double r = std::abs (u (rng)) / 2 + 0.1, start = turn (rng);
      const double end = start + (round % 3 ? sweep (rng) : 2 * pi - sweep (rng) * 1e-2);
      const prim a = arcrow (u (rng), u (rng), r, start, end);
      const std::vector<pt> p {{u (rng), u (rng)}};
      const std::vector<piece> got = hull (p, {a});
      std::vector<pt> corners;
      double segments = 0;
      for (const piece &q : got)
        {
          corners.push_back (q.points.front ());
          if (q.type == piece::arc)
            {
              const double t =
                2
                * std::asin (std::min (1.0, dist (q.points.front (), q.points.back ()) / (2 * r)));
              segments += r * r / 2 * (t - std::sin (t));
            }
        }
      std::vector<pt> fine = p;
      const int n = 3000;
      for (int k = 0; k <= n; k++)
        fine.push_back (polar (a.centre, r, a.a0 + (a.a1 - a.a0) * k / n));
      const double want = area (pointhull (fine));
      ASSERT_NEAR (area (corners) + segments, want, 1e-5 * r * (r + dist (p[0], a.centre)))
        << "round " << round << std::setprecision (17) << ": arc " << a.centre.x << " "
        << a.centre.y << " " << r << " " << start << " " << end << ", point " << p[0].x << " "
        << p[0].y;
    }
}

// Coordinates near the largest double: the outline of points and arcs
// scaled by a power of two is the outline of the unscaled ones, scaled, and
// the pruned wrap still gives the plain one's pieces.
TEST (hull, hugecoordinates)
{
  std::mt19937 rng (17);
  std::uniform_real_distribution<double> u (-5, 5), turn (-7, 14);
  for (const double big : {0x1p600, 0x1p1020})
    for (int round = 0; round < 400; round++)
      {
        std::vector<pt> p (rng () % 20), bigp;
        for (pt &q : p)
          {
            q = {u (rng), u (rng)};
            bigp.push_back (big * q);
          }
        std::vector<prim> a, biga;
        for (std::size_t k = rng () % 4; k > 0; k--)
          {
            const double start = turn (rng), end = start + std::abs (turn (rng));
            const double x = u (rng), y = u (rng), r = std::abs (u (rng)) / 4;
            a.push_back (arcrow (x, y, r, start, end));
            biga.push_back (arcrow (big * x, big * y, big * r, start, end));
          }
        const std::vector<piece> small = hull (p, a), fast = hull (bigp, biga),
                                 plain = hull (bigp, biga, false);
        ASSERT_EQ (fast.size (), small.size ()) << "round " << round;
        ASSERT_EQ (plain.size (), small.size ()) << "round " << round;
        for (std::size_t k = 0; k < small.size (); k++)
          {
            ASSERT_EQ (fast[k].type, small[k].type) << "round " << round;
            ASSERT_EQ (plain[k].type, small[k].type) << "round " << round;
            for (std::size_t i = 0; i < small[k].points.size (); i++)
              {
                ASSERT_TRUE (fast[k].points[i] == plain[k].points[i]) << "round " << round;
                ASSERT_LE (dist (fast[k].points[i], big * small[k].points[i]), 1e-12 * big)
                  << "round " << round;
              }
          }
      }
}

// Every point of a fine circle is a hull vertex: the wrap must not test
// every primitive at every step, or this takes hours.
TEST (hull, manyvertices)
{
  const int n = 200000;
  std::vector<pt> p;
  for (int k = 0; k < n; k++)
    p.push_back (polar ({0, 0}, 10, 2 * pi * k / n));
  std::vector<prim> arcs {arcrow (20, 0, 1, 0, 2 * pi)};
  const std::vector<piece> got = hull (p, arcs);
  // The outline starts on the arc, runs around the far side of the circle
  // point by point and ends on the arc again.
  std::size_t lines = 0, arcpieces = 0;
  for (const piece &q : got)
    (q.type == piece::line ? lines : arcpieces)++;
  EXPECT_EQ (arcpieces, 2u);
  EXPECT_GT (lines, std::size_t (n) / 2);
  EXPECT_LT (lines, std::size_t (n));
  for (std::size_t k = 1; k < got.size (); k++)
    EXPECT_TRUE (got[k].points.front () == got[k - 1].points.back ());
}

}

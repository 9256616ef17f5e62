// Spline control data, elliptic arcs and hatch boundaries read without
// Octave.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "entities.h"
#include "hatchtags.h"
#include "knots.h"
#include "refusals.h"

using namespace dxf;

namespace {

void near (V3 a, V3 b, double tol = 1e-12)
{
  EXPECT_NEAR (a.x, b.x, tol);
  EXPECT_NEAR (a.y, b.y, tol);
  EXPECT_NEAR (a.z, b.z, tol);
}

// The rational curve at t by the Cox-de Boor recursion, spans closed on the
// left (the domain's end taken from the left).
V3 curveat (int p, const std::vector<double> &u, const std::vector<V3> &pts,
            const std::vector<double> &w, double t)
{
  const std::size_t m = u.size ();
  std::vector<double> n (m - 1, 0.0);
  std::size_t span = 0;
  for (std::size_t i = 0; i + 1 < m; i++)
    if (u[i] <= t && t < u[i + 1])
      span = i;
  if (t >= u[m - p - 1])
    for (std::size_t i = 0; i + 1 < m; i++)
      if (u[i] < u[i + 1] && u[i + 1] <= u[m - p - 1])
        span = i;
  n[span] = 1;
  for (int q = 1; q <= p; q++)
    for (std::size_t i = 0; i + q + 1 < m; i++)
      {
        double v = 0;
        if (u[i + q] > u[i])
          v += (t - u[i]) / (u[i + q] - u[i]) * n[i];
        if (u[i + q + 1] > u[i + 1])
          v += (u[i + q + 1] - t) / (u[i + q + 1] - u[i + 1]) * n[i + 1];
        n[i] = v;
      }
  V3 s;
  double d = 0;
  for (std::size_t i = 0; i < pts.size (); i++)
    {
      s = s + (n[i] * w[i]) * pts[i];
      d += n[i] * w[i];
    }
  return s / d;
}

}

TEST (Knots, InsertKnot)
{
  // Linear: the mean of the two ends.
  std::vector<double> k {0, 0, 1, 1};
  std::vector<Hrow> rows {{0, 0, 0, 1}, {2, 4, 6, 1}};
  insertknot (1, k, rows, 0.5, false);
  EXPECT_EQ (k, (std::vector<double> {0, 0, 0.5, 1, 1}));
  ASSERT_EQ (rows.size (), 3u);
  EXPECT_EQ (rows[1].x, 1);
  EXPECT_EQ (rows[1].y, 2);
  EXPECT_EQ (rows[1].z, 3);
  EXPECT_EQ (rows[2].x, 2);

  // Quadratic with a middle weight 2 (rows homogeneous): de Casteljau's
  // halves, weights included.
  k = {0, 0, 0, 1, 1, 1};
  rows = {{0, 0, 0, 1}, {4, 8, 0, 2}, {4, 0, 0, 1}};
  insertknot (2, k, rows, 0.5, true);
  EXPECT_EQ (k, (std::vector<double> {0, 0, 0, 0.5, 1, 1, 1}));
  const std::vector<Hrow> want {{0, 0, 0, 1}, {2, 4, 0, 1.5}, {4, 4, 0, 1.5}, {4, 0, 0, 1}};
  ASSERT_EQ (rows.size (), want.size ());
  for (std::size_t i = 0; i < want.size (); i++)
    {
      EXPECT_EQ (rows[i].x, want[i].x) << i;
      EXPECT_EQ (rows[i].y, want[i].y) << i;
      EXPECT_EQ (rows[i].w, want[i].w) << i;
    }

  // At an existing knot, right picks the span ending there.
  k = {0, 0, 0, 1, 2, 2, 2};
  rows.assign (4, Hrow {});
  insertknot (2, k, rows, 1, true);
  EXPECT_EQ (k, (std::vector<double> {0, 0, 0, 1, 1, 2, 2, 2}));

  // Below the domain, above it, and a span beyond the rows.
  struct
  {
    int degree;
    std::vector<double> knots;
    std::size_t rows;
    double u;
  } bad[] = {{2, {0, 0, 0, 1, 1, 1}, 3, -1},
             {2, {0, 0, 0, 1, 1, 1}, 3, 2},
             {2, {0, 0, 0, 1, 1, 1, 2}, 3, 1.5},
             {0, {0, 1}, 1, 0.5}};
  for (auto &c : bad)
    {
      std::vector<Hrow> r (c.rows);
      EXPECT_EQ (reason ([&] { insertknot (c.degree, c.knots, r, c.u, false); }), "invalid") << c.u;
    }
}

TEST (Knots, ClampKeepsTheCurve)
{
  // A periodic cubic of seven points on knots 0 to 10, once plain and once
  // rational: clamped to its domain [3, 7], where it keeps its shape.
  const std::vector<V3> pts {{0, 0, 0},  {1, 2, 0}, {3, 3, 1}, {5, 1, 0},
                             {6, -2, 2}, {8, 0, 0}, {9, 3, 1}};
  std::vector<double> knots;
  for (int i = 0; i <= 10; i++)
    knots.push_back (i);
  for (const std::vector<double> &w :
       {std::vector<double> (7, 1.0), std::vector<double> {1, 2, 0.5, 1, 3, 1, 0.7}})
    {
      const Nurbs c = clampednurbs (3, {pts, knots, w});
      EXPECT_EQ (c.knots, (std::vector<double> {3, 3, 3, 3, 4, 5, 6, 7, 7, 7, 7}));
      ASSERT_EQ (c.points.size (), 7u);
      ASSERT_EQ (c.weights.size (), 7u);
      for (double t = 3; t <= 7; t += 0.25)
        near (curveat (3, c.knots, c.points, c.weights, t), curveat (3, knots, pts, w, t), 1e-12);
    }

  // Clamped at the start only; repeated inner knots; already clamped data
  // come back as given.
  const std::vector<double> half {0, 0, 0, 1, 2, 3, 4};
  const std::vector<V3> four {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}};
  const Nurbs h = clampednurbs (2, {four, half, {}});
  EXPECT_EQ (h.knots, (std::vector<double> {0, 0, 0, 1, 2, 2, 2}));
  for (double t = 0; t <= 2; t += 0.125)
    near (curveat (2, h.knots, h.points, h.weights, t),
          curveat (2, half, four, std::vector<double> (4, 1.0), t));
  const Nurbs same = clampednurbs (3, {four, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1}});
  EXPECT_EQ (same.knots, (std::vector<double> {0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ (same.weights, (std::vector<double> (4, 1.0)));  // three weights for four points
  EXPECT_EQ (same.points.size (), 4u);
}

TEST (Knots, RefusedControlData)
{
  const std::vector<V3> four (4, V3 {});
  const double inf = INFINITY;
  struct
  {
    int degree;
    std::vector<double> knots;
    std::size_t points;
  } bad[] = {
    {3, {0, 0, 0, 0, 1, 1, 1}, 4},         // one knot short
    {3, {0, 0, 0, 0, 0, 0, 0, 0}, 4},      // empty domain
    {3, {0, 0, 0, 1, 0, 1, 1, 1}, 4},      // decreasing
    {3, {0, 0, 0, 0, 1, 1, inf, inf}, 4},  // not finite
    {3, {0, 0, 0, 0, 1, 1, 1}, 3},         // too few points for the degree
    {0, {0, 1, 2, 3}, 4},                  // degree 0
    {INT_MAX, {0, 0, 1, 1}, 2},            // a sum that would wrap in 32 bits
    {-2, {0, 1}, 4},
  };
  for (auto &c : bad)
    EXPECT_EQ (reason ([&] {
                 clampednurbs (c.degree, {std::vector<V3> (c.points), c.knots, {}});
               }),
               "invalid")
      << c.degree << " " << c.knots.size ();
  (void)four;
}

TEST (Knots, EllipseArcs)
{
  const V3 o {1, 2, 3}, u {1, 0, 0}, v {0, 1, 0};
  const double w = std::cos (M_PI / 4);
  struct
  {
    double t0, t1;
    std::size_t points;
    std::vector<double> knots;
  } table[] = {
    {0, 2 * M_PI, 9, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}},
    {0, M_PI / 2, 3, {0, 0, 0, 1, 1, 1}},
    {1, 1, 9, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}},   // a full turn
    {M_PI / 2, 0, 7, {0, 0, 0, 1, 1, 2, 2, 3, 3, 3}},  // three quarters
    {13, 14, 3, {0, 0, 0, 1, 1, 1}},
    {1e300, 1e300, 9, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}},
  };
  for (auto &c : table)
    {
      const Nurbs e = ellipsenurbs (o, u, v, 2, 1, c.t0, c.t1);
      EXPECT_EQ (e.points.size (), c.points) << c.t0;
      EXPECT_EQ (e.knots, c.knots) << c.t0;
      // Every third row on the ellipse, every middle one its tangents' meet.
      const double t0 = std::fmod (c.t0, 2 * M_PI);
      near (e.points[0], {1 + 2 * std::cos (t0), 2 + std::sin (t0), 3}, 1e-9);
    }
  const Nurbs full = ellipsenurbs (o, u, v, 2, 1, 0, 2 * M_PI);
  near (full.points[1], {3, 3, 3});
  near (full.points[2], {1, 3, 3});
  near (full.points[4], {-1, 2, 3});
  EXPECT_NEAR (full.weights[1], w, 1e-15);
  EXPECT_EQ (full.weights[2], 1);
  for (double bad : {NAN, INFINITY})
    EXPECT_EQ (reason ([&] { ellipsenurbs (o, u, v, 2, 1, 0, bad); }), "invalid");

  // ELLIPSE records: scaled, V = normal x U, 41 and 42 default to a full turn.
  const EllipseArc e =
    ellipseof (rec ("ELLIPSE", {{10, "1"}, {20, "1"}, {11, "0"}, {21, "2"}, {40, "0.5"}}), 10);
  near (e.centre, {10, 10, 0});
  near (e.u, {0, 1, 0});
  near (e.v, {-1, 0, 0});
  EXPECT_EQ (e.a, 20);
  EXPECT_EQ (e.b, 10);
  EXPECT_EQ (e.t0, 0);
  EXPECT_EQ (e.t1, 2 * M_PI);
  for (const Rec &r : {rec ("ELLIPSE", {{11, "1"}, {40, "0"}}), rec ("ELLIPSE", {{40, "0.5"}}),
                       rec ("ELLIPSE", {{11, "1"}, {40, "nan"}})})
    EXPECT_EQ (reason ([&] { ellipseof (r, 1); }), "invalid");
}

TEST (Knots, SplineTags)
{
  const SplineIn s = splinetags (rec ("SPLINE", {{20, "9"},
                                                 {71, "2"},
                                                 {70, "11"},
                                                 {40, "0"},
                                                 {40, "x"},
                                                 {40, "1.5"},
                                                 {41, "2"},
                                                 {10, "1"},
                                                 {20, "2"},
                                                 {30, "3"},
                                                 {10, "4"},
                                                 {11, "5"},
                                                 {21, "6"},
                                                 {12, "1"},
                                                 {22, "0"},
                                                 {13, "0"},
                                                 {23, "0"},
                                                 {33, "0"}}),
                                 10);
  EXPECT_EQ (s.degree, 2);
  EXPECT_EQ (s.flags, 11);
  EXPECT_EQ (s.knots, (std::vector<double> {0, 0, 1.5}));
  EXPECT_EQ (s.weights, (std::vector<double> {2}));
  ASSERT_EQ (s.controls.size (), 2u);
  near (s.controls[0], {10, 20, 30});
  near (s.controls[1], {40, 0, 0});
  ASSERT_EQ (s.fits.size (), 1u);
  near (s.fits[0], {50, 60, 0});
  EXPECT_TRUE (s.hasstart);
  near (s.start, {1, 0, 0});  // tangents are not scaled
  EXPECT_FALSE (s.hasend);    // (0, 0, 0) is no tangent

  // Numbers out of the integer range become integers at its bounds.
  const SplineIn h = splinetags (rec ("SPLINE", {{71, "1e300"}, {70, "nan"}}), 1);
  EXPECT_EQ (h.degree, INT_MAX);
  EXPECT_EQ (h.flags, 0);
  EXPECT_EQ (splinetags (rec ("SPLINE", {}), 1).degree, 3);
}

namespace {

HatchIn hatch (std::vector<Pair> pairs, double scale = 1)
{
  return hatchtags (rec ("HATCH", std::move (pairs)), scale);
}

std::vector<Pair> operator+ (std::vector<Pair> a, const std::vector<Pair> &b)
{
  a.insert (a.end (), b.begin (), b.end ());
  return a;
}

}

TEST (HatchTags, PatternAndTail)
{
  // 41 and 52 before the boundary are not the pattern's; 45 and 46 give the
  // first line's spacing; a 45 alone is passed over; 98 ends the reading.
  const HatchIn h = hatch ({{2, "  ANSI31\t"},
                            {30, "2"},
                            {70, "1"},
                            {41, "9"},
                            {52, "9"},
                            {91, "0"},
                            {52, "30"},
                            {41, "2.5"},
                            {45, "1"},
                            {53, "0"},
                            {45, "0.0"},
                            {46, "3.175"},
                            {45, "5"},
                            {46, "5"},
                            {98, "1"},
                            {41, "7"}},
                           2);
  EXPECT_EQ (h.pattern, "ANSI31");
  EXPECT_TRUE (h.solid);
  EXPECT_EQ (h.elevation, 4);
  EXPECT_EQ (h.angle, 30);
  EXPECT_EQ (h.scale, 2.5);
  EXPECT_EQ (h.spacing, 6.35);
  EXPECT_TRUE (h.loops.empty ());

  // Without a boundary the defaults stay; the normal is made unit.
  const HatchIn d = hatch ({{41, "9"}, {52, "9"}, {210, "0"}, {220, "0"}, {230, "-4"}});
  EXPECT_EQ (d.pattern, "");
  EXPECT_FALSE (d.solid);
  EXPECT_EQ (d.scale, 1);
  EXPECT_EQ (d.angle, 0);
  EXPECT_EQ (d.spacing, 0);
  near (d.normal, {0, 0, -1});
}

TEST (HatchTags, PolylineLoops)
{
  // 73 = 0 is closed all the same; bulges only with 72 set; a second loop
  // found past a stray pair.
  const HatchIn h = hatch ({{91, "2"}, {92, "2"}, {72, "0"},  {73, "0"}, {93, "4"}, {10, "0"},
                            {20, "0"}, {10, "1"}, {20, "0"},  {10, "1"}, {20, "1"}, {10, "0"},
                            {20, "1"}, {97, "0"}, {999, "x"}, {92, "3"}, {72, "1"}, {93, "2"},
                            {10, "0"}, {20, "0"}, {42, "1"},  {10, "2"}, {20, "0"}, {42, "1"}},
                           10);
  ASSERT_EQ (h.loops.size (), 2u);
  EXPECT_EQ (h.loops[0].flags, 2);
  ASSERT_EQ (h.loops[0].pieces.size (), 1u);
  const HPiece &p = h.loops[0].pieces[0];
  EXPECT_EQ (p.kind, HPiece::polyline);
  EXPECT_TRUE (p.closed);
  near (p.vertices, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  EXPECT_EQ (h.loops[1].flags, 3);
  near (h.loops[1].pieces[0].vertices, {{0, 0, 1}, {20, 0, 1}});
}

TEST (HatchTags, EdgeLoops)
{
  const double t225 = std::tan (M_PI / 8);
  struct
  {
    std::vector<Pair> edge;
    std::vector<PV> vertices;
    bool closed;
  } table[] = {
    {{{72, "1"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, {{1, 2, 0}, {3, 4, 0}}, false},
    {{{72, "2"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "0"}, {51, "90"}},
     {{3, 1, t225}, {1, 3, 0}},
     false},
    // Clockwise from 0 to 90: from 360 to 270 degrees, bulge negated.
    {{{72, "2"}, {40, "1"}, {50, "0"}, {51, "90"}, {73, "0"}}, {{1, 0, -t225}, {0, -1, 0}}, false},
    {{{72, "2"}, {40, "1"}, {50, "0"}, {51, "360"}}, {{1, 0, 1}, {-1, 0, 1}}, true},
    {{{72, "2"}, {40, "1"}, {50, "90"}, {51, "90"}, {73, "0"}}, {{0, -1, -1}, {0, 1, -1}}, true},
  };
  for (auto &c : table)
    {
      const HatchIn h = hatch (std::vector<Pair> {{91, "1"}, {92, "0"}, {93, "1"}} + c.edge);
      ASSERT_EQ (h.loops.size (), 1u);
      ASSERT_EQ (h.loops[0].pieces.size (), 1u);
      near (h.loops[0].pieces[0].vertices, c.vertices);
      EXPECT_EQ (h.loops[0].pieces[0].closed, c.closed);
    }

  // An elliptic edge seen from below: in world coordinates through the OCS
  // of (0, 0, -1), whose x axis is -X.
  const HatchIn e = hatch ({{30, "5"},
                            {91, "1"},
                            {92, "0"},
                            {93, "1"},
                            {72, "3"},
                            {10, "1"},
                            {20, "2"},
                            {11, "4"},
                            {21, "0"},
                            {40, "0.5"},
                            {50, "0"},
                            {51, "360"},
                            {210, "0"},
                            {220, "0"},
                            {230, "-1"}},
                           1);
  // 210 after the boundary still sets the normal: it is a field of the record.
  ASSERT_EQ (e.loops[0].pieces.size (), 1u);
  const EllipseArc &a = e.loops[0].pieces[0].arc;
  EXPECT_EQ (e.loops[0].pieces[0].kind, HPiece::ellipse);
  near (a.centre, {-1, 2, -5});
  near (a.u, {-1, 0, 0});
  near (a.v, {0, 1, 0});
  EXPECT_EQ (a.a, 4);
  EXPECT_EQ (a.b, 2);
  EXPECT_EQ (a.t0, 0);
  EXPECT_NEAR (a.t1, 0, 1e-15);

  // A spline edge asking for 8 knots with 6 given keeps 8, the last two 0;
  // rational: weights from 42.
  const HatchIn s =
    hatch ({{91, "1"}, {92, "0"}, {93, "1"}, {72, "4"}, {94, "2"}, {73, "1"}, {74, "0"},
            {95, "8"}, {96, "2"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"},
            {40, "1"}, {10, "1"}, {20, "2"}, {42, "3"}, {10, "4"}, {20, "5"}, {97, "1"},
            {11, "9"}, {21, "9"}, {12, "1"}, {22, "0"}, {97, "0"}});
  ASSERT_EQ (s.loops[0].pieces.size (), 1u);
  const HPiece &sp = s.loops[0].pieces[0];
  EXPECT_EQ (sp.kind, HPiece::spline);
  EXPECT_EQ (sp.degree, 2);
  EXPECT_EQ (sp.data.knots, (std::vector<double> {0, 0, 0, 1, 1, 1, 0, 0}));
  EXPECT_EQ (sp.data.weights, (std::vector<double> {3, 1}));
  ASSERT_EQ (sp.data.points.size (), 2u);
  near (sp.data.points[1], {4, 5, 0});
}

TEST (HatchTags, HostileCountsStayLinear)
{
  // Counts far beyond what follows: every loop item reads a pair or ends its
  // loop, so the work is bounded by the pairs; defaulted spline data beyond
  // them refuse the record.
  const int n = 20000;
  std::vector<Pair> verts {{91, kept (std::to_string (n))}}, edges = verts, sources = verts,
                                                             knots = verts;
  const std::string big = std::to_string (n);
  for (int i = 0; i < n / 2; i++)
    {
      verts.insert (verts.end (), {{92, "2"}, {93, big}});
      edges.insert (edges.end (), {{92, "1"}, {93, big}});
      sources.insert (sources.end (), {{92, "1"}, {93, "0"}, {97, big}});
      knots.insert (knots.end (), {{72, "4"}, {95, big}});
    }
  for (const std::vector<Pair> *p : {&verts, &edges, &sources})
    {
      const HatchIn h = hatch (*p);
      EXPECT_LE (h.items, p->size ());
      EXPECT_EQ (h.loops.size (), static_cast<std::size_t> (n / 2));
    }
  // One defaulted vertex stands for the run of them the polyline would drop.
  EXPECT_EQ (hatch (verts).loops[0].pieces[0].vertices.size (), 1u);
  knots[0] = {91, "1"};
  knots.insert (knots.begin () + 1, {{92, "0"}, {93, big}});
  EXPECT_EQ (reason ([&] { hatch (knots); }), "invalid");

  // A vertex run cut short by the next loop reads the same.
  const HatchIn c = hatch (
    {{91, "2"}, {92, "2"}, {93, "5"}, {10, "1"}, {20, "1"}, {92, "2"}, {93, "1"}, {10, "3"}});
  ASSERT_EQ (c.loops.size (), 2u);
  near (c.loops[0].pieces[0].vertices, {{1, 1, 0}, {0, 0, 0}});
  near (c.loops[1].pieces[0].vertices, {{3, 0, 0}});
}

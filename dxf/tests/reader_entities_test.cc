// Entity geometry without Octave: OCS vertices into a plane frame, circles
// and arcs as bulges, widths, skip labels and the frames of restored groups.
#include <gtest/gtest.h>

#include <cmath>

#include "entities.h"
#include "refusals.h"

using namespace dxf;

namespace {

void near (V3 a, V3 b)
{
  EXPECT_NEAR (a.x, b.x, 1e-12);
  EXPECT_NEAR (a.y, b.y, 1e-12);
  EXPECT_NEAR (a.z, b.z, 1e-12);
}

}

TEST (ReaderEntities, CirclesAndArcs)
{
  const Rec circle = rec ("CIRCLE", {{10, "1"}, {20, "1"}, {40, "2"}});
  near (circleverts (circle, 1, false), {{3, 1, 1}, {-1, 1, 1}});
  near (circleverts (circle, 10, false), {{30, 10, 1}, {-10, 10, 1}});
  const double t = std::tan (M_PI / 8);
  near (circleverts (rec ("ARC", {{40, "1"}, {50, "0"}, {51, "90"}}), 1, true),
        {{1, 0, t}, {0, 1, 0}});
  // 350 to 10 degrees sweeps 20 degrees across zero.
  EXPECT_NEAR (circleverts (rec ("ARC", {{40, "1"}, {50, "350"}, {51, "10"}}), 1, true)[0].bulge,
               std::tan (20 * M_PI / 180 / 4), 1e-15);
  const Rec refused[] = {
    rec ("ARC", {{40, "1"}, {50, "30"}, {51, "30"}}),
    rec ("ARC", {{40, "1"}, {50, "30"}, {51, "390"}}),
    rec ("CIRCLE", {{40, "0"}}),
    rec ("CIRCLE", {{40, "-1"}}),
    rec ("CIRCLE", {{40, "nan"}}),
    rec ("CIRCLE", {}),
  };
  for (const Rec &r : refused)
    EXPECT_EQ (reason ([&] { circleverts (r, 1, r.type == "ARC"); }), "invalid");
}

TEST (ReaderEntities, PlaneFrames)
{
  // +Z: world XY at the elevation, vertices unchanged.
  Planar p = ocsplanar ({{0, 0, 0}, {10, 0, 0}}, false, {0, 0, 1}, 5, nullptr);
  near (p.frame.origin, {0, 0, 5});
  near (p.frame.xaxis, {1, 0, 0});
  near (p.vertices, {{0, 0, 0}, {10, 0, 0}});
  // -Z: mirrored into world XY, bulges negated.
  p = ocsplanar ({{3, 0, 1}, {-1, 0, 1}}, true, {0, 0, -1}, 2, nullptr);
  near (p.frame.origin, {0, 0, -2});
  near (p.frame.normal, {0, 0, 1});
  near (p.vertices, {{-3, 0, -1}, {1, 0, -1}});
  // Any other normal: the OCS itself, origin at the elevation along it.
  p = ocsplanar ({{1, 2, 0}, {3, 4, 0}}, false, {1, 0, 0}, 7, nullptr);
  near (p.frame.xaxis, {0, 1, 0});
  near (p.frame.yaxis, {0, 0, 1});
  near (p.frame.origin, {7, 0, 0});
  near (p.vertices, {{1, 2, 0}, {3, 4, 0}});
}

TEST (ReaderEntities, PackageFrame)
{
  XFrame xf;
  xf.hasorigin = true;
  xf.origin = {10, 0, 5};
  xf.first = {0, 1, 0};
  // Vertex (0, 0) at elevation 5 lies at (0, 0, 5): in the frame, u = 0, w = 10.
  Planar p = ocsplanar ({{0, 0, 0}, {10, 0, 0}}, false, {0, 0, 1}, 5, &xf);
  near (p.frame.origin, {10, 0, 5});
  near (p.frame.yaxis, {-1, 0, 0});
  near (p.vertices, {{0, 10, 0}, {0, 0, 0}});
  // Not in the plane, not of unit length, or with a normal: not taken.
  XFrame off = xf;
  off.origin.z = 6;
  XFrame longer = xf;
  longer.first = {0, 2, 0};
  XFrame withnormal = xf;
  withnormal.hassecond = true;
  for (const XFrame *f : {&off, &longer, &withnormal})
    {
      p = ocsplanar ({{0, 0, 0}, {10, 0, 0}}, false, {0, 0, 1}, 5, f);
      near (p.frame.origin, {0, 0, 5});
    }
}

TEST (ReaderEntities, RepeatedAndClosingVertices)
{
  // A repeated vertex goes; its bulge replaces the one before.
  Planar p =
    ocsplanar ({{0, 0, 0}, {10, 0, 0.5}, {10, 0, 0.25}, {10, 10, 0}}, false, {0, 0, 1}, 0, nullptr);
  near (p.vertices, {{0, 0, 0}, {10, 0, 0.25}, {10, 10, 0}});
  // Closed with the first vertex repeated at the end: that one goes.
  p = ocsplanar ({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true, {0, 0, 1}, 0, nullptr);
  EXPECT_EQ (p.vertices.size (), 3u);
  // Two vertices with bulges 1 and 1, closed: a full circle stays.
  p = ocsplanar ({{1, 0, 1}, {-1, 0, 1}}, true, {0, 0, 1}, 0, nullptr);
  near (p.vertices, {{1, 0, 1}, {-1, 0, 1}});
  // Open: the last bulge is dropped.
  p = ocsplanar ({{0, 0, 1}, {1, 0, 1}}, false, {0, 0, 1}, 0, nullptr);
  EXPECT_EQ (p.vertices[1].bulge, 0);
  const std::vector<std::vector<PV>> few = {{}, {{0, 0, 0}}, {{0, 0, 0}, {1e-13, 0, 0}}};
  for (const auto &v : few)
    for (bool closed : {false, true})
      EXPECT_EQ (reason ([&] { ocsplanar (v, closed, {0, 0, 1}, 0, nullptr); }), "invalid");
}

TEST (ReaderEntities, LwVerticesNormalsWidths)
{
  const Rec lw = rec ("LWPOLYLINE", {{20, "9"},
                                     {42, "9"},
                                     {90, "2"},
                                     {10, "1"},
                                     {20, "2"},
                                     {42, "0.5"},
                                     {40, "0"},
                                     {10, "x"},
                                     {20, "4"},
                                     {20, "5"}});
  near (lwverts (lw, 2), {{2, 4, 0.5}, {0, 10, 0}});
  // A 2D POLYLINE's vertices leave out spline frame control points (16).
  Rec pl = rec ("POLYLINE", {{70, "0"}});
  pl.children = {rec ("VERTEX", {{10, "1"}, {20, "2"}, {42, "0.5"}}),
                 rec ("VERTEX", {{70, "16"}, {10, "9"}, {20, "9"}}),
                 rec ("VERTEX", {{70, "17"}, {10, "9"}, {20, "9"}}),
                 rec ("VERTEX", {{70, "32"}, {10, "3"}, {20, "4"}})};
  near (polyverts (pl, 2), {{2, 4, 0.5}, {6, 8, 0}});
  near (normalof (rec ("ARC", {{210, "0"}, {220, "0"}, {230, "-2"}})), {0, 0, -1});
  near (normalof (rec ("ARC", {{210, "0"}, {220, "0"}, {230, "0"}})), {0, 0, 1});
  near (normalof (rec ("ARC", {{210, "nan"}})), {0, 0, 1});

  EXPECT_TRUE (haswidth (rec ("LWPOLYLINE", {{43, "0.5"}})));
  EXPECT_TRUE (haswidth (rec ("LWPOLYLINE", {{40, "0"}, {40, "0.1"}})));
  EXPECT_TRUE (haswidth (rec ("LWPOLYLINE", {{41, "nan"}})));
  EXPECT_FALSE (haswidth (rec ("LWPOLYLINE", {{43, "0"}, {40, "abc"}})));
  EXPECT_FALSE (haswidth (rec ("LINE", {{40, "1"}})));
  Rec poly = rec ("POLYLINE", {{40, "0"}});
  poly.children = {rec ("VERTEX", {{40, "0"}, {41, "0"}}),
                   rec ("VERTEX", {{40, "0"}, {41, "0.2"}})};
  EXPECT_TRUE (haswidth (poly));
  poly.children.pop_back ();
  EXPECT_FALSE (haswidth (poly));

  EXPECT_EQ (skiplabel (rec ("POINT", {}), "skip"), "POINT");
  EXPECT_EQ (skiplabel (rec ("POLYLINE", {}), "mesh"), "mesh POLYLINE");
  EXPECT_EQ (skiplabel (rec ("ARC", {}), "invalid"), "invalid ARC");
}

TEST (ReaderEntities, GroupFrames)
{
  XFrame xf;
  xf.hasorigin = xf.hassecond = true;
  xf.origin = {1, 2, 3};
  xf.first = {0, 1, 0};
  xf.second = {0, 0, 2};
  Frame f;
  ASSERT_TRUE (groupframe (xf, f));
  near (f.normal, {0, 0, 1});
  near (f.yaxis, {-1, 0, 0});
  XFrame bad = xf;
  bad.first = {0, 2, 0};
  EXPECT_FALSE (groupframe (bad, f));
  bad = xf;
  bad.second = {0, 1, 1};
  EXPECT_FALSE (groupframe (bad, f));
  bad = xf;
  bad.hassecond = false;
  EXPECT_FALSE (groupframe (bad, f));

  const Frame a {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Frame b {{5, 5, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}};
  EXPECT_TRUE (sameplane (a, b));
  b.origin.z = 1e-6;
  EXPECT_FALSE (sameplane (a, b));
  b.origin.z = 0;
  b.normal = {0, 0.6, 0.8};
  EXPECT_FALSE (sameplane (a, b));
}

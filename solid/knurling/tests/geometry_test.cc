// What the geometry stage reads off a layout: surface parameters, sample
// points of curved edges, flank fitting nodes and shared vertices. Points
// are checked against the surfaces they must lie on (torus, sheet, helical
// coordinates inverted), not against the formulas that made them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout.h"
#include "settings.h"

using namespace knurling;

namespace {

const double twopi = 6.283185307179586;

patch handmade (int surface, const polygon &v, sheet own = {}, std::vector<char> onblank = {},
                int blankend = -1)
{
  patch p;
  for (size_t i = 0; i < v.size (); i++)
    {
      p.u.push_back (v[i].first);
      p.z.push_back (v[i].second);
      p.onblank.push_back (onblank.empty () ? 0 : onblank[i]);
      p.sheets.push_back (own);
      p.blankends.push_back (blankend);
    }
  p.own = own;
  p.surface = surface;
  p.blankend = blankend;
  return p;
}

int firstflank (const skinlayout &l)
{
  for (size_t i = 0; i < l.patches.size (); i++)
    if (onflank (l, l.patches[i]))
      return int (i);
  return -1;
}

}

TEST (geometry, helicalLayoutOnlyForOneTiltedSet)
{
  struct
  {
    std::vector<double> angles;
    bool helical;
  } cases[] = {{{0}, false}, {{1e-13}, false}, {{-1e-12}, false},  {{2e-12}, true}, {{30}, true},
               {{90}, true}, {{-90}, true},    {{30, -30}, false}, {{0, 90}, false}};
  for (const auto &c : cases)
    EXPECT_EQ (helical (makesettings (c.angles, 0)), c.helical) << c.angles[0];
}

TEST (geometry, parametersOnEachSurface)
{
  // Fillet 1.5 at the low end (torus 2), chamfer 1 at the high end (cone 3).
  skinlayout l = layout (10, 0, 12, makesettings ({30}, 0.25, false, {1, 1.5}, {2, 1}), "f");
  EXPECT_EQ (surfacekind (l, 0), 0);
  EXPECT_EQ (surfacekind (l, 2), 1);
  EXPECT_EQ (surfacekind (l, 3), 2);
  EXPECT_EQ (surfacekind (l, 4), 0);
  ASSERT_EQ (l.surfaces.names.at (4).compare (0, 5, "flank"), 0);
  const double c = std::sqrt (3.0) / 2, s = 0.5;
  struct
  {
    int surface;
    double u, z, U, V;
  } cases[] = {
    {0, 1, 2, 1, 2},
    {1, 1, 2, 1, 2},
    {2, 0.5, 0.75, 0.5, -M_PI / 6},
    {2, 0.5, 0, 0.5, -M_PI / 2},
    {2, 0.5, 5, 0.5, M_PI / 2},
    {3, 0.5, 11.5, 0.5, 0.5 * std::sqrt (2.0)},
    {3, 0.5, 12, 0.5, std::sqrt (2.0)},
    // Helical: across and along the grooves.
    {4, 0.1, 2, 10 * c * 0.1 - s * 2, 10 * s * 0.1 + c * 2},
  };
  for (const auto &k : cases)
    {
      patch p = handmade (k.surface, {{0, 0}, {1, 0}, {1, 1}});
      auto uv = uvof (l, p, k.u, k.z);
      EXPECT_NEAR (uv.first, k.U, 1e-14) << k.surface << " " << k.z;
      EXPECT_NEAR (uv.second, k.V, 1e-14) << k.surface << " " << k.z;
    }
  // In a diamond flanks keep (u, z).
  skinlayout d = layout (10, 0, 12, makesettings ({30, -30}, 0.25), "f");
  int f = firstflank (d);
  ASSERT_GE (f, 0);
  auto uv = uvof (d, d.patches[f], 0.1, 2);
  EXPECT_EQ (uv.first, 0.1);
  EXPECT_EQ (uv.second, 2);
}

TEST (geometry, curvedEdgesFollowTheTorus)
{
  // A straight knurl into a fillet: flank edges along the crossing with the
  // torus are sampled, their points on the torus and on the flank at once.
  skinlayout l = layout (10, 0, 12, makesettings ({0}, 0.3, false, {1, 1.5}), "f");
  const treatment &t = l.stock.treatments[0];
  int sampled = 0;
  for (const patch &p : l.patches)
    for (size_t i = 0; i < p.u.size (); i++)
      {
        auto pts = edgepoints (l, p, int (i));
        const bool curved = p.onblank[i] && std::fabs (p.sheets[i].du) > 1e-12;
        const bool slanted = ! p.onblank[i] && p.surface == t.surface
                             && std::fabs (p.z[i] - p.z[(i + 1) % p.u.size ()]) > 1e-12
                             && std::fabs (p.u[i] - p.u[(i + 1) % p.u.size ()]) > 1e-12;
        if (! curved && ! slanted)
          {
            EXPECT_TRUE (pts.empty ());
            continue;
          }
        ASSERT_EQ (pts.size (), 33u);
        sampled++;
        const size_t j = (i + 1) % p.u.size ();
        auto a = uvof (l, p, p.u[i], p.z[i]), b = uvof (l, p, p.u[j], p.z[j]);
        EXPECT_EQ (pts[0], a);
        EXPECT_EQ (pts[32], b);
        for (int k = 1; k < 32; k++)
          {
            const double u = pts[k].first, v = pts[k].second;
            // Torus parameters: evenly spaced angles between the ends; a
            // flank's are (u, z).
            const bool ontorus = p.surface == t.surface;
            if (ontorus)
              {
                EXPECT_NEAR (v, a.second + k * (b.second - a.second) / 32, 1e-12);
              }
            const double z = ontorus ? t.centre + t.size * std::sin (v) : v;
            const double torus =
              t.major + std::sqrt (t.size * t.size - (z - t.centre) * (z - t.centre));
            const sheet &s = p.sheets[i];
            if (curved)
              {
                EXPECT_NEAR (s.h0 + s.du * u + s.dz * z, torus, 1e-9);
              }
          }
      }
  EXPECT_GT (sampled, 50);
  // A slanted straight edge of a torus patch runs along its line in (u, z).
  patch p = handmade (t.surface, {{0, 0.2}, {1, 0.2}, {0.5, 1.0}});
  EXPECT_TRUE (edgepoints (l, p, 0).empty ());
  auto pts = edgepoints (l, p, 1);
  ASSERT_EQ (pts.size (), 33u);
  for (const auto &q : pts)
    {
      const double z = t.centre + t.size * std::sin (q.second);
      EXPECT_NEAR (q.first, 1 - (z - 0.2) * 0.5 / 0.8, 1e-12);
    }
  // Chamfers have straight crossings only.
  skinlayout c = layout (10, 0, 12, makesettings ({0}, 0.3, false, {2, 1.5}), "f");
  for (const patch &q : c.patches)
    for (size_t i = 0; i < q.u.size (); i++)
      EXPECT_TRUE (edgepoints (c, q, int (i)).empty ());
}

TEST (geometry, flankNodesCoverThePatch)
{
  // Straight knurl at full depth: a flank spans hw / R = 0.0498666 rad;
  // with half a degree each side that is 15.4 quarter degrees, so 16
  // intervals.
  skinlayout l = layout (10, 0, 12, makesettings ({0}, 0), "f");
  int f = firstflank (l);
  ASSERT_GE (f, 0);
  const patch &p = l.patches[f];
  flankgrid g = flanknodes (l, p);
  ASSERT_EQ (g.params.size (), 17u);
  ASSERT_EQ (g.rowparams, (std::vector<double> {-0.001, 12.001}));
  ASSERT_EQ (g.rows.size (), 2u);
  double umin = 1e300, umax = -1e300;
  for (double u : p.u)
    {
      umin = std::min (umin, u);
      umax = std::max (umax, u);
    }
  EXPECT_NEAR (g.params.front (), umin - M_PI / 360, 1e-15);
  EXPECT_NEAR (g.params.back (), umax + M_PI / 360, 1e-15);
  for (size_t r = 0; r < 2; r++)
    for (size_t j = 0; j < g.params.size (); j++)
      {
        const point3 &q = g.rows[r][j];
        const double t = g.params[j], z = g.rowparams[r];
        EXPECT_NEAR (std::hypot (q.x, q.y), p.own.h0 + p.own.du * t + p.own.dz * z, 1e-12);
        EXPECT_NEAR (std::atan2 (q.y, q.x), t, 1e-12);
        EXPECT_EQ (q.z, z);
      }
  // At least eight nodes however narrow the patch.
  patch narrow = handmade (p.surface, {{1, 1}, {1.001, 1}, {1.001, 2}}, p.own);
  EXPECT_EQ (flanknodes (l, narrow).params.size (), 8u);
  // Not a flank: no nodes.
  EXPECT_TRUE (flanknodes (l, handmade (0, {{1, 1}, {2, 1}, {2, 2}})).rows.empty ());
}

namespace {

// Every node of every flank of a helical layout lies on its sheet at the
// node's (w, s), and the nodes span the patch with its curved edges.
void helicalnodes (const skinlayout &l, double angle)
{
  const double c = std::cos (angle * M_PI / 180), s = std::sin (angle * M_PI / 180);
  int checked = 0;
  for (const patch &p : l.patches)
    {
      if (! onflank (l, p))
        continue;
      flankgrid g = flanknodes (l, p);
      ASSERT_GE (g.rows.size (), 8u);
      ASSERT_GE (g.params.size (), 8u);
      ASSERT_EQ (g.rows.size (), g.rowparams.size ());
      for (size_t i = 0; i < g.rows.size (); i++)
        for (size_t j = 0; j < g.params.size (); j++)
          {
            const point3 &q = g.rows[i][j];
            // Back from across and along to (u, z) by the inverse rotation.
            const double w = g.rowparams[i], a = g.params[j];
            const double u = (c * w + s * a) / 10, z = c * a - s * w;
            EXPECT_NEAR (q.z, z, 1e-12);
            const double r = p.own.h0 + p.own.du * u + p.own.dz * z;
            EXPECT_NEAR (q.x, r * std::cos (u), 1e-11);
            EXPECT_NEAR (q.y, r * std::sin (u), 1e-11);
          }
      const double w0 = g.rowparams.front (), w1 = g.rowparams.back ();
      const double a0 = g.params.front (), a1 = g.params.back ();
      for (size_t i = 0; i < p.u.size (); i++)
        {
          std::vector<std::pair<double, double>> pts = edgepoints (l, p, int (i));
          pts.push_back (uvof (l, p, p.u[i], p.z[i]));
          for (const auto &q : pts)
            {
              EXPECT_GE (q.first, w0 + 0.001 - 1e-12) << angle;
              EXPECT_LE (q.first, w1 - 0.001 + 1e-12) << angle;
              EXPECT_GE (q.second, a0 + 0.001 - 1e-12) << angle;
              EXPECT_LE (q.second, a1 - 0.001 + 1e-12) << angle;
            }
        }
      checked++;
    }
  EXPECT_GT (checked, 20);
}

}

TEST (geometry, helicalFlankNodesRunAlongTheGrooves)
{
  helicalnodes (layout (10, 0, 12, makesettings ({30}, 0.3, false, {1, 1.5}), "f"), 30);
  // At 45 degrees into a small fillet, crossings bulge well beyond the
  // vertices of their patches.
  helicalnodes (layout (10, 0, 12, makesettings ({45}, 0, false, {1, 0.6}), "f"), 45);
}

TEST (geometry, verticesMeetingInSpaceAreTwins)
{
  // Rings with a fillet: every patch goes all the way round, and its
  // vertices at u = 0 and u = 2 pi are one point in space.
  skinlayout l = layout (10, 0, 12, makesettings ({90}, 0.3, false, {1, 1.2}), "f");
  int pairs = 0;
  for (const patch &p : l.patches)
    {
      std::vector<int> tw = twins (l, p);
      ASSERT_EQ (tw.size (), p.u.size ());
      for (size_t i = 0; i < p.u.size (); i++)
        {
          point3 a = vertexpoint (l, p, int (i));
          for (size_t j = 0; j < i; j++)
            {
              point3 b = vertexpoint (l, p, int (j));
              if (std::hypot (a.x - b.x, a.y - b.y, a.z - b.z) <= 1e-7)
                {
                  EXPECT_LE (tw[i], int (j));
                  EXPECT_NEAR (p.z[i], p.z[j], 1e-12);
                  EXPECT_EQ (std::fabs (p.u[i] - p.u[j]), twopi);
                  pairs++;
                }
            }
          if (p.u[i] != twopi && p.u[i] != 0)
            {
              EXPECT_EQ (tw[i], int (i));
            }
        }
    }
  EXPECT_GE (pairs, 2 * int (l.patches.size ()));
  // Points in space: on the cylinder R at radius 10; on the torus at the end
  // face at its major radius.
  patch cyl = handmade (0, {{0.5, 3}, {1, 3}, {1, 4}});
  point3 q = vertexpoint (l, cyl, 0);
  EXPECT_NEAR (q.x, 10 * std::cos (0.5), 1e-14);
  EXPECT_NEAR (q.y, 10 * std::sin (0.5), 1e-14);
  EXPECT_EQ (q.z, 3);
  patch torus = handmade (2, {{0, 0}, {1, 0}, {1, 0.6}});
  q = vertexpoint (l, torus, 1);
  EXPECT_NEAR (std::hypot (q.x, q.y), 8.8, 1e-14);
  q = vertexpoint (l, torus, 2);
  EXPECT_NEAR (std::hypot (q.x, q.y), 8.8 + std::sqrt (1.2 * 1.2 - 0.6 * 0.6), 1e-14);
  // On the cones of a chamfer of 1.5 at each end: radius R - 1.5 at the end
  // faces, R where the chamfers end.
  skinlayout c = layout (10, 0, 12, makesettings ({0}, 0.3, false, {2, 1.5}, {2, 1.5}), "f");
  struct
  {
    int surface;
    double z, r;
  } cones[] = {{2, 0, 8.5}, {2, 1.5, 10}, {2, 0.5, 9}, {3, 12, 8.5}, {3, 10.5, 10}, {3, 11, 9.5}};
  for (const auto &k : cones)
    {
      patch p = handmade (k.surface, {{0.25, k.z}, {1, k.z}, {1, k.z + 0.1}});
      q = vertexpoint (c, p, 0);
      EXPECT_NEAR (std::hypot (q.x, q.y), k.r, 1e-14) << k.surface << " " << k.z;
      EXPECT_NEAR (std::atan2 (q.y, q.x), 0.25, 1e-15);
      EXPECT_NEAR (q.z, k.z, 1e-14);
    }
  // Within 1e-7 in space: on radius 10, 5e-9 rad apart is 5e-8 (twins),
  // 5e-8 rad apart is 5e-7 (not).
  patch close = handmade (0, {{0, 3}, {1, 3}, {1, 4}, {5e-9, 4}, {5e-8, 3 + 1e-12}, {0, 4}});
  EXPECT_EQ (twins (l, close), (std::vector<int> {0, 1, 2, 3, 4, 3}));
}

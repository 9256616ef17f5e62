// The whole layout against the knurl it describes. The strongest check
// samples points of the unrolled plane: each must lie in exactly one patch,
// and the height of that patch's surface there must be the height of the
// knurled solid, worked out here from the V-groove profiles and the blank
// directly (lowest groove wins, or highest ridge, never above the blank).
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failtext.h"
#include "layout.h"
#include "settings.h"

using namespace knurling;

namespace {

const double twopi = 2 * M_PI;

bool inside (const polygon &p, double u, double z)
{
  bool in = false;
  const size_t n = p.size ();

  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((p[i].second > z) != (p[j].second > z)
        && u < p[j].first
                 + (z - p[j].second) * (p[i].first - p[j].first) / (p[i].second - p[j].second))
      in = ! in;
  return in;
}

double area (const polygon &p)
{
  double a = 0;
  for (size_t i = 0; i < p.size (); i++)
    {
      size_t j = (i + 1) % p.size ();
      a += p[i].first * p[j].second - p[i].second * p[j].first;
    }
  return a / 2;
}

// The knurled solid's radius over the unrolled plane, from the groove
// geometry itself.
struct knurled
{
  const skinlayout &l;
  double za, zb;

  double blankat (double z) const
  {
    double r = l.r;
    for (int e = 0; e < 2; e++)
      {
        const knurlend &t = l.settings.ends[e];
        const double d = e == 0 ? z - za : zb - z;  // distance from the end face
        if (t.kind == 0 || d >= t.size)
          continue;
        if (t.kind == 2)
          r = std::min (r, l.r - t.size + d);
        else
          r =
            std::min (r, l.r - t.size + std::sqrt (t.size * t.size - (t.size - d) * (t.size - d)));
      }
    return r;
  }

  double at (double u, double z) const
  {
    const double R = l.r, D = l.depth;
    const double k = 1 / std::tan (l.settings.tooth * M_PI / 360);
    double h = l.settings.raised ? -1e300 : 1e300;
    for (size_t g = 0; g < l.settings.angles.size (); g++)
      {
        const grooveset &s = l.sets[g];
        const double p = s.pitch;
        double w = R * s.cosine * u - s.sine * z + s.sine * za;
        if (l.settings.raised)
          w -= p / 2;
        const double off = std::fabs (w - p * std::round (w / p));
        const double hg =
          l.settings.raised ? std::max (R - D, R - k * off) : std::min (R, R - D + k * off);
        h = l.settings.raised ? std::max (h, hg) : std::min (h, hg);
      }
    return std::min (h, blankat (z));
  }

  // The radius of the surface a patch lies on.
  double onpatch (const patch &p, double u, double z) const
  {
    const std::string &name = l.surfaces.names.at (p.surface);
    if (name == "cylinder R")
      return l.r;
    if (name == "cylinder R-D")
      return l.r - l.depth;
    if (name.compare (0, 5, "flank") == 0)
      {
        EXPECT_TRUE (p.own.du != 0 || p.own.dz != 0) << name << " is flat";
        return p.own.h0 + p.own.du * u + p.own.dz * z;
      }
    EXPECT_TRUE (name == "torus 0" || name == "torus 1" || name == "cone 0" || name == "cone 1")
      << name;
    return blankat (z);
  }
};

// The patch as the geometry stage will bound it: an edge along a crossing
// with a torus follows the crossing, sampled densely here by z.
polygon curved (const knurled &k, const patch &p)
{
  polygon out;
  const size_t n = p.u.size ();
  for (size_t i = 0; i < n; i++)
    {
      out.push_back ({p.u[i], p.z[i]});
      const int e = p.blankends[i];
      const sheet &s = p.sheets[i];
      if (! p.onblank[i] || e < 0 || k.l.settings.ends[e].kind != 1 || std::fabs (s.du) <= 1e-12)
        continue;
      const double z0 = p.z[i], z1 = p.z[(i + 1) % n];
      for (int j = 1; j < 200; j++)
        {
          const double z = z0 + j * (z1 - z0) / 200;
          out.push_back ({(k.blankat (z) - s.h0 - s.dz * z) / s.du, z});
        }
    }
  return out;
}

polygon corners (const patch &p)
{
  polygon out;
  for (size_t i = 0; i < p.u.size (); i++)
    out.push_back ({p.u[i], p.z[i]});
  return out;
}

// Every vertex inside the skin's rectangle, every patch counter-clockwise
// with its lists in step, the patches tiling the rectangle; then the
// sampled points, each in one patch with its edges as polygon and as the
// curved outline. Returns the worst height error.
double cover (const skinlayout &l, double za, double zb, const char *what, int samples = 4000)
{
  double total = 0;
  knurled k {l, za, zb};
  std::vector<polygon> straight, bent;
  struct box
  {
    double ulo, uhi, zlo, zhi;
  };
  std::vector<box> boxes;
  for (const patch &p : l.patches)
    {
      const size_t n = p.u.size ();
      EXPECT_EQ (p.z.size (), n) << what;
      EXPECT_EQ (p.onblank.size (), n) << what;
      EXPECT_EQ (p.sheets.size (), n) << what;
      EXPECT_EQ (p.blankends.size (), n) << what;
      total += area (corners (p));
      for (size_t i = 0; i < n; i++)
        {
          // No edge so short that it would have no direction.
          const size_t j = (i + 1) % n;
          EXPECT_GT (std::hypot (p.u[j] - p.u[i], p.z[j] - p.z[i]), 1e-10) << what;
          EXPECT_TRUE (p.u[i] >= 0 && p.u[i] <= twopi) << what << " u " << p.u[i];
          EXPECT_TRUE (p.z[i] >= za && p.z[i] <= zb) << what << " z " << p.z[i];
        }
      straight.push_back (corners (p));
      bent.push_back (curved (k, p));
      // A lens between a straight edge and a crossing has no area as a
      // polygon of its two corners, only as the outline it is bounded by.
      EXPECT_GT (area (n == 2 ? bent.back () : corners (p)), 0) << what;
      box b {1e300, -1e300, 1e300, -1e300};
      for (const auto &q : bent.back ())
        b = {std::min (b.ulo, q.first), std::max (b.uhi, q.first), std::min (b.zlo, q.second),
             std::max (b.zhi, q.second)};
      boxes.push_back (b);
    }
  EXPECT_NEAR (total, twopi * (zb - za), 1e-9) << what;
  std::mt19937 gen (7);
  std::uniform_real_distribution<double> U (0, twopi), Z (za, zb);
  double worst = 0;
  for (int s = 0; s < samples; s++)
    {
      const double u = U (gen), z = Z (gen);
      int in = 0, inbent = 0;
      double h = 0;
      for (size_t i = 0; i < l.patches.size (); i++)
        {
          const box &b = boxes[i];
          if (u < b.ulo || u > b.uhi || z < b.zlo || z > b.zhi)
            continue;
          in += inside (straight[i], u, z);
          if (inside (bent[i], u, z))
            {
              inbent++;
              h = k.onpatch (l.patches[i], u, z);
            }
        }
      EXPECT_EQ (in, 1) << what << " at " << u << ", " << z;
      EXPECT_EQ (inbent, 1) << what << " at " << u << ", " << z;
      if (inbent == 1)
        worst = std::max (worst, std::fabs (h - k.at (u, z)));
    }
  return worst;
}

}

TEST (layout, straightKnurlAtFullDepth)
{
  for (bool raised : {false, true})
    {
      skinlayout l = layout (10, 0, 20, makesettings ({0}, 0, raised), "f");
      ASSERT_EQ (l.patches.size (), 126u);
      // Half r squared integrated round the axis: the area of the toothed
      // cross-section, found independently from the 63 V-grooves.
      double section = 0;
      for (const patch &p : l.patches)
        {
          double umin = 1e300, umax = -1e300;
          for (size_t i = 0; i < p.u.size (); i++)
            {
              umin = std::min (umin, p.u[i]);
              umax = std::max (umax, p.u[i]);
              EXPECT_TRUE (p.z[i] == 0 || p.z[i] == 20);
            }
          const sheet &s = p.own;
          EXPECT_EQ (s.dz, 0);
          const double h1 = s.h0 + s.du * umin, h2 = s.h0 + s.du * umax;
          section += s.du == 0 ? 0.5 * s.h0 * s.h0 * (umax - umin)
                               : (h2 * h2 * h2 - h1 * h1 * h1) / (6 * s.du);
          EXPECT_EQ (l.surfaces.names.at (p.surface).compare (0, 6, "flank "), 0);
        }
      EXPECT_NEAR (section, 298.7536303953, 1e-9) << raised;
    }
  // At full depth the flanks of neighbouring grooves meet: no flat pieces,
  // whatever the tooth angle.
  for (double tooth : {30.0, 60.0, 90.0, 100.0, 120.0, 150.0})
    for (double R : {3.0, 10.0, 17.3})
      for (const std::vector<double> &angles : {std::vector<double> {0}, {35, -35}})
        {
          knurlsettings s = makesettings (angles, 0);
          s.tooth = tooth;
          skinlayout l = layout (R, 0, 5, s, "f");
          for (size_t g = 0; g < angles.size (); g++)
            for (double slope : l.sets[g].slopes)
              EXPECT_NE (slope, 0) << tooth << " " << R;
        }
}

TEST (layout, everyPointOnTheRightSurface)
{
  const knurlend none {};
  struct
  {
    const char *what;
    std::vector<double> angles;
    double depth;
    bool raised;
    knurlend low, high;
  } cases[] = {
    {"straight", {0}, 0, false, none, none},
    {"straight lands", {0}, 0.3, false, none, none},
    {"straight valleys", {0}, 0.3, true, none, none},
    {"helical", {30}, 0.3, false, none, none},
    {"helical raised", {-50}, 0.2, true, none, none},
    {"rings", {90}, 0.3, false, none, none},
    {"diamond", {30, -30}, 0, false, none, none},
    {"diamond pockets", {30, -30}, 0, true, none, none},
    {"diamond lands", {30, -30}, 0.25, false, none, none},
    {"diamond valleys", {30, -30}, 0.25, true, none, none},
    {"squares", {0, 90}, 0.3, false, none, none},
    {"skewed", {45, -20}, 0.2, true, none, none},
    {"straight chamfered", {0}, 0.3, false, {2, 1.5}, none},
    {"diamond chamfered", {30, -30}, 0, false, {2, 1.5}, {2, 0.3}},
    {"pockets chamfered", {30, -30}, 0.25, true, {2, 0.3}, {2, 2}},
    {"rings chamfered", {90}, 0.3, false, {2, 1.2}, {2, 1.2}},
    {"straight filleted", {0}, 0.3, false, {1, 1.5}, {1, 0.2}},
    {"diamond filleted", {30, -30}, 0, false, {1, 1.5}, {1, 1.5}},
    {"rings filleted", {90}, 0.3, false, {1, 1.2}, {1, 2}},
    {"skewed filleted", {45, -20}, 0.2, true, {1, 2}, {1, 0.9}},
  };
  // The grooves are anchored at the low end, wherever that lies.
  for (const auto &c : cases)
    for (double za : {0.0, -2.7})
      {
        skinlayout l =
          layout (10, za, za + 12, makesettings (c.angles, c.depth, c.raised, c.low, c.high), "f");
        EXPECT_LE (cover (l, za, za + 12, c.what), 1e-9) << c.what << " from " << za;
      }
}

TEST (layout, slicesAlongATreatmentJoinAgain)
{
  // Rings at full depth into a fillet of 0.7: one slice leaves cells
  // crossing the torus more than twice, two slices do. The zone runs from
  // half the untoothed depth, (0.7 - sqrt (0.7^2 - 0.2^2)) / 2, to 0.7.
  skinlayout l = layout (10, 0, 12, makesettings ({90}, 0, false, {1, 0.7}), "f");
  EXPECT_LE (cover (l, 0, 12, "rings sliced"), 1e-9);
  const double zband = (0.7 - std::sqrt (0.45)) / 2, mid = (zband + 0.7) / 2;
  int across = 0;
  for (const patch &p : l.patches)
    {
      double lo = 1e300, hi = -1e300;
      bool atmid = false;
      for (double z : p.z)
        {
          lo = std::min (lo, z);
          hi = std::max (hi, z);
          atmid = atmid || std::fabs (z - mid) < 1e-12;
        }
      across += atmid && lo < mid - 0.01 && hi > mid + 0.01;
    }
  EXPECT_GT (across, 0);
  // Crossed flanks raised into a fillet take four slices.
  skinlayout d = layout (10, 0, 12, makesettings ({45, -45}, 0, true, {1, 0.7}), "f");
  EXPECT_LE (cover (d, 0, 12, "diamond sliced"), 1e-9);
}

TEST (layout, bandJoinsTheTreatmentSurfaceAboveIt)
{
  // The untoothed band meets the parts of the cells that lie above the
  // blank along its inner edge, vertex for vertex, so band and those parts
  // become one face all the way round.
  for (int kind : {1, 2})
    {
      skinlayout l = layout (
        10, 0, 12, makesettings ({0}, 0.3, false, {double (kind), 1.5}, {double (kind), 2}), "f");
      for (int e = 0; e < 2; e++)
        {
          const double face = e == 0 ? 0 : 12;
          int touching = 0;
          for (const patch &p : l.patches)
            {
              bool at = false;
              for (double z : p.z)
                at = at || z == face;
              if (! at)
                continue;
              touching++;
              EXPECT_EQ (p.surface, l.stock.treatments[e].surface);
              EXPECT_EQ (*std::min_element (p.u.begin (), p.u.end ()), 0);
              EXPECT_EQ (*std::max_element (p.u.begin (), p.u.end ()), twopi);
              // Past the band's inner bound, at most 0.85 from the face,
              // into the cells.
              const auto z = std::minmax_element (p.z.begin (), p.z.end ());
              EXPECT_GT (*z.second - *z.first, 1.0) << kind << " " << e;
            }
          EXPECT_EQ (touching, 1) << kind << " " << e;
        }
    }
}

TEST (layout, surfacesRegisteredInOrder)
{
  skinlayout l = layout (10, 0, 12, makesettings ({30, -30}, 0.25, false, {1, 1.5}, {2, 1}), "f");
  const std::vector<std::string> &n = l.surfaces.names;
  ASSERT_GE (n.size (), 6u);
  EXPECT_EQ (n[0], "cylinder R");
  EXPECT_EQ (n[1], "cylinder R-D");
  EXPECT_EQ (n[2], "torus 0");
  EXPECT_EQ (n[3], "cone 1");
  for (size_t i = 4; i < n.size (); i++)
    EXPECT_EQ (n[i].compare (0, 6, "flank "), 0) << n[i];
  EXPECT_EQ (l.stock.treatments[0].surface, 2);
  EXPECT_EQ (l.stock.treatments[1].surface, 3);
  EXPECT_EQ (l.stock.treatments[0].kind, 1);
  EXPECT_EQ (l.stock.treatments[0].centre, 1.5);
  EXPECT_EQ (l.stock.treatments[0].major, 8.5);
  EXPECT_EQ (l.stock.treatments[1].apex, 11);
  EXPECT_EQ (l.stock.treatments[1].angle, -M_PI / 4);
  EXPECT_EQ (l.stock.treatments[1].sign, -1);
  EXPECT_EQ (l.stock.treatments[1].face, 12);
  // A single set gets the flat second set.
  skinlayout one = layout (10, 0, 12, makesettings ({0}, 0.25), "f");
  ASSERT_EQ (one.sets.size (), 2u);
  EXPECT_EQ (one.sets[1].pitch, 0);
  EXPECT_EQ (one.sets[1].heights, std::vector<double> {10});
}

TEST (layout, refusals)
{
  struct
  {
    knurlsettings settings;
    double length;
    std::string text;
  } cases[] = {
    {makesettings ({0}, 0, false, {1, 10}), 12,
     "f: a fillet or chamfer must be smaller than the radius of F."},
    {makesettings ({0}, 0, false, {}, {2, 11}), 12,
     "f: a fillet or chamfer must be smaller than the radius of F."},
    {makesettings ({0}, 0, false, {0, 10}), 12,
     "f: a fillet or chamfer must be smaller than the radius of F."},
    {makesettings ({0}, 0, false, {1, 6}, {2, 6.5}), 12,
     "f: the fillets or chamfers at the two ends of F overlap."},
    {makesettings ({0}, 0, false, {1, 6}, {2, 6}), 12, ""},
    {makesettings ({0}, 0, false, {3, 1}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0}, 0, false, {-1, 1}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0}, 0, false, {}, {NAN, 1}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0}, 0, false, {1, 0}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0}, 0, false, {2, -1}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0}, 0, false, {2, NAN}), 12,
     "f: an end of F takes a fillet or a chamfer of positive size."},
    {makesettings ({0, 30, -30}, 0), 12, "f: a knurl takes one or two groove sets."},
    {makesettings ({}, 0), 12, "f: a knurl takes one or two groove sets."},
    {makesettings ({0}, 0.6), 12,
     "f: DEPTH must be no more than 0.4987, the full depth of the teeth "
     "at the pitch fitted round F."},
    // Rings whose flank runs along the chamfer: every slice has a cell on
    // the blank throughout, up to 256 slices.
    {makesettings ({90}, 0.4, false, {2, 0.4}), 10,
     "f: the knurl could not be laid out along the fillet or chamfer of F."},
  };
  for (const auto &c : cases)
    {
      std::string got = failtext ([&] { layout (10, 0, c.length, c.settings, "f"); });
      EXPECT_EQ (got, c.text.empty () ? "(no failure)" : c.text);
    }
}

TEST (layout, fullTurnPatchesKeepBothSeamEdges)
{
  // Rings: every patch goes all the way round, with vertices at u = 0 and
  // at u = 2 pi that no merge joins.
  skinlayout l = layout (10, 0, 12, makesettings ({90}, 0.3, false, {1, 1.2}), "f");
  int fullturn = 0;
  for (const patch &p : l.patches)
    {
      bool at0 = false, at2pi = false;
      for (double u : p.u)
        {
          at0 = at0 || u == 0;
          at2pi = at2pi || u == 6.283185307179586;
        }
      fullturn += at0 && at2pi;
    }
  EXPECT_EQ (fullturn, int (l.patches.size ()));
  EXPECT_GT (fullturn, 30);
}

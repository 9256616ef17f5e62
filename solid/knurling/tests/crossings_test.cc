// The blank along a fillet or chamfer, the axial zones it makes, and where
// a groove sheet crosses it: roots on one edge (bisection and the dip
// search) and the split of a cell into the parts below and above it. Roots
// are solved by hand from the torus and cone equations.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout.h"

using namespace knurling;

namespace {

const double r3 = std::sqrt (3.0);

// R 10 from z 0 to 10; the low end (and, when asked, the high end) treated
// with size 2: a fillet's torus centre circle at z 2, radius 8, or a cone
// from radius 8 at z 0 to 10 at z 2.
blank treated (int kind, int highkind = 0, double highsize = 0)
{
  blank b;
  b.r = 10;
  b.za = 0;
  b.zb = 10;
  treatment &t = b.treatments[0];
  t.kind = endkind (kind);
  t.size = 2;
  t.sign = 1;
  t.face = 0;
  t.centre = 2;
  t.major = 8;
  t.apex = 0;
  t.angle = M_PI / 4;
  t.surface = 2;
  treatment &h = b.treatments[1];
  h.kind = endkind (highkind);
  h.size = highsize;
  h.sign = -1;
  h.face = 10;
  h.centre = 10 - highsize;
  h.major = 10 - highsize;
  h.apex = 10 - highsize;
  h.angle = -M_PI / 4;
  h.surface = highkind ? 3 : -1;
  return b;
}

sheet flat (double h, int surface = 5)
{
  sheet s;
  s.h0 = h;
  s.surface = surface;
  return s;
}

sheet tilted (double h0, double du, double dz)
{
  sheet s = flat (h0);
  s.du = du;
  s.dz = dz;
  return s;
}

const polygon cell = {{0, 0}, {1, 0}, {1, 2}, {0, 2}};

}

TEST (blankradius, filletAndChamferProfiles)
{
  blank f = treated (1, 1, 2), c = treated (2, 2, 1), none = treated (0);
  struct
  {
    const blank &b;
    int e;
    double z, r;
  } cases[] = {
    {f, 0, 0, 8},  {f, 0, 1, 8 + r3},  {f, 0, 2, 10},    {f, 0, 5, 10},     {f, 0, -1, 8},
    {f, 1, 10, 8}, {f, 1, 9, 8 + r3},  {f, 1, 7, 10},    {c, 0, 0.5, 8.5},  {c, 0, 0, 8},
    {c, 0, 2, 10}, {c, 1, 9.75, 9.25}, {none, 0, 0, 10}, {none, 1, 10, 10},
  };
  for (const auto &k : cases)
    EXPECT_NEAR (blankradius (k.b, k.e, k.z), k.r, 1e-14) << k.e << " " << k.z;
}

TEST (zones, bandsTreatedZonesAndMiddle)
{
  struct expect
  {
    double z0, z1;
    int type, blankend;
  };
  struct
  {
    blank b;
    double depth;
    std::vector<expect> zones;
  } cases[] = {
    {treated (0), 0.5, {{0, 10, 0, -1}}},
    // Fillet of 2 at depth 0.5: the blank falls to 9.5 at z = 2 - sqrt 1.75;
    // the band takes half of that.
    {treated (1),
     0.5,
     {{0, 0.3385621722338523, 2, 0}, {0.3385621722338523, 2, 1, 0}, {2, 10, 0, -1}}},
    // Chamfer of 1 at the high end: down to 9.5 within 0.5, band 0.25.
    {treated (0, 2, 1), 0.5, {{0, 9, 0, -1}, {9, 9.75, 1, 1}, {9.75, 10, 2, 1}}},
    // A size no more than D + 1e-9 has no band.
    {treated (0, 2, 0.5 + 5e-10), 0.5, {{0, 9.5 - 5e-10, 0, -1}, {9.5 - 5e-10, 10, 1, 1}}},
    // Sizes adding up to the length leave a middle of length 0.
    // The high fillet of 8 at depth 2 falls to radius 8 within 8 - sqrt 28.
    {treated (2, 1, 8),
     2,
     {{0, 2, 1, 0}, {2, 2, 0, -1}, {2, 8.645751311064591, 1, 1}, {8.645751311064591, 10, 2, 1}}},
  };
  for (size_t i = 0; i < std::size (cases); i++)
    {
      std::vector<zone> got = zones (cases[i].b, cases[i].depth);
      ASSERT_EQ (got.size (), cases[i].zones.size ()) << "case " << i;
      for (size_t k = 0; k < got.size (); k++)
        {
          EXPECT_NEAR (got[k].z0, cases[i].zones[k].z0, 1e-14) << "case " << i << " zone " << k;
          EXPECT_NEAR (got[k].z1, cases[i].zones[k].z1, 1e-14) << "case " << i << " zone " << k;
          EXPECT_EQ (got[k].type, cases[i].zones[k].type) << "case " << i << " zone " << k;
          EXPECT_EQ (got[k].blankend, cases[i].zones[k].blankend) << "case " << i << " zone " << k;
        }
    }
}

TEST (roots, crossingsOfOneEdge)
{
  blank f = treated (1), c = treated (2);
  struct
  {
    const char *what;
    const blank &b;
    sheet s;
    double u0, z0, u1, z1;
    std::vector<double> expect;
  } cases[] = {
    {"below", f, flat (7), 0, 0.5, 1, 1.5, {}},
    {"above", f, flat (11), 0, 0.5, 1, 1.5, {}},
    // 8 + sqrt (4 - (2 - z)^2) = 9 at z = 2 - sqrt 3.
    {"across fillet", f, flat (9), 0, 0, 0, 2, {(2 - r3) / 2}},
    {"across fillet downwards", f, flat (9), 0, 2, 0, 0, {1 - (2 - r3) / 2}},
    {"across chamfer", c, flat (9), 0, 0, 0, 2, {0.5}},
    // At z = 1 the blank is 8 + sqrt 3; the sheet 9 + u reaches it there.
    {"along u", f, tilted (9, 1, 0), 0, 1, 2, 1, {(r3 - 1) / 2}},
    // 8.3 + 0.9 z is above the blank at z = 0 and z = 2 and dips below it
    // in between: 1.81 z^2 - 3.46 z + 0.09 = 0.
    {"dip", f, tilted (8.3, 0, 0.9), 0, 0, 0, 2, {0.013187739191692771, 0.9426133657806829}},
    // From a point on the blank: only the way back up counts,
    // 2.44 z^2 = 4 z.
    {"dip from the blank", f, tilted (8, 0, 1.2), 0, 0, 0, 2, {0.819672131147541}},
    {"on the cone throughout", c, tilted (8, 0, 1), 0, 0, 0, 2, {}},
    {"touching at the end", f, flat (10), 0, 0, 0, 2, {}},
    {"beyond the treatment", f, flat (9.99), 0, 3, 1, 9, {}},
  };
  for (const auto &k : cases)
    {
      std::vector<double> got = roots (k.b, 0, k.s, k.u0, k.z0, k.u1, k.z1);
      ASSERT_EQ (got.size (), k.expect.size ()) << k.what;
      for (size_t i = 0; i < got.size (); i++)
        EXPECT_NEAR (got[i], k.expect[i], 1e-12) << k.what;
    }
}

TEST (roots, aZeroGapCountsAsAbove)
{
  // 9 against the cone 8 + z: the first halving lands on the root itself,
  // which counts as above the blank, so the bracket closes on it from the
  // side where the gap was above at the start.
  blank c = treated (2);
  std::vector<double> up = roots (c, 0, flat (9), 0, 0, 0, 2);
  std::vector<double> down = roots (c, 0, flat (9), 0, 2, 0, 0);
  ASSERT_EQ (up.size (), 1u);
  ASSERT_EQ (down.size (), 1u);
  EXPECT_GE (up[0], 0.5);
  EXPECT_LE (down[0], 0.5);
  EXPECT_NEAR (up[0], 0.5, 1e-15);
  EXPECT_NEAR (down[0], 0.5, 1e-15);
}

namespace {

struct vertex
{
  double u, z;
  char onblank;
};

void expectpatch (const patch &p, const std::vector<vertex> &v, int surface, const sheet &s,
                  const char *what)
{
  ASSERT_EQ (p.u.size (), v.size ()) << what;
  ASSERT_EQ (p.z.size (), v.size ()) << what;
  ASSERT_EQ (p.onblank.size (), v.size ()) << what;
  ASSERT_EQ (p.sheets.size (), v.size ()) << what;
  ASSERT_EQ (p.blankends.size (), v.size ()) << what;
  for (size_t i = 0; i < v.size (); i++)
    {
      EXPECT_NEAR (p.u[i], v[i].u, 1e-12) << what << " vertex " << i;
      EXPECT_NEAR (p.z[i], v[i].z, 1e-12) << what << " vertex " << i;
      EXPECT_EQ (p.onblank[i], v[i].onblank) << what << " vertex " << i;
      EXPECT_EQ (p.sheets[i].h0, s.h0) << what;
      EXPECT_EQ (p.sheets[i].dz, s.dz) << what;
      EXPECT_EQ (p.blankends[i], 0) << what;
    }
  EXPECT_EQ (p.surface, surface) << what;
  EXPECT_EQ (p.blankend, 0) << what;
  EXPECT_EQ (p.own.h0, s.h0) << what;
  EXPECT_EQ (p.own.surface, s.surface) << what;
}

}

TEST (split, wholeCellsStayWhole)
{
  blank f = treated (1);
  polygon low = {{0, 0.5}, {1, 0.5}, {1, 1.5}, {0, 1.5}};
  std::vector<patch> got;
  ASSERT_TRUE (split (f, 0, low, flat (7), got));
  ASSERT_EQ (got.size (), 1u);
  expectpatch (got[0], {{0, 0.5, 0}, {1, 0.5, 0}, {1, 1.5, 0}, {0, 1.5, 0}}, 5, flat (7), "below");
  got.clear ();
  ASSERT_TRUE (split (f, 0, low, flat (11), got));
  ASSERT_EQ (got.size (), 1u);
  expectpatch (got[0], {{0, 0.5, 0}, {1, 0.5, 0}, {1, 1.5, 0}, {0, 1.5, 0}}, 2, flat (11), "above");
  // Flat at R over the whole fillet: above it but for the top edge, where
  // the fillet reaches R; one patch on the torus, every edge straight.
  got.clear ();
  ASSERT_TRUE (split (f, 0, cell, flat (10), got));
  ASSERT_EQ (got.size (), 1u);
  expectpatch (got[0], {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}, 2, flat (10), "at R");
}

TEST (split, crossedCellGivesTwoPatchesSharingTheCrossing)
{
  const double zc = 2 - r3;
  for (int kind : {1, 2})
    {
      blank b = treated (kind);
      const double z = kind == 1 ? zc : 1;
      std::vector<patch> got;
      ASSERT_TRUE (split (b, 0, cell, flat (9), got));
      ASSERT_EQ (got.size (), 2u);
      expectpatch (got[0], {{1, z, 0}, {1, 2, 0}, {0, 2, 0}, {0, z, 1}}, 5, flat (9),
                   kind == 1 ? "fillet below" : "chamfer below");
      expectpatch (got[1], {{0, 0, 0}, {1, 0, 0}, {1, z, 1}, {0, z, 0}}, 2, flat (9),
                   kind == 1 ? "fillet above" : "chamfer above");
    }
}

TEST (split, dippingEdgeGainsTwoCrossings)
{
  // Left edge dips below the fillet between z = 0.026 and 1.885; the rest of
  // the cell is above it. The part above runs along the crossing from one
  // root to the other; the lens between the left edge and the crossing
  // curve lies below, on the sheet, though no corner does: the cell on the
  // other side of the edge has its own lens there, and without this one the
  // skin would have a hole.
  blank f = treated (1);
  std::vector<patch> got;
  sheet s = tilted (8.3, 3, 0.9);
  const double z0 = 0.026375478383385543, z1 = 1.8852267315613658;
  ASSERT_TRUE (split (f, 0, cell, s, got));
  ASSERT_EQ (got.size (), 2u);
  expectpatch (got[0], {{0, z1, 0}, {0, z0, 1}}, 5, s, "lens");
  expectpatch (got[1], {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}, {0, z1, 1}, {0, z0, 0}}, 2, s,
               "dip");
}

TEST (split, aCrossingNearACornerOffTheBlankStaysACrossing)
{
  // Just above the end face the fillet climbs as 2 sqrt (z): the flat sheet
  // crosses it 5e-7 above the cell's lower corners, which still stand 4e-4
  // above the fillet. Taking those corners for the crossing would end the
  // part below the blank where the torus is not.
  blank f = treated (1);
  const double z0 = 1.5e-6, zx = 2e-6;
  const sheet s = flat (8 + std::sqrt (4 * zx - zx * zx));
  std::vector<patch> got;
  ASSERT_TRUE (split (f, 0, {{0, z0}, {1, z0}, {1, 2}, {0, 2}}, s, got));
  ASSERT_EQ (got.size (), 2u);
  expectpatch (got[0], {{1, zx, 0}, {1, 2, 0}, {0, 2, 0}, {0, zx, 1}}, 5, s, "below");
  expectpatch (got[1], {{0, z0, 0}, {1, z0, 0}, {1, zx, 1}, {0, zx, 0}}, 2, s, "above");
}

TEST (split, threeCornersOnTheBlankFail)
{
  blank c = treated (2);
  std::vector<patch> got (1);
  // Three vertices on the cone 8 + z at z = 1, the others above it.
  polygon five = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
  EXPECT_FALSE (split (c, 0, five, flat (9), got));
  // A cell lying on the cone throughout.
  EXPECT_FALSE (split (c, 0, cell, tilted (8, 0, 1), got));
  // Two crossings on each side of a dipping cell.
  EXPECT_FALSE (split (treated (1), 0, cell, tilted (8.3, 0, 0.9), got));
  EXPECT_EQ (got.size (), 1u);
  // Two corners on the blank are fine.
  polygon four = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  EXPECT_TRUE (split (c, 0, four, flat (9), got));
}

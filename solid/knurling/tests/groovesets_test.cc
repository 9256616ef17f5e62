// The knurl's parameters: what is refused before any work, how groove sets
// are fitted round F, the DEPTH limit, and which ends the rows of the ends
// matrix treat. Expected numbers are worked out by hand or in Python.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failtext.h"
#include "layout.h"
#include "settings.h"

using namespace knurling;

namespace {

const double notanumber = std::numeric_limits<double>::quiet_NaN ();
const double inf = std::numeric_limits<double>::infinity ();

}

TEST (checksettings, refusesBadParametersSetCountFirst)
{
  const std::string sets = "f: a knurl takes one or two groove sets.";
  const std::string pitch = "f: the pitch must be greater than 0.";
  const std::string tooth = "f: the tooth angle must lie strictly between 0 and 180 degrees.";
  const std::string angle = "f: the groove angles must lie between -90 and 90 degrees.";
  struct
  {
    knurlsettings settings;
    std::string text;
  } cases[] = {
    {makesettings ({}), sets},
    {makesettings ({0, 30, -30}), sets},
    {pitched (makesettings ({0, 30, -30, 60}), 0, 0), sets},
    {pitched (makesettings ({}), -1, notanumber), sets},
    {pitched (makesettings ({0}), 0), pitch},
    {pitched (makesettings ({0}), -1), pitch},
    {pitched (makesettings ({0}), notanumber), pitch},
    {pitched (makesettings ({0}), -inf), pitch},
    {pitched (makesettings ({0}), 0, 0), pitch},
    {pitched (makesettings ({0}), 1, 0), tooth},
    {pitched (makesettings ({0}), 1, 180), tooth},
    {pitched (makesettings ({0}), 1, -30), tooth},
    {pitched (makesettings ({0}), 1, notanumber), tooth},
    {pitched (makesettings ({0}), 1, inf), tooth},
    {makesettings ({0, notanumber}), angle},
    {makesettings ({inf}), angle},
    {makesettings ({-inf}), angle},
    {makesettings ({91}), angle},
    {makesettings ({0, -90.00001}), angle},
    {makesettings ({90 + 2e-12}), angle},
    {makesettings ({0}), ""},
    {pitched (makesettings ({30, -30}), 0.5, 120), ""},
    {pitched (makesettings ({90}), 1, 0.001), ""},
    {pitched (makesettings ({-90}), 1, 179.999), ""},
    {makesettings ({90 + 1e-13}), ""},
    {makesettings ({-90 - 1e-13, 0}), ""},
    {pitched (makesettings ({0}), inf), "f: the pitch must be finite."},
  };
  for (const auto &c : cases)
    {
      std::string got = failtext ([&] { checksettings (c.settings, "f"); });
      EXPECT_EQ (got, c.text.empty () ? "(no failure)" : c.text)
        << "pitch " << c.settings.pitch << " tooth " << c.settings.tooth << " sets "
        << c.settings.angles.size ();
    }
}

TEST (groovesets, straightSetFitsWholeGroovesRound)
{
  double depth = -1;
  std::vector<grooveset> g = groovesets (10, 20, makesettings ({0}), depth, "f");
  ASSERT_EQ (g.size (), 1u);
  EXPECT_EQ (g[0].cosine, 1.0);
  EXPECT_EQ (g[0].sine, 0.0);
  EXPECT_EQ (g[0].grooves, 63);
  EXPECT_EQ (g[0].pitch, 0.9973310011396168);
  EXPECT_TRUE (g[0].starts.empty () && g[0].stops.empty () && g[0].heights.empty ()
               && g[0].slopes.empty ());
  // Tooth angle 90: the full depth is half the fitted pitch.
  EXPECT_NEAR (depth, 0.9973310011396168 / 2, 1e-15);
}

TEST (groovesets, ringsAndNearRings)
{
  struct
  {
    double angle;
    double sine;
  } cases[] = {{90, 1},         {-90, -1},         {90 - 1e-13, 1},
               {90 + 1e-13, 1}, {-90 + 1e-13, -1}, {-90 - 1e-13, -1}};
  for (const auto &c : cases)
    {
      double depth;
      std::vector<grooveset> g = groovesets (10, 5, makesettings ({c.angle}), depth, "f");
      ASSERT_EQ (g.size (), 1u);
      EXPECT_EQ (g[0].cosine, 0.0) << c.angle;
      EXPECT_EQ (g[0].sine, c.sine) << c.angle;
      // Rings are fitted along the length, 5 of pitch 1.
      EXPECT_EQ (g[0].grooves, 5) << c.angle;
      EXPECT_EQ (g[0].pitch, 1.0) << c.angle;
    }
  // 89.9 degrees is helical: cos 89.9 deg * 20 pi rounds to no groove, so
  // one groove takes the whole span.
  double depth;
  std::vector<grooveset> g = groovesets (10, 5, makesettings ({89.9}), depth, "f");
  EXPECT_NEAR (g[0].cosine, 0.0017453283658982615, 1e-17);
  EXPECT_EQ (g[0].grooves, 1);
  EXPECT_NEAR (g[0].pitch, 0.10966221544815714, 1e-15);
}

TEST (groovesets, grooveCountRoundsHalvesAwayAndNeverFallsBelowOne)
{
  struct
  {
    double length;
    int grooves;
    double pitch;
  } cases[] = {{1.4, 1, 1.4},     {0.4, 1, 0.4}, {1.5, 2, 0.75},
               {2.5, 3, 2.5 / 3}, {1.6, 2, 0.8}, {3.49, 3, 3.49 / 3}};
  for (const auto &c : cases)
    {
      double depth;
      std::vector<grooveset> g = groovesets (10, c.length, makesettings ({90}), depth, "f");
      EXPECT_EQ (g[0].grooves, c.grooves) << c.length;
      EXPECT_DOUBLE_EQ (g[0].pitch, c.pitch) << c.length;
    }
}

TEST (groovesets, crossingSetsShareTheirFit)
{
  double depth;
  std::vector<grooveset> g = groovesets (10, 5, makesettings ({30, -30}), depth, "f");
  ASSERT_EQ (g.size (), 2u);
  EXPECT_EQ (g[0].grooves, 54);
  EXPECT_EQ (g[1].grooves, 54);
  EXPECT_NEAR (g[0].pitch, 1.0076663134634545, 1e-15);
  EXPECT_EQ (g[0].pitch, g[1].pitch);
  EXPECT_EQ (g[0].sine, -g[1].sine);
}

TEST (groovesets, depthLimit)
{
  const double full = 0.49866550056980846;
  const std::string text = "f: DEPTH must be no more than 0.4987, the full depth of "
                           "the teeth at the pitch fitted round F.";
  struct
  {
    double depth;
    double expect;  // 0: refused
  } cases[] = {{0, full},
               {-3, full},
               {0.3, 0.3},
               {full, full},
               {full * (1 + 1e-13), full * (1 + 1e-13)},
               {full * 1.00001, 0},
               {1, 0},
               {inf, 0}};
  for (const auto &c : cases)
    {
      double depth = -7;
      std::string got =
        failtext ([&] { groovesets (10, 20, makesettings ({0}, c.depth), depth, "f"); });
      if (c.expect == 0)
        EXPECT_EQ (got, text) << c.depth;
      else
        {
          EXPECT_EQ (got, "(no failure)") << c.depth;
          EXPECT_NEAR (depth, c.expect, 1e-15) << c.depth;
        }
    }
  // The smallest fitted pitch sets the limit: rings of pitch 0.2 along a
  // length of 1 beside a straight set of pitch about 1.
  double depth;
  groovesets (10, 1, pitched (makesettings ({0, 90}), 0.2), depth, "f");
  EXPECT_NEAR (depth, 0.1, 1e-15);
  // A tooth of 60 degrees: a V of depth 1 is 2 tan 30 wide.
  groovesets (10, 1, pitched (makesettings ({90}), 0.5, 60), depth, "f");
  EXPECT_NEAR (depth, 0.5 / (2 / std::sqrt (3.0)), 1e-15);
}

TEST (checkteeth, degenerateTeethRefused)
{
  // R 10: teeth that reach the axis, that are too shallow for the sewing's
  // tolerance, or grooves too narrow for it, whether the tooth angle or
  // DEPTH made them; the cases beside each limit pass.
  const std::string axis =
    " would reach the axis of F; choose a wider tooth angle or a smaller DEPTH.";
  const std::string shallow =
    " are too shallow to cut; choose a narrower tooth angle or a larger DEPTH.";
  const std::string narrow =
    " degrees makes grooves too narrow to cut; choose a wider tooth angle or a larger DEPTH.";
  struct
  {
    double pitch, tooth, depth;
    std::string expect;  // empty: accepted
  } cases[] = {
    {1, 1e-9, 0, "f: the teeth, 5.714e+10 deep," + axis},
    {1, 1, 0, "f: the teeth, 57.14 deep," + axis},
    {25, 90, 0, "f: the teeth, 10.47 deep," + axis},
    {30, 170, 0, ""},
    {1, 1e-9, 0.3, "f: a tooth angle of 1e-09" + narrow},
    {1, 1e-3, 0.3, "f: a tooth angle of 0.001" + narrow},
    {1, 0.01, 0.3, ""},
    {1, 179.9999999, 0, "f: the teeth, 4.352e-10 deep," + shallow},
    {1, 90, 1e-6, "f: the teeth, 1e-06 deep," + shallow},
    {1, 179.99, 0, ""},
    {1, 90, 1e-5, ""},
  };
  for (const auto &c : cases)
    {
      const knurlsettings s = pitched (makesettings ({0}, c.depth), c.pitch, c.tooth);
      EXPECT_EQ (failtext ([&] {
                   double depth;
                   const std::vector<grooveset> sets = groovesets (10, 20, s, depth, "f");
                   checkteeth (sets, 10, depth, s, "f");
                 }),
                 c.expect.empty () ? "(no failure)" : c.expect)
        << c.pitch << " " << c.tooth << " " << c.depth;
    }
}

TEST (groovesets, noAnglesNoSets)
{
  double depth = 0;
  EXPECT_TRUE (groovesets (10, 5, makesettings ({}, 2.5), depth, "f").empty ());
  EXPECT_EQ (depth, 2.5);
  EXPECT_TRUE (groovesets (10, 5, makesettings ({}, 0), depth, "f").empty ());
  EXPECT_EQ (depth, 1e300);
}

TEST (checkwork, tooManyFacesRefusedBeforeAnyWork)
{
  // The message names the pitch, or the angle when one groove winds round
  // F at a pitch far below the one asked for.
  const auto pitch = [] (const char *p) {
    return std::string ("f: a pitch of ") + p
           + " makes too many faces to knurl F in about a minute; choose a coarser pitch.";
  };
  const auto angle = [] (const char *a) {
    return std::string ("f: grooves at ") + a
           + " degrees make too many faces to knurl F in about a minute; choose an angle "
             "further from 90 degrees.";
  };
  struct
  {
    std::vector<double> angles;
    double pitch;
    double length;
    std::string text;
  } cases[] = {
    {{0}, 1e-9, 10, pitch ("1e-09")},
    {{0}, 1e-300, 10, pitch ("1e-300")},
    {{90}, 1e-300, 10, pitch ("1e-300")},
    {{0}, 1e-4, 20, pitch ("0.0001")},
    {{0}, 0.002, 20, pitch ("0.002")},
    {{0}, 0.01, 20, pitch ("0.01")},
    {{0}, 0.021, 20, pitch ("0.021")},
    {{90}, 0.04, 20, pitch ("0.04")},
    {{0, 90}, 0.59, 20, pitch ("0.59")},
    {{30, -30}, 0.01, 10, pitch ("0.01")},
    {{90}, 0.001, 20, pitch ("0.001")},
    // One helical groove that winds round ever more steeply: its pitch is
    // tiny and the layout would need a great many long pieces along F.
    {{89.9999999}, 1, 10, angle ("89.9999999")},
    {{-89.9999}, 1, 1000, angle ("-89.9999")},
    {{89.99}, 1, 20, angle ("89.99")},
    {{89.9999}, 1, 20, angle ("89.9999")},
    {{30, 89.99}, 1, 20, angle ("89.99")},
    {{89.99, -89.99}, 1, 20, angle ("89.99")},
  };
  for (const auto &c : cases)
    {
      const knurlsettings s = pitched (makesettings (c.angles), c.pitch);
      EXPECT_EQ (failtext ([&] {
                   // Two statements: an argument list may read depth first.
                   double depth;
                   const std::vector<grooveset> sets = groovesets (10, c.length, s, depth, "f");
                   checkwork (sets, 10, c.length, depth, s, "f");
                 }),
                 c.text)
        << c.pitch;
    }
  // Fine but sane knurls pass: straight grooves, rings and squares just
  // coarser than the bound round a cylinder of radius 10 and length 20 (the
  // straight one is the bench's slowest accepted knurl), a diamond of pitch
  // 0.5 round one of radius 5 and length 6.
  struct
  {
    double R, L, pitch;
    std::vector<double> angles;
  } sane[] = {
    {10, 20, 0.0215, {0}}, {10, 20, 0.041, {90}}, {10, 20, 0.6, {0, 90}}, {5, 6, 0.5, {30, -30}}};
  for (const auto &c : sane)
    {
      const knurlsettings s = pitched (makesettings (c.angles), c.pitch);
      EXPECT_EQ (failtext ([&] {
                   double depth;
                   const std::vector<grooveset> sets = groovesets (c.R, c.L, s, depth, "f");
                   checkwork (sets, c.R, c.L, depth, s, "f");
                 }),
                 "(no failure)")
        << c.pitch;
    }
}

namespace {

// Edges 1 and 2 are the circles at the low end, 3 at the high end, 4 is
// elsewhere; the shape has 9 edges.
int endof (int e)
{
  return e == 1 || e == 2 ? 0 : e == 3 ? 1 : -1;
}

}

TEST (treatends, rowsPickTheirEnds)
{
  struct
  {
    std::vector<endrow> rows;
    std::array<bool, 2> shoulder;
    std::array<knurlend, 2> expect;
    std::string text;
  } cases[] = {
    {{}, {false, false}, {}, ""},
    {{{0, 1, 0.5}}, {false, false}, {{{1, 0.5}, {1, 0.5}}}, ""},
    // Explicit rows go first whatever their order.
    {{{0, 2, 0.3}, {1, 1, 0.5}}, {false, false}, {{{1, 0.5}, {2, 0.3}}}, ""},
    {{{0, 2, 0.3}, {3.7, 1, 0.5}}, {false, false}, {{{2, 0.3}, {1, 0.5}}}, ""},
    // A first column strictly between -1 and 1 but not 0 names nothing.
    {{{0.5, 1, 0.5}, {-0.5, 2, 1}}, {false, false}, {}, ""},
    {{{0, 1, 0.4}}, {true, false}, {{{0, 0}, {1, 0.4}}}, ""},
    {{{0, 2, 0.4}}, {false, true}, {{{2, 0.4}, {0, 0}}}, ""},
    {{{2, 2, 0.2}, {0, 1, 0.4}}, {false, false}, {{{2, 0.2}, {1, 0.4}}}, ""},
    {{{3, 1, 0.2}, {0, 2, 0.4}}, {true, false}, {}, "f: F has no free end left to chamfer."},
    {{{0, 2, 0.3}}, {true, true}, {}, "f: F has no free end left to chamfer."},
    {{{0, 1, 0.3}}, {true, true}, {}, "f: F has no free end left to fillet."},
    {{{0, 1.5, 0.3}}, {true, true}, {}, "f: F has no free end left to chamfer."},
    {{{0, 1, 0.3}, {0, 1, 0.3}}, {false, false}, {}, "f: F has no free end left to fillet."},
    {{{1, 1, 0.3}},
     {true, false},
     {},
     "f: edge 1 is where F meets a shoulder, so it cannot be filleted or chamfered."},
    {{{4, 1, 0.3}}, {false, false}, {}, "f: edge 4 is not at an end of F."},
    {{{1, 1, 0.3}, {2, 2, 0.1}},
     {false, false},
     {},
     "f: an end of F can take one fillet or chamfer only."},
    {{{10, 1, 0.3}}, {false, false}, {}, "f: S has no edge 10."},
    {{{-2, 1, 0.3}}, {false, false}, {}, "f: S has no edge -2."},
    {{{1e300, 1, 0.3}}, {false, false}, {}, "f: S has no edge 1e+300."},
  };
  for (size_t i = 0; i < std::size (cases); i++)
    {
      const auto &c = cases[i];
      std::array<knurlend, 2> got {};
      std::string text = failtext ([&] { got = treatends (c.rows, endof, c.shoulder, 9, "f"); });
      EXPECT_EQ (text, c.text.empty () ? "(no failure)" : c.text) << "case " << i;
      if (c.text.empty ())
        for (int e = 0; e < 2; e++)
          {
            EXPECT_EQ (got[e].kind, c.expect[e].kind) << "case " << i << " end " << e;
            EXPECT_EQ (got[e].size, c.expect[e].size) << "case " << i << " end " << e;
          }
    }
}

TEST (treatends, nanEdgeNumberIsNoEdge)
{
  std::string text = failtext ([&] {
    treatends ({{notanumber, 1, 0.3}}, endof, {false, false}, 9, "f");
  });
  EXPECT_EQ (text.rfind ("f: S has no edge ", 0), 0u) << text;
}

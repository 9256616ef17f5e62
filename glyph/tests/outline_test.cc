// The text core without Octave: the checks that run before Open CASCADE, and
// the guard that every Open CASCADE step, measuring and writing included,
// runs under.
#include <climits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include "failtext.h"
#include "guard.h"
#include "outline.h"

namespace {

volatile int *volatile nowhere = nullptr;

}

TEST (outline, style_outside_the_aspect_table_is_refused)
{
  for (int s : {0, 1, 2, 3})
    EXPECT_EQ (failtext ([&] { glyph::checkstyle ("t", s); }, "no failure"), "no failure") << s;
  // INT_MIN is what Octave makes of NaN.
  for (int s : {-1, 4, INT_MIN, INT_MAX})
    EXPECT_EQ (failtext ([&] { glyph::checkstyle ("t", s); }, "no failure"),
               "t: STYLE must be 0, 1, 2 or 3.")
      << s;
}

TEST (outline, text_must_be_well_formed_utf8_up_to_its_first_nul)
{
  using namespace std::string_literals;
  const std::string good[] = {
    ""s,
    "H"s,
    "\xc3\x89"s,
    "\xe2\x82\xac"s,
    "\xf0\x9f\x98\x80"s,
    "\xf4\x8f\xbf\xbf"s,
    "H\0\xff"s,
    "\xc3\x89\0\xc3"s,
  };
  for (const std::string &t : good)
    EXPECT_EQ (failtext ([&] { glyph::checktext ("t", t); }, "no failure"), "no failure") << t;
  // Lead bytes without their followers (also where a NUL or the end comes
  // first), stray followers, overlong forms, surrogates, past U+10FFFF.
  const std::string bad[] = {
    "\xff"s,
    "H\xc3"s,
    "\xc3\0\x89"s,
    "\xe2\x82"s,
    "\xf0\x9f\x98"s,
    "\x89"s,
    "\xc0\x80"s,
    "\xc1\xbf"s,
    "\xe0\x80\x80"s,
    "\xed\xa0\x80"s,
    "\xf0\x80\x80\x80"s,
    "\xf4\x90\x80\x80"s,
    "\xf5\x80\x80\x80"s,
    "\xfc\x80\x80\x80\x80\x80"s,
    "\xc3H"s,
  };
  for (const std::string &t : bad)
    EXPECT_EQ (failtext ([&] { glyph::checktext ("t", t); }, "no failure"),
               "t: TEXT is not valid UTF-8.")
      << t;
}

TEST (outline, no_shape_is_null_with_a_zero_box)
{
  const glyph::outline none = glyph::finish (TopoDS_Shape ());
  EXPECT_TRUE (none.shape.IsNull ());
  EXPECT_EQ (none.box, (std::array<double, 4> {0, 0, 0, 0}));

  const TopoDS_Shape face = BRepBuilderAPI_MakeFace (gp_Pln (), -1, 2, -3, 4).Face ();
  const glyph::outline o = glyph::finish (face);
  EXPECT_FALSE (o.shape.IsNull ());
  EXPECT_NEAR (o.box[0], -1, 1e-6);
  EXPECT_NEAR (o.box[1], -3, 1e-6);
  EXPECT_NEAR (o.box[2], 2, 1e-6);
  EXPECT_NEAR (o.box[3], 4, 1e-6);
}

// Open CASCADE failures and crashes in any step, the last ones included,
// leave as the text message; nothing else is caught.
TEST (outline, guard_turns_open_cascade_failures_into_the_text_message)
{
  const std::string prefix = "g.text: Open CASCADE could not build the text: ";
  EXPECT_EQ (failtext (
               [] {
                 solid::shielded (
                   "g.text",
                   [] {
                     double v[6];
                     Bnd_Box ().Get (v[0], v[1], v[2], v[3], v[4], v[5]);
                   },
                   glyph::couldnot);
               },
               "no failure"),
             prefix + "Bnd_Box is void");
  const std::string crash = failtext (
    [] {
      solid::shielded (
        "g.text", [] { *nowhere = 1; }, glyph::couldnot);
    },
    "no failure");
  EXPECT_EQ (crash.compare (0, prefix.size (), prefix), 0) << crash;
  EXPECT_NE (crash.find ("SIGSEGV"), std::string::npos) << crash;

  EXPECT_THROW (solid::shielded (
                  "g.text", [] { throw std::logic_error ("x"); }, glyph::couldnot),
                std::logic_error);
}

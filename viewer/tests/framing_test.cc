// Framing of standard input into lines and payloads, without X.
#include <gtest/gtest.h>

#include <string>

#include "framing.h"

using framing::state;

namespace {

// Frames a whole input the way the main loop does and lists what runs:
// "line|payload" per command, "refused:line" per refusal, and what waits.
std::string frames (std::string input)
{
  std::string out;
  std::string_view rest = input;
  for (;;)
    {
      framing::frame f = framing::next (rest);
      if (f.what == state::wait)
        break;
      out += f.what == state::refused ? "refused:" + std::string (f.line)
                                      : std::string (f.line) + "|" + std::string (f.payload);
      out += ";";
      rest.remove_prefix (f.used);
    }
  return out + "wait:" + std::string (rest);
}

}

TEST (framing, cases)
{
  const struct
  {
    std::string input, expected;
  } rows[] = {
    // A payload that has not fully arrived waits, line and all.
    {"shape 10 0\n01234", "wait:shape 10 0\n01234"},
    {"shape 10 0\n0123456789getlook\n", "shape 10 0|0123456789;getlook|;wait:"},
    // Line feeds and the word close inside a payload belong to it.
    {"shape 12 0\nab\nclose\ncd\nclose\n", "shape 12 0|ab\nclose\ncd\n;close|;wait:"},
    // Colour and opacity records and the mesh sizes with both colour bits.
    {"shape 2 1\nxx1234567tail", "shape 2 1|xx1234567;wait:tail"},
    {"opacity 1\n" + std::string (12, 'o') + "x\n",
     "opacity 1|" + std::string (12, 'o') + ";x|;wait:"},
    {"mesh 1 1 3\n" + std::string (24 + 12 + 3 + 3, 'm'),
     "mesh 1 1 3|" + std::string (42, 'm') + ";wait:"},
    {"mesh 1 1 4\n" + std::string (36, 'm'), "mesh 1 1 4|" + std::string (36, 'm') + ";wait:"},
    // Several commands in one write run in order; an empty line is a command.
    {"getlook\n\ngetturn\nclose\ncapture 4 2\n", "getlook|;|;getturn|;close|;capture 4 2|;wait:"},
    // A carriage return stays part of the line.
    {"getlook\r\n", "getlook\r|;wait:"},
    // Only the exact prefix with its blank announces a payload.
    {"shape\nx\n", "shape|;x|;wait:"},
    {" shape 3 0\nabc\n", " shape 3 0|;abc|;wait:"},
    {"shapes 3 0\n", "shapes 3 0|;wait:"},
    // Missing or malformed counts read as 0, and so do all after them.
    {"shape +3 junk 5\nabc", "shape +3 junk 5|abc;wait:"},
    {"shape\t3 0\nabc", "shape\t3 0|;wait:abc"},
    {"mesh x 1 1\n", "mesh x 1 1|;wait:"},
    // Counts that are negative, wrap, or announce too much are refused at
    // once and their payload is never waited for.
    {"shape -1 0\ngetlook\n", "refused:shape -1 0;getlook|;wait:"},
    {"shape 18446744073709551616 0\n", "refused:shape 18446744073709551616 0;wait:"},
    {"shape 1 2635249153387078803\n", "refused:shape 1 2635249153387078803;wait:"},
    {"mesh 768614336404564651 0 0\n", "refused:mesh 768614336404564651 0 0;wait:"},
    {"opacity 400000000\n", "refused:opacity 400000000;wait:"},
    {"shape 4294967296 0\n", "wait:shape 4294967296 0\n"},
    {"shape 4294967297 0\n", "refused:shape 4294967297 0;wait:"},
    // No line feed yet: nothing to do.
    {"getlook", "wait:getlook"},
    {"", "wait:"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (frames (r.input), r.expected) << "input: " << r.input;
}

TEST (framing, endofinputinsidepayload)
{
  // The bytes that came are all there is: the command never runs.
  const framing::frame f = framing::next ("getlook\nshape 100 0\nabc");
  ASSERT_EQ (f.what, state::ready);
  EXPECT_EQ (f.line, "getlook");
  EXPECT_EQ (framing::next (std::string_view ("getlook\nshape 100 0\nabc").substr (f.used)).what,
             state::wait);
}

TEST (framing, refusalreason)
{
  const framing::frame f = framing::next ("mesh 1 -1 0\n");
  ASSERT_EQ (f.what, state::refused);
  EXPECT_EQ (f.why, "the payload counts are out of range");
  EXPECT_EQ (f.used, 12u);
}

TEST (framing, overlonglineisrefusedbeforeitsend)
{
  const std::string atlimit (framing::maxline, 'x');
  EXPECT_EQ (framing::next (atlimit).what, state::wait);
  const framing::frame f = framing::next (atlimit + "x");
  ASSERT_EQ (f.what, state::refused);
  EXPECT_TRUE (f.unfinished);
  EXPECT_EQ (f.used, framing::maxline + 1);
  EXPECT_EQ (f.why, "the command line is too long");
  // A long line that has its line feed is an ordinary (unknown) command.
  EXPECT_EQ (framing::next (atlimit + "x\n").what, state::ready);
}

TEST (framing, oneline)
{
  EXPECT_EQ (framing::oneline ("BinTools: bad\nheader\r\nend\n"), "BinTools: bad header  end ");
  EXPECT_EQ (framing::oneline (""), "");
}

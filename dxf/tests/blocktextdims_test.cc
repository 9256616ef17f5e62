// The pure parts of replaying a file onto a drawing: block choice and build
// order, MTEXT markup, and dimensions from their definition points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "ascii.h"
#include "buildorder.h"
#include "dimensions.h"
#include "entities.h"
#include "mtext.h"
#include "refusals.h"

using namespace dxf;

namespace {

// An INSERT record of the named block, as a file holds it.
std::string insert (const std::string &name)
{
  // Only a layer and the name under code 2: these tests look at names, so no insertion point is
  // given.
  return "0\nINSERT\n8\n0\n2\n" + name + "\n";
}

struct Blk
{
  std::string name;
  std::vector<std::string> inserts;
};

// The reader of a file with these blocks, and these records in ENTITIES.
Reader drawing (const std::vector<Blk> &blocks, const std::string &entities = "")
{
  std::string t = "0\nSECTION\n2\nBLOCKS\n";
  for (const Blk &b : blocks)
    {
      // The inserts stand between BLOCK and ENDBLK, which makes them entities of that block and
      // not of the drawing.
      t += "0\nBLOCK\n2\n" + b.name + "\n";
      for (const std::string &n : b.inserts)
        t += insert (n);
      t += "0\nENDBLK\n";
    }
  t += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  Reader r;
  r.parse ("t.dxf", t, "test");
  return r;
}

// The pending-list loop as a drawing's blocks are ordered: each round takes
// the blocks whose defined inserts are all done.
std::vector<std::size_t> slowly (const Reader &r, const std::vector<std::size_t> &chosen)
{
  // Names are held in upper case, so "d" and "D" count as one block here.
  std::set<std::string> defined, done;
  for (std::size_t i : chosen)
    defined.insert (uppered (r.blocks[i].name));
  std::vector<std::size_t> pending = chosen, order;
  while (! pending.empty ())
    {
      std::vector<std::size_t> ready, waiting;
      for (std::size_t i : pending)
        {
          bool ok = true;
          // A name that no chosen block defines holds nothing back; it could never be done, and
          // waiting for it would look like a cycle.
          for (const std::string &n : insertnames (r.blocks[i].entities))
            if (defined.count (n) && ! done.count (n))
              ok = false;
          (ok ? ready : waiting).push_back (i);
        }
      // Nothing is ready, so what remains is in a cycle or depends on one. It is appended in the
      // given order, which also ends the loop.
      if (ready.empty ())
        {
          order.insert (order.end (), waiting.begin (), waiting.end ());
          break;
        }
      order.insert (order.end (), ready.begin (), ready.end ());
      // Names are marked after the whole round, so a block comes at the earliest one round after
      // the blocks it inserts, even if it stands behind them in the list.
      for (std::size_t i : ready)
        done.insert (uppered (r.blocks[i].name));
      pending = waiting;
    }
  return order;
}

}

TEST (Replay, InsertNames)
{
  // The VERTEX after the third INSERT is its child, and not looked at.
  const Reader r = drawing ({}, insert (" door\t") + "0\nLINE\n0\nINSERT\n" + insert (" door\t")
                                  + "0\nVERTEX\n2\ninner\n" + insert ("Door"));
  // Names come trimmed and in upper case, repeats stay, and an INSERT without a name gives an
  // empty string.
  EXPECT_EQ (insertnames (r.entities), (std::vector<std::string> {"DOOR", "", "DOOR", "DOOR"}));
}

TEST (Replay, ChosenBlocks)
{
  const Reader r = drawing ({{"DOOR", {}},
                             {"*U7", {}},
                             {"$MODEL_SPACE", {}},
                             {"*Model_Space", {}},
                             {"Used", {"*D1"}},
                             {"*U2", {}},
                             {"", {}},
                             {"*D1", {}},
                             {"$paper_space", {}}},
                            insert ("*u2") + insert ("used"));
  // DOOR is chosen though nothing inserts it, while a starred block must be reached: *U2 from
  // ENTITIES, in another case, and *D1 through Used. *U7 is not inserted, and the layout blocks
  // and the nameless one are left out.
  EXPECT_EQ (chosenblocks (r), (std::vector<std::size_t> {0, 4, 5, 7}));
}

TEST (Replay, BuildOrder)
{
  // Hand-made: a chain given backwards, a cycle, a self insert, a name
  // defined twice (done with its first ready block) and an undefined name.
  const Reader r = drawing ({{"a", {"b"}},
                             {"b", {"c", "nowhere"}},
                             {"c", {}},
                             {"x", {"y"}},
                             {"y", {"x"}},
                             {"s", {"s"}},
                             {"d", {"c"}},
                             {"D", {}},
                             {"e", {"d", "x"}}});
  std::vector<std::size_t> all (r.blocks.size ());
  for (std::size_t i = 0; i < all.size (); i++)
    all[i] = i;
  // Round one takes c and D (2, 7), round two b and d (1, 6), since "nowhere" is undefined and c
  // is done, and round three a (0). x and y wait for each other, s for itself and e for x, so 3,
  // 4, 5 and 8 follow in file order.
  EXPECT_EQ (buildorder (r, all), (std::vector<std::size_t> {2, 7, 1, 6, 0, 3, 4, 5, 8}));
  EXPECT_EQ (slowly (r, all), buildorder (r, all));

  // Random graphs with repeated names, cycles and undefined names, against
  // the loop itself.
  std::mt19937 gen (7);
  // The generator has a fixed seed and is used through % alone, not through a library
  // distribution, so every run draws the same graphs.
  for (int t = 0; t < 300; t++)
    {
      const int n = 1 + static_cast<int> (gen () % 12);
      std::vector<Blk> blocks;
      for (int i = 0; i < n; i++)
        {
          std::vector<std::string> ins;
          const int k = static_cast<int> (gen () % 4);
          // Inserts draw from n + 2 letters but blocks from n, so at least two of the letters name
          // no block.
          for (int j = 0; j < k; j++)
            ins.push_back (std::string (1, static_cast<char> ('A' + gen () % (n + 2))));
          blocks.push_back ({std::string (1, static_cast<char> ('a' + gen () % n)), ins});
        }
      const Reader g = drawing (blocks);
      std::vector<std::size_t> chosen;
      // About one block in five is left out of the choice, so an insert may also name a block that
      // the file has but the order does not cover.
      for (int i = 0; i < n; i++)
        if (gen () % 5)
          chosen.push_back (i);
      EXPECT_EQ (buildorder (g, chosen), slowly (g, chosen)) << t;
    }

  // A reverse chain of 100000 blocks, each inserting the next one: built
  // from the last. The loop above would take one round per block.
  const std::size_t n = 100000;
  // The last block inserts B100000, which is undefined, so it alone is ready at first and each
  // block then frees the one before it.
  std::vector<Blk> blocks;
  std::vector<std::size_t> idx (n);
  for (std::size_t i = 0; i < n; i++)
    {
      blocks.push_back ({"b" + std::to_string (i), {"B" + std::to_string (i + 1)}});
      idx[i] = i;
    }
  const Reader chain = drawing (blocks);
  const std::vector<std::size_t> order = buildorder (chain, idx);
  ASSERT_EQ (order.size (), n);
  EXPECT_EQ (order.front (), n - 1);
  EXPECT_EQ (order.back (), 0u);
}

TEST (Replay, MtextPlain)
{
  // Each row gives the markup and the plain text expected from it. Paragraph breaks become blanks
  // and the ends are trimmed, which is why two breaks alone leave nothing. Both # and ^ in a stack
  // become a slash.
  const struct
  {
    // The strings are C++ literals, so two backslashes here are one in the markup. In the row with
    // H1eb the height takes only the 1, since an e without digits is no exponent, and "eb" stays
    // as text.
    std::string in, out;
  } table[] = {
    {"{\\fArial|b0|i0|c0|p34;Hello}\\PWorld", "Hello World"},
    {"\\S1#4;", "1/4"},
    {"\\S1^4;", "1/4"},
    {"\\LUnder\\l", "Under"},
    {"A\\~B", "A B"},
    {"\\{x\\}", "{x}"},
    {"a\\\\b", "a\\b"},
    {"\\H2.5x;Big", "Big"},
    {"AB\\Tx", "AB"},
    {"end\\", "end\\"},
    {"\\P\\P", ""},
    {"\\S3/8", "3/8"},
    {"  x\\Xy \t\r", "x y"},
    {"\\Ko\\kO\\Ov\\o", "oOv"},
    // A column break as a paragraph break.
    {"First column.\\NSecond column.", "First column. Second column."},
    // A code without its ";" ends with its value.
    {"\\H2.5xBig", "Big"},
    {"\\H.5Big", "Big"},
    {"\\W0.8x;\\T1.1text", "text"},
    {"\\Q-15.0slant", "slant"},
    {"\\H1e2x;a\\H1eb", "aeb"},
    {"\\C1red \\c16711680;blue", "red blue"},
    {"\\A1up", "up"},
    {"\\A;mid", "mid"},
    {"{\\fArial|b1|i0|c0|p34Bold} rest", "Bold rest"},
    {"{\\fArial|b1;Bold}", "Bold"},
    {"{\\Ftxt.shx}kept", "kept"},
    {"{\\Ftxt.shx;}kept", "kept"},
    {"{\\fArial|bold;x}", "x"},
    {"\\pxqc;centred", "centred"},
    {"{\\pi1.5,l2\\Pnext}", "next"},
    // A code of unknown letter stays; no code takes the text after it.
    {"\\Zodd;done", "\\Zodd;done"},
    {"x\\M+18140y and more", "x\\M+18140y and more"},
    {"a\\U+ZZZZbcdef", "a\\U+ZZZZbcdef"},
    {"a\\U+00b and more", "a\\U+00b and more"},
    {"a\\pxi-3 text", "axi-3 text"},
    {"{\\fArial text", "Arial text"},
    {"a\\\xC3\xA9", "a\\\xC3\xA9"},
    // An escaped caret in a stack is a caret.
    {"\\S1\\^2^3;", "1^2/3"},
    {"\\S1\\;2#3;x", "1;2/3x"},
  };
  // The markup is printed on failure, as the rows have no names.
  for (const auto &c : table)
    EXPECT_EQ (mtextplain (c.in), c.out) << c.in;
}

TEST (Replay, Carets)
{
  // A caret and a character from @ to _ stand for the control code 64 lower, so ^J is 10, a
  // newline; ^? is 127 and a caret with a blank is a plain caret. Digits, small letters and a
  // caret at the end stay as they are. The zero byte needs the counted constructor, since a
  // literal would end before it.
  const struct
  {
    std::string in, out;
  } table[] = {
    {"a^Jb^Ic", "a\nb\tc"}, {"^[x^?", "\x1Bx\x7F"},   {"^@", std::string (1, '\0')},
    {"x^ 2", "x^2"},        {"x^2 ^a ^", "x^2 ^a ^"},
  };
  for (const auto &c : table)
    EXPECT_EQ (careted (c.in), c.out) << c.in;
}

namespace {

// Each point is written as x under its code and y under the code plus 10. to_string keeps six
// decimals, which loses nothing for the whole numbers used here. Group 50 is written for every
// type, also where it has no meaning.
Rec dimension (int type, std::vector<std::pair<int, std::array<double, 2>>> points,
               double rotation = 0)
{
  Rec r;
  r.type = "DIMENSION";
  r.pairs.push_back ({70, kept (std::to_string (type))});
  r.pairs.push_back ({50, kept (std::to_string (rotation))});
  for (auto &p : points)
    {
      r.pairs.push_back ({p.first, kept (std::to_string (p.second[0]))});
      r.pairs.push_back ({p.first + 10, kept (std::to_string (p.second[1]))});
    }
  return r;
}

// The word with which dimcall refuses the record at scale 1, such as "type" or "invalid".
std::string refused (const Rec &r)
{
  return reason ([&] { dimcall (r, 1); });
}

void expect (const DimCall &c, const std::string &method, std::vector<std::array<double, 2>> pts,
             double r, double angle, const std::string &word)
{
  EXPECT_EQ (c.method, method);
  // Only the points listed in pts are compared; further entries of c.p go unchecked.
  for (std::size_t i = 0; i < pts.size (); i++)
    {
      EXPECT_NEAR (c.p[i][0], pts[i][0], 1e-12) << method << " point " << i;
      EXPECT_NEAR (c.p[i][1], pts[i][1], 1e-12) << method << " point " << i;
    }
  EXPECT_NEAR (c.r, r, 1e-12) << method;
  EXPECT_NEAR (c.angle, angle, 1e-12) << method;
  EXPECT_EQ (c.word, word);
}

}

TEST (Replay, Dimensions)
{
  const double s2 = std::sqrt (2.0);
  // Type 32 is type 0 with a flag of 32 added. The offset 7 is the height of point 10 above point
  // 13.
  expect (dimcall (dimension (32, {{13, {0, 0}}, {14, {10, 0}}, {10, {5, 7}}}), 1), "dim",
          {{0, 0}, {10, 0}}, 7, 0, "horizontal");
  // The offset counts to the left of the measured direction: upwards at 90 degrees, left is -X, so
  // x = -4 gives +4.
  expect (dimcall (dimension (0, {{13, {0, 0}}, {14, {0, 10}}, {10, {-4, 5}}}, 90), 1), "dim",
          {{0, 0}, {0, 10}}, 4, 0, "vertical");
  // Across 30 degrees: p10 = (0, 2) lies 2 cos 30 across.
  expect (dimcall (dimension (0, {{13, {0, 0}}, {14, {5, 3}}, {10, {0, 2}}}, 30), 1), "dim",
          {{0, 0}, {5, 3}}, std::sqrt (3.0), 0, "aligned");
  // Here point 10 lies to the right of the line from 13 to 14, so the offset is negative.
  expect (dimcall (dimension (1, {{13, {0, 0}}, {14, {10, 0}}, {10, {5, -3}}}), 1), "dim",
          {{0, 0}, {10, 0}}, -3, 0, "aligned");
  // The lines through 13, 14 and through 15, 10 meet at the origin. Point 16 gives the radius, the
  // root of 2, and picks the sector between +X and +Y.
  expect (
    dimcall (dimension (2, {{13, {1, 0}}, {14, {2, 0}}, {15, {0, 1}}, {10, {0, 2}}, {16, {1, 1}}}),
             1),
    "angdim", {{0, 0}, {1, 0}, {0, 1}}, s2, 0, "");
  // With point 16 at (-1, 1) the sector runs from +Y to -X, so the first line's direction is
  // reversed and the sides change places.
  expect (
    dimcall (dimension (2, {{13, {1, 0}}, {14, {2, 0}}, {15, {0, 1}}, {10, {0, 2}}, {16, {-1, 1}}}),
             1),
    "angdim", {{0, 0}, {0, 1}, {-1, 0}}, s2, 0, "");
  // The centre is midway between points 15 and 10, half their distance being the radius.
  expect (dimcall (dimension (3, {{15, {-5, 0}}, {10, {5, 0}}}), 1), "diam", {{0, 0}}, 5, 0, "");
  expect (dimcall (dimension (4, {{15, {0, 0}}, {10, {0, 5}}}), 1), "radius", {{0, 0}}, 5, 90, "");
  expect (dimcall (dimension (5, {{15, {0, 0}}, {13, {1, 0}}, {14, {0, 1}}, {10, {1, 1}}}), 1),
          "angdim", {{0, 0}, {1, 0}, {0, 1}}, s2, 0, "");
  // Point 10 lies outside the quarter from 13 to 14, so the sides are swapped and the
  // counterclockwise sweep takes the other 270 degrees.
  expect (dimcall (dimension (5, {{15, {0, 0}}, {13, {1, 0}}, {14, {0, 1}}, {10, {-1, -1}}}), 1),
          "angdim", {{0, 0}, {0, 1}, {1, 0}}, s2, 0, "");
  // 70 is type 6 plus 64, the flag that makes it an x ordinate; the next case adds 128 instead and
  // stays a y ordinate.
  expect (dimcall (dimension (70, {{10, {0, 0}}, {13, {3, 4}}, {14, {3, 9}}}), 1), "ordinate",
          {{0, 0}, {3, 4}, {3, 9}}, 0, 0, "x");
  expect (dimcall (dimension (6 + 128, {{10, {0, 0}}, {13, {3, 4}}, {14, {8, 4}}}), 1), "ordinate",
          {{0, 0}, {3, 4}, {8, 4}}, 0, 0, "y");
  // Scaled: an inch file.
  expect (dimcall (dimension (4, {{15, {1, 0}}, {10, {1, 2}}}), 25.4), "radius", {{25.4, 0}}, 50.8,
          90, "");

  // Neither record has points, so the type is refused before any point is asked for.
  EXPECT_EQ (refused (dimension (7, {})), "type");
  EXPECT_EQ (refused (dimension (64, {})), "type");
  // Points 13 and 14 coincide and give no direction to measure along.
  EXPECT_EQ (refused (dimension (1, {{13, {1, 1}}, {14, {1, 1}}})), "invalid");
  EXPECT_EQ (
    refused (dimension (2, {{13, {0, 0}}, {14, {1, 0}}, {15, {0, 1}}, {10, {1, 1}}, {16, {3, 3}}})),
    "invalid");  // parallel
  // Point 13 lies on the vertex, so that side has no direction.
  EXPECT_EQ (refused (dimension (5, {{15, {0, 0}}, {13, {0, 0}}, {14, {0, 1}}, {10, {1, 1}}})),
             "invalid");
  // The x ordinate accepted above has an upright leader, the y ordinate a level one; here the two
  // are exchanged, and point 10 is absent as well.
  EXPECT_EQ (refused (dimension (70, {{13, {3, 4}}, {14, {9, 4}}})), "invalid");
  EXPECT_EQ (refused (dimension (6, {{13, {3, 4}}, {14, {3, 9}}})), "invalid");
}

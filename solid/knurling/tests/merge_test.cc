// Joining patches into faces: what joins (one straight edge shared by two
// patches on one surface), what never does, and groups whose outline is not
// one simple loop, which stay as they were.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout.h"

using namespace knurling;

namespace {

// A patch on a surface; vertex i carries the sheet h0 = 10 id + i so that
// what a merged outline took from where can be told.
patch make (int id, int surface, const polygon &v, std::vector<char> onblank = {})
{
  patch p;
  for (size_t i = 0; i < v.size (); i++)
    {
      p.u.push_back (v[i].first);
      p.z.push_back (v[i].second);
      p.onblank.push_back (onblank.empty () ? 0 : onblank[i]);
      sheet s;
      s.h0 = 10 * id + i;
      p.sheets.push_back (s);
      p.blankends.push_back (id);
    }
  p.own.h0 = id;
  p.surface = surface;
  p.blankend = id;
  return p;
}

polygon square (double u, double z)
{
  return {{u, z}, {u + 1, z}, {u + 1, z + 1}, {u, z + 1}};
}

// Patches by their own h0 (the id), in list order.
std::vector<int> ids (const std::vector<patch> &ps)
{
  std::vector<int> r;
  for (const patch &p : ps)
    r.push_back (int (p.own.h0));
  return r;
}

void same (const patch &a, const patch &b, const char *what)
{
  EXPECT_EQ (a.u, b.u) << what;
  EXPECT_EQ (a.z, b.z) << what;
  EXPECT_EQ (a.onblank, b.onblank) << what;
  EXPECT_EQ (a.blankends, b.blankends) << what;
  EXPECT_EQ (a.surface, b.surface) << what;
}

}

TEST (merge, twoSquaresBecomeOneOutline)
{
  std::vector<patch> in = {make (1, 4, square (0, 0), {1, 0, 0, 0}), make (2, 4, square (1, 0))};
  std::vector<patch> out = merge (in);
  ASSERT_EQ (out.size (), 1u);
  const patch &m = out[0];
  // From the least key, (0, 0), round the outline; the collinear vertices
  // at (1, 0) and (1, 1) stay.
  EXPECT_EQ (m.u, (std::vector<double> {0, 1, 2, 2, 1, 0}));
  EXPECT_EQ (m.z, (std::vector<double> {0, 0, 0, 1, 1, 1}));
  EXPECT_EQ (m.onblank, (std::vector<char> {1, 0, 0, 0, 0, 0}));
  std::vector<double> from;
  for (const sheet &s : m.sheets)
    from.push_back (s.h0);
  EXPECT_EQ (from, (std::vector<double> {10, 20, 21, 22, 12, 13}));
  EXPECT_EQ (m.blankends, (std::vector<int> {1, 2, 2, 2, 1, 1}));
  EXPECT_EQ (m.own.h0, 1);
  EXPECT_EQ (m.surface, 4);
  EXPECT_EQ (m.blankend, 1);
}

TEST (merge, groupsComeInOrderOfTheirRepresentative)
{
  // A and B join; B's index represents them, so the lone X comes first and
  // the joined patch takes A's own sheet, surface and treatment.
  std::vector<patch> in = {make (1, 0, square (0, 0)), make (7, 1, square (5, 5)),
                           make (2, 0, square (0, 1))};
  std::vector<patch> out = merge (in);
  EXPECT_EQ (ids (out), (std::vector<int> {7, 1}));
  EXPECT_EQ (out[1].u.size (), 6u);
  // A chain joined edge by edge ends in one patch however long it is.
  std::vector<patch> chain;
  for (int i = 0; i < 2000; i++)
    chain.push_back (make (i, 3, square (i, 0)));
  out = merge (chain);
  ASSERT_EQ (out.size (), 1u);
  EXPECT_EQ (out[0].u.size (), 4002u);
}

TEST (merge, whatNeverJoins)
{
  const double twopi = 6.283185307179586;
  struct
  {
    const char *what;
    std::vector<patch> in;
    std::vector<int> out;
  } cases[] = {
    {"other surfaces", {make (1, 0, square (0, 0)), make (2, 1, square (1, 0))}, {1, 2}},
    {"curved shared edge",
     {make (1, 0, square (0, 0), {0, 1, 0, 0}), make (2, 0, square (1, 0), {0, 0, 0, 1})},
     {1, 2}},
    {"corner only", {make (1, 0, square (0, 0)), make (2, 0, square (1, 1))}, {1, 2}},
    {"seam", {make (1, 0, square (0, 0)), make (2, 0, square (twopi - 1, 0))}, {1, 2}},
    // The keys are 1e-9 apart: the edges differ.
    {"off by 2e-9",
     {make (1, 0, square (0, 0)), make (2, 0, {{1 + 2e-9, 0}, {2, 0}, {2, 1}, {1 + 2e-9, 1}})},
     {1, 2}},
    // Edge (1, 0)-(1, 1) of A, B and C: shared thrice joins nothing.
    {"shared thrice",
     {make (1, 0, square (0, 0)), make (2, 0, square (1, 0)),
      make (3, 0, {{1, 0}, {1.5, 0.5}, {1, 1}})},
     {1, 2, 3}},
    // B's straight left side is the reverse of A's curved right side, so
    // it does not count as shared; A's curved side stays on the outline and
    // meets B's bottom at (1, 0): no simple loop.
    {"curved side inside a group",
     {make (1, 0, square (0, 0), {0, 1, 0, 0}), make (2, 0, square (1, 0)),
      make (3, 0, square (0, 1)), make (4, 0, square (1, 1))},
     {1, 2, 3, 4}},
    // One square twice, facing both ways: every side is interior, no
    // outline is left to trace.
    {"nothing left",
     {make (1, 0, square (0, 0)), make (2, 0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}})},
     {1, 2}},
    // B's last edge is shorter than the grid, both its ends on one key:
    // joined, it would read as its own reverse and its vertex would vanish.
    {"edge shorter than the grid",
     {make (1, 0, {{0, -1}, {1, -1}, {1, 6e-10}, {0, 6e-10}}),
      make (2, 0, {{0, 6e-10}, {1, 6e-10}, {0.5, 1}, {0, 1.2e-9}})},
     {1, 2}},
    // A patch along one edge twice (a slit) joins nothing with itself.
    {"slit", {make (1, 0, {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 1}})}, {1}},
  };
  for (const auto &c : cases)
    {
      std::vector<patch> out = merge (c.in);
      EXPECT_EQ (ids (out), c.out) << c.what;
      for (size_t i = 0; i < out.size () && i < c.in.size (); i++)
        same (out[i], c.in[i], c.what);
    }
  // Within 1e-9 after rounding the keys match and the squares join.
  std::vector<patch> near = {make (1, 0, square (0, 0)),
                             make (2, 0, {{1 + 3e-10, 0}, {2, 0}, {2, 1}, {1 - 3e-10, 1}})};
  EXPECT_EQ (merge (near).size (), 1u);
  // Without C, A and B join.
  EXPECT_EQ (merge ({make (1, 0, square (0, 0)), make (2, 0, square (1, 0))}).size (), 1u);
}

TEST (merge, outlinesThatAreNoSimpleLoopStayApart)
{
  // Eight squares round the hole [1, 2] x [1, 2]: two loops.
  std::vector<patch> ring;
  int id = 1;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if (i != 1 || j != 1)
        ring.push_back (make (id++, 0, square (i, j)));
  std::vector<patch> out = merge (ring);
  ASSERT_EQ (out.size (), 8u);
  for (size_t i = 0; i < 8; i++)
    same (out[i], ring[i], "ring");
  EXPECT_EQ (ids (out), (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8}));
  // The hole touches the outside at (1, 2), where two kept sides start.
  std::vector<patch> pinch = {make (1, 0, square (0, 0)), make (2, 0, square (1, 0)),
                              make (3, 0, square (2, 0)), make (4, 0, square (2, 1)),
                              make (5, 0, square (2, 2)), make (6, 0, square (1, 2)),
                              make (7, 0, square (0, 1))};
  out = merge (pinch);
  ASSERT_EQ (out.size (), 7u);
  for (size_t i = 0; i < 7; i++)
    same (out[i], pinch[i], "pinch");
  // Filling the hole makes one outline again.
  ring.push_back (make (9, 0, square (1, 1)));
  EXPECT_EQ (merge (ring).size (), 1u);
}

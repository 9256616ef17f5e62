// Polyline crossings: the cases that pin the rule down, random grid chains
// against every pair tested in exact integer arithmetic (and scaled to the
// ends of the doubles), values that are not finite, collinear segments that
// touch end to end off the grid, exactly shared ends, and answers too large
// to hold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crossings.h"
#include "reporting.h"

using namespace mesh;

namespace {

using pairs = std::vector<std::pair<std::size_t, std::size_t>>;

TEST (crossings, cases)
{
  const struct
  {
    const char *name;
    std::vector<pt> p;
    bool closed;
    pairs want;
  } cases[] = {
    {"square, closed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, {}},
    {"square, open", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, {}},
    {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true, {{0, 2}}},
    {"bow tie, open", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false, {{0, 2}}},
    {"fourth point on the first segment", {{0, 0}, {4, 0}, {4, 2}, {2, 0}}, false, {{0, 2}}},
    // The fourth segment runs back along the first; the second starts on it.
    {"collinear overlap", {{0, 0}, {4, 0}, {7, 5}, {7, 0}, {3, 0}}, false, {{0, 3}, {1, 3}}},
    {"collinear, ends touch", {{0, 0}, {4, 0}, {7, 5}, {7, 0}, {4, 0}}, false, {{0, 3}, {1, 3}}},
    {"collinear with a gap", {{0, 0}, {4, 0}, {7, 5}, {7, 0}, {5, 0}}, false, {}},
    {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true, {}},
    {"nothing", {}, false, {}},
    {"one point", {{1, 1}}, true, {}},
    // Three segments through (2, 2); the closing one crosses two more.
    {"zigzag",
     {{0, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 2}, {6, 2}},
     true,
     {{0, 2}, {0, 4}, {1, 4}, {1, 5}, {2, 4}, {2, 5}}},
    // A segment with an end that is not finite crosses nothing; the rest
    // still do, however far that end lies.
    {"not finite",
     {{0, 0}, {2, 2}, {NAN, 0}, {2, 0}, {0, 2}, {INFINITY, 1}, {-1, 1}, {3, 1}},
     false,
     {{0, 3}, {0, 6}, {3, 6}}},
  };
  for (const auto &c : cases)
    EXPECT_EQ (crossings (c.p, c.closed, "crossings"), c.want) << c.name;
}

using ip = std::pair<std::int64_t, std::int64_t>;

int orient (ip a, ip b, ip c)
{
  const std::int64_t v =
    (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
  return (v > 0) - (v < 0);
}

bool within (ip a, ip b, ip c)
{
  return std::min (a.first, b.first) <= c.first && c.first <= std::max (a.first, b.first)
         && std::min (a.second, b.second) <= c.second && c.second <= std::max (a.second, b.second);
}

bool meet (ip a, ip b, ip c, ip d)
{
  const int o1 = orient (a, b, c), o2 = orient (a, b, d), o3 = orient (c, d, a),
            o4 = orient (c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0)
    return true;
  return (o1 == 0 && within (a, b, c)) || (o2 == 0 && within (a, b, d))
         || (o3 == 0 && within (c, d, a)) || (o4 == 0 && within (c, d, b));
}

// Random chains on a small grid, so that touching, collinear and repeated
// crossings are common; consecutive points differ. In every other round
// some points are NaN or infinite: their segments cross nothing, and the
// others must still be swept in order.
TEST (crossings, againstallpairs)
{
  std::mt19937 rng (7);
  for (int round = 0; round < 400; round++)
    {
      const int n = 3 + int (rng () % 30);
      const bool closed = rng () % 2;
      // Every fourth chain climbs a diagonal with now and then a jump back,
      // so most cells of its grid stay empty.
      const bool diagonal = round % 4 >= 2;
      std::vector<ip> q;
      while (int (q.size ()) < n)
        {
          const std::int64_t k = rng () % 5 ? std::int64_t (q.size ()) : std::int64_t (rng () % 30);
          const ip p = diagonal
                         ? ip {3 * k + std::int64_t (rng () % 4), 3 * k + std::int64_t (rng () % 4)}
                         : ip {std::int64_t (rng () % 7), std::int64_t (rng () % 7)};
          if ((q.empty () || p != q.back ())
              && ! (closed && int (q.size ()) == n - 1 && p == q.front ()))
            q.push_back (p);
        }
      std::vector<pt> p;
      std::vector<bool> bad;
      for (const ip &a : q)
        {
          bad.push_back (round % 2 && rng () % 6 == 0);
          p.push_back ({double (a.first) * 0.5 - 1, double (a.second) * 0.5 + 3});
          if (bad.back ())
            (rng () % 2 ? p.back ().x : p.back ().y) = rng () % 2 ? NAN : -INFINITY;
        }
      const std::size_t segs = closed ? q.size () : q.size () - 1;
      pairs want;
      for (std::size_t i = 0; i < segs; i++)
        for (std::size_t j = i + 2; j < segs; j++)
          if (! (closed && i == 0 && j == segs - 1) && ! bad[i] && ! bad[(i + 1) % q.size ()]
              && ! bad[j] && ! bad[(j + 1) % q.size ()]
              && meet (q[i], q[(i + 1) % q.size ()], q[j], q[(j + 1) % q.size ()]))
            want.push_back ({i, j});
      ASSERT_EQ (crossings (p, closed, "crossings"), want) << "round " << round;
      // Scaled by a power of two the chain is the same chain: no pair made
      // up where the products would overflow, none lost where they would
      // underflow, subnormal coordinates included.
      for (const double f : {0x1p600, 0x1p1000, 0x1p-600, 0x1p-1060})
        {
          std::vector<pt> scaled (p);
          for (pt &a : scaled)
            a = {a.x * f, a.y * f};
          ASSERT_EQ (crossings (scaled, closed, "crossings"), want)
            << "round " << round << " x " << f;
        }
    }
}

// A walk of 12,000 short steps on an 80 x 80 grid crosses itself about
// 160,000 times: more pairs than one block of the answer holds, fewer than
// are kept while counting, so they are placed from the blocks.
TEST (crossings, manypairsfromblocks)
{
  std::mt19937 rng (9);
  std::vector<ip> q {{0, 0}};
  while (q.size () < 12001)
    {
      const ip a {std::abs (q.back ().first + std::int64_t (rng () % 5) - 2) % 80,
                  std::abs (q.back ().second + std::int64_t (rng () % 5) - 2) % 80};
      if (a != q.back ())
        q.push_back (a);
    }
  std::vector<pt> p;
  for (const ip &a : q)
    p.push_back ({double (a.first), double (a.second)});
  pairs want;
  for (std::size_t i = 0; i + 1 < q.size (); i++)
    for (std::size_t j = i + 2; j + 1 < q.size (); j++)
      if (meet (q[i], q[i + 1], q[j], q[j + 1]))
        want.push_back ({i, j});
  ASSERT_GT (want.size (), 1u << 17);
  ASSERT_LE (want.size (), 16 * (q.size () - 1));
  EXPECT_TRUE (crossings (p, false, "crossings") == want);
}

// Two collinear segments that are not neighbours and share one end, at
// coordinates off any grid: A-B, then a detour to C beyond B (or before A)
// on the line, and back along it to the shared end. The detour's own
// segments touch the first one at that end too.
TEST (crossings, collinearendstouch)
{
  std::mt19937 rng (3);
  std::uniform_real_distribution<double> u (-10, 10), far (0.01, 3);
  for (int round = 0; round < 2000; round++)
    {
      const pt a {u (rng), u (rng)}, b {u (rng), u (rng)};
      const bool atb = round % 2;
      const pt end = atb ? b : a, beyond = end + far (rng) * (atb ? b - a : a - b);
      const pt off = end + pt {u (rng), u (rng)};
      const std::vector<pt> p {a, b, off, beyond, end};
      const pairs got = crossings (p, false, "crossings");
      const std::pair<std::size_t, std::size_t> want {0, 3};
      ASSERT_TRUE (std::find (got.begin (), got.end (), want) != got.end ())
        << "round " << round << ": " << a.x << " " << a.y << " " << b.x << " " << b.y << " "
        << beyond.x << " " << beyond.y;
    }
}

// Segment 4 of [A; B; C; D; B] ends where segments 1 and 2 meet: it
// touches both, whichever way the products round at B.
TEST (crossings, sharedend)
{
  std::mt19937 rng (5);
  std::uniform_real_distribution<double> u (-10, 10);
  const pairs want {{0, 3}, {1, 3}};
  for (int round = 0; round < 20000; round++)
    {
      const pt a {u (rng), u (rng)}, b {u (rng), u (rng)}, c {u (rng), u (rng)},
        d {u (rng), u (rng)};
      pairs got = crossings ({a, b, c, d, b}, false, "crossings");
      // Segment 3 (C-D) may cross segment 1 as well.
      got.erase (
        std::remove (got.begin (), got.end (), std::make_pair (std::size_t (0), std::size_t (2))),
        got.end ());
      ASSERT_EQ (got, want) << "round " << round;
    }
}

// A chain back and forth along one line pairs every segment with every one
// but its neighbours: n (n - 1) / 2 - (n - 1) pairs of n segments. An answer
// larger than the memory is refused with its size, one that just fits is
// given whole, and one of over a million pairs comes whole and in order.
TEST (crossings, toomany)
{
  {
    std::vector<pt> p;
    const std::size_t segs = 1500;
    for (std::size_t i = 0; i <= segs; i++)
      p.push_back ({i % 2 ? 1 + 1e-3 * double (i) : -1e-3 * double (i), 0});
    pairs want;
    for (std::size_t i = 0; i < segs; i++)
      for (std::size_t j = i + 2; j < segs; j++)
        want.push_back ({i, j});
    const pairs got = crossings (p, false, "crossings");
    EXPECT_EQ (got.size (), want.size ());
    EXPECT_TRUE (got == want);
  }
  std::vector<pt> p;
  const std::size_t segs = 300;
  for (std::size_t i = 0; i <= segs; i++)
    p.push_back ({i % 2 ? 1 + 1e-3 * double (i) : -1e-3 * double (i), 0});
  const std::uint64_t count = segs * (segs - 1) / 2 - (segs - 1), each = 32;
  EXPECT_EQ (crossings (p, false, "crossings", count * each).size (), count);
  try
    {
      crossings (p, false, "crossings", count * each - 1);
      ADD_FAILURE () << "no failure";
    }
  catch (const failure &f)
    {
      EXPECT_STREQ (
        f.what (),
        "crossings: P has over 44550 pairs of crossing segments, more than fit in memory.");
    }
}

// 4 x 10^5 segments back and forth pair 8 x 10^10 times: the refusal comes
// as soon as the count passes the memory, not after counting them all (that
// would take hours), and a poll that throws stops the search.
TEST (crossings, refusedearly)
{
  std::vector<pt> p;
  for (std::size_t i = 0; i <= 400000; i++)
    p.push_back ({i % 2 ? 1 + 1e-6 * double (i) : -1e-6 * double (i), 0});
  EXPECT_THROW (crossings (p, false, "crossings", std::uint64_t (32) << 20), failure);
  int polled = 0;
  EXPECT_THROW (crossings (p, false, "crossings", std::uint64_t (32) << 30,
                           [&] () {
                             if (++polled == 2)
                               throw 3;
                           }),
                int);
  EXPECT_EQ (polled, 2);
}

#ifndef __SANITIZE_ADDRESS__
// What the process may still take decides, not the machine's memory: under
// an address-space limit 300 MB above what the process holds, 5000
// segments back and forth (12.5 million pairs, 400 MB for two copies) are
// refused in words rather than by a failed allocation. In a child, so the
// limit ends with it.
TEST (crossings, addresslimit)
{
  const pid_t pid = fork ();
  ASSERT_GE (pid, 0);
  if (pid == 0)
    {
      std::vector<pt> p;
      for (std::size_t i = 0; i <= 5000; i++)
        p.push_back ({i % 2 ? 1 + 1e-3 * double (i) : -1e-3 * double (i), 0});
      std::uint64_t pages = 0;
      std::ifstream ("/proc/self/statm") >> pages;
      const rlim_t cap = rlim_t (pages * std::uint64_t (sysconf (_SC_PAGESIZE))) + (300u << 20);
      const struct rlimit rl
      {
        cap, cap
      };
      if (setrlimit (RLIMIT_AS, &rl) != 0)
        _exit (2);
      try
        {
          crossings (p, false, "crossings");
        }
      catch (const failure &f)
        {
          _exit (std::string (f.what ()).find ("more than fit in memory") != std::string::npos ? 0
                                                                                               : 3);
        }
      catch (...)
        {
          _exit (4);
        }
      _exit (5);
    }
  int status = 0;
  waitpid (pid, &status, 0);
  EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
}
#endif

}

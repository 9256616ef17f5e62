// STL: how the form is chosen, the ASCII grammar, hostile counts and sizes,
// the exact bytes written, and files that are not regular files.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "reporting.h"
#include "filetexts.h"
#include "files.h"
#include "stl.h"

using namespace mesh;

namespace {

void put32 (std::string &s, std::size_t at, std::uint32_t u)
{
  for (int i = 0; i < 4; i++)
    s[at + i] = char (u >> (8 * i));
}

void putf (std::string &s, std::size_t at, float f)
{
  std::uint32_t u;
  std::memcpy (&u, &f, 4);
  put32 (s, at, u);
}

// A binary STL whose triangle i has corners (i, 0, 0), (i, 1, 0), (i, 0, 1).
std::string binstl (std::uint32_t n, const std::string &head = "", std::size_t extra = 0)
{
  std::string s (84 + 50 * std::size_t (n) + extra, '\0');
  s.replace (0, head.size (), head);
  put32 (s, 80, n);
  for (std::uint32_t i = 0; i < n; i++)
    {
      const float c[9] = {float (i), 0, 0, float (i), 1, 0, float (i), 0, 1};
      for (int k = 0; k < 9; k++)
        putf (s, 96 + 50 * i + 4 * k, c[k]);
    }
  return s;
}

const char *facet = "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n"
                    "  vertex 0 1 0\n endloop\nendfacet\n";

std::string readerror (const std::string &bytes)
{
  try
    {
      parsestl (bytes, "c");
    }
  catch (const failure &f)
    {
      return f.what ();
    }
  return "";
}

std::vector<double> corners (const std::string &bytes)
{
  const meshread m = parsestl (bytes, "c");
  return {m.corners.begin (), m.corners.end ()};
}

const std::string bad = "c: FILE is not a readable STL file.";

}

TEST (stl, formdetection)
{
  // Exactly 84 + 50 n bytes: binary, whatever the header says.
  EXPECT_TRUE (corners (binstl (0)).empty ());
  EXPECT_EQ (corners (binstl (1, "solid thing")),
             (std::vector<double> {0, 0, 0, 0, 1, 0, 0, 0, 1}));
  // Extra bytes and a solid header without endsolid: still binary.
  EXPECT_EQ (corners (binstl (2, "solid thing", 10)).size (), 18u);
  // Extra bytes and solid ... EndSolid: a text without vertex words.
  std::string t = binstl (2, "solid thing", 10);
  t.replace (84 + 100, 8, "EndSolid");
  EXPECT_TRUE (corners (t).empty ());
  // A text whose length happens to be 84 + 50 n for the n in its bytes 80
  // to 83 (here inside the solid's name) is binary: 9 n corners.
  std::string text =
    "solid " + std::string (74, 'a') + std::string ("\x02\0\0\0\n", 5) + facet + "endsolid\n";
  ASSERT_LE (text.size (), 234u);
  text.resize (234, ' ');
  text[80] = 3;
  EXPECT_EQ (corners (text).size (), 27u);
}

TEST (stl, ascii)
{
  const std::string mixed = std::string ("  \n SOLID cube\n")
                            + "facet normal 0 0 1 outer loop\n"
                              "Vertex 1e0 -2 +3\n VERTEX .5 0x1p1 1e-320\n vErTeX 0 0 0\n"
                              "endloop endfacet\nEndSolid cube\n";
  const std::vector<double> c = corners (mixed);
  ASSERT_EQ (c.size (), 9u);
  EXPECT_EQ (c[2], 3.0);  // strtod takes a leading +
  EXPECT_EQ (c[4], 2.0);  // and hexadecimal
  EXPECT_GT (c[5], 0.0);  // and a subnormal
  EXPECT_LT (c[5], 1e-310);

  struct
  {
    const char *why;
    std::string text;
  } rows[] = {
    {"empty", ""},
    {"blank", " \n\t "},
    {"no solid", std::string ("facet ") + facet},
    {"four vertices", std::string ("solid\n") + facet + "vertex 1 2 3\nendsolid\n"},
    {"infinity", "solid\nvertex 1 2 inf\nvertex 1 2 3\nvertex 1 2 3\n"},
    {"overflow", "solid\nvertex 1 2 1e999\nvertex 1 2 3\nvertex 1 2 3\n"},
    {"nan", "solid\nvertex 1 2 nan\nvertex 1 2 3\nvertex 1 2 3\n"},
    {"two numbers", "solid\nvertex 1 2\n"},
    {"vertex in the name", "solid my vertex part\nendsolid\n"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (readerror (r.text), bad) << r.why;
  // The text ends where its bytes end, not at a zero byte: the last number
  // is not read on into the memory after it, in either number path.
  for (const char *last : {"5", "+5", "0x5"})
    {
      const std::string held =
        std::string ("solid\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 ") + last + "7e3";
      const meshread m = parsestl (std::string_view (held).substr (0, held.size () - 3), "c");
      ASSERT_EQ (m.corners.size (), 9u) << last;
      EXPECT_EQ (m.corners[8], 5) << last;
    }
  // No vertex words at all: an empty soup; "vertexes" is not "vertex".
  EXPECT_TRUE (corners ("solid empty\nendsolid empty\n").empty ());
  EXPECT_TRUE (corners ("solid vertexes\nendsolid\n").empty ());
}

TEST (stl, hostilecounts)
{
  // 134 bytes declaring 2^31 + 1 triangles: in 32 bits 84 + 50 n wraps to
  // 134, the file's length; in 64 bits the file is far too short, so it is
  // taken as a text, which it is not.
  std::string s = binstl (1);
  put32 (s, 80, 2147483649u);
  EXPECT_EQ (readerror (s), bad);
  // The largest count with a short file: nothing is allocated for it.
  put32 (s, 80, 0xffffffffu);
  EXPECT_EQ (readerror (s), bad);
}

TEST (stl, writtenbytes)
{
  // Two triangles: a right triangle with the normal (0, 0, 1) and a
  // collinear one with the zero normal; V is column-major.
  const double v[] = {0, 2, 0, 4, 0, 0, 3, 0, 0.1, 0.1, 0.1, 0.1};
  const double f[] = {1, 1, 2.9, 2, 3, 4};
  const std::string s = writestl ({v, 4, 3}, {f, 2, 3}, "c");
  ASSERT_EQ (s.size (), 84u + 100);
  std::string header (80, '\0');
  header.replace (0, 54, "Generated by the tavorine package: polymesh.Mesh.write");
  EXPECT_EQ (s.substr (0, 80), header);
  EXPECT_EQ (s.substr (80, 4), std::string ("\x02\0\0\0", 4));
  auto at = [&] (std::size_t o) {
    float x;
    std::memcpy (&x, &s[o], 4);
    return x;
  };
  const float first[12] = {0, 0, 1, 0, 0, 0.1f, 2, 0, 0.1f, 0, 3, 0.1f};
  const float second[12] = {0, 0, 0, 0, 0, 0.1f, 2, 0, 0.1f, 4, 0, 0.1f};
  for (int k = 0; k < 12; k++)
    {
      EXPECT_EQ (at (84 + 4 * k), first[k]) << k;
      EXPECT_EQ (at (134 + 4 * k), second[k]) << k;
    }
  EXPECT_EQ (s.substr (132, 2), std::string (2, '\0'));
  EXPECT_EQ (s.substr (182, 2), std::string (2, '\0'));
  // The normal is unit length before rounding to float.
  const double w[] = {0, 1, 0, 0, 0, 1, 0, 0, 1};
  const double g[] = {1, 2, 3};
  const std::string t = writestl ({w, 3, 3}, {g, 1, 3}, "c");
  float n[3];
  std::memcpy (n, &t[84], 12);
  EXPECT_EQ (n[0], 0.f);
  EXPECT_EQ (n[1], float (-1 / std::sqrt (2.0)));
  EXPECT_EQ (n[2], float (1 / std::sqrt (2.0)));
}

TEST (stl, writerefusesbadindices)
{
  const double v[] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (const double wrong : {0.0, 4.0, -1.0, 0.5, double (NAN)})
    {
      const double f[] = {1, 2, wrong};
      try
        {
          writestl ({v, 3, 3}, {f, 1, 3}, "c");
          ADD_FAILURE () << wrong;
        }
      catch (const failure &e)
        {
          EXPECT_STREQ (e.what (), "c: F refers to a vertex that V does not have.");
        }
    }
}

TEST (stl, notregularfiles)
{
  // A directory once read as a length of 2^63 - 1 and a FIFO blocked forever:
  // neither is read.
  char dir[] = "/tmp/meshstlXXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  const std::string fifo = std::string (dir) + "/fifo";
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  for (const std::string &path : {std::string (dir), fifo, std::string (dir) + "/missing"})
    {
      try
        {
          readstl (path, "c");
          ADD_FAILURE () << path;
        }
      catch (const failure &f)
        {
          EXPECT_EQ (f.what (), bad) << path;
        }
    }
  try
    {
      putwhole (std::string (dir) + "/no/such/dir.stl", "x", "c");
      ADD_FAILURE ();
    }
  catch (const failure &f)
    {
      EXPECT_EQ (f.what (),
                 "c: cannot open '" + std::string (dir) + "/no/such/dir.stl' for writing.");
    }
  // Nor is anything but a regular file written: a FIFO would block (and a
  // failed write to a device would remove the device node).
  for (const std::string &path : {fifo, std::string (dir)})
    {
      try
        {
          putwhole (path, "x", "c");
          ADD_FAILURE () << path;
        }
      catch (const failure &f)
        {
          EXPECT_EQ (f.what (), "c: cannot open '" + path + "' for writing.");
        }
    }
  unlink (fifo.c_str ());
  rmdir (dir);
}

// Welding straight from a binary file's float32 records gives exactly what
// welding the soup of doubles gives: the same vertices bit for bit, the same
// triangles. Corners come from a small pool with signed zeros, NaNs of two
// payloads, infinities, denormals and neighbouring floats, so that exact and
// grid welds both merge, split and drop degenerate triangles.
TEST (stl, weldedfromrecordsasfromsoup)
{
  std::uint32_t nan2u = 0x7fc00123u;
  float nan2;
  std::memcpy (&nan2, &nan2u, 4);
  const float pool[] = {0.0f,     -0.0f,     1.0f,   std::nextafter (1.0f, 2.0f),
                        1.0004f,  -3.5f,     NAN,    nan2,
                        INFINITY, -INFINITY, 1e-40f, 2.0f,
                        0.25f};
  const std::size_t np = sizeof pool / sizeof pool[0];
  const std::uint32_t n = 3000;
  std::uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  std::string bin = binstl (n, "solid but binary");
  for (std::uint32_t i = 0; i < n; i++)
    {
      for (int k = 0; k < 12; k++)
        putf (bin, 84 + 50 * i + 4 * k, pool[next () % np]);
      bin[84 + 50 * i + 48] = char (next ());
      bin[84 + 50 * i + 49] = char (next ());
    }
  std::string ascii = "solid t\n";
  for (int i = 0; i < 40; i++)
    {
      ascii += "facet normal 0 0 1\nouter loop\n";
      for (int c = 0; c < 3; c++)
        ascii += "vertex " + std::to_string (next () % 3) + " " + std::to_string (next () % 2)
                 + ".0004 -0\n";
      ascii += "endloop\nendfacet\n";
    }
  ascii += "endsolid t\n";
  const std::string files[] = {bin, bin + "tail bytes", ascii, binstl (0)};
  const double tols[] = {0, 1e-3, 0.5, 3, -1, NAN};
  for (const std::string &f : files)
    for (const double tol : tols)
      {
        SCOPED_TRACE ("file of " + std::to_string (f.size ()) + " bytes, tol "
                      + std::to_string (tol));
        const welded want = weld (parsestl (f, "c"), tol);
        const welded got = weldstl (std::string (f), tol, "c");
        ASSERT_EQ (got.vertices.size (), want.vertices.size ());
        EXPECT_EQ (0, std::memcmp (got.vertices.data (), want.vertices.data (),
                                   want.vertices.size () * sizeof (double)));
        EXPECT_TRUE (got.triangles == want.triangles);
        EXPECT_TRUE (got.vertexcolours.empty () && got.trianglecolours.empty ());
      }
  // The pool really does merge and drop: fewer vertices than corners, fewer
  // triangles kept than read.
  const welded w = weldstl (std::string (bin), 0, "c");
  EXPECT_LT (w.vertices.size (), 9 * std::size_t (n));
  EXPECT_LT (w.triangles.size (), 3 * std::size_t (n));
  EXPECT_GT (w.triangles.size (), 0u);
}

// A file weldstl cannot read fails as parsestl does.
TEST (stl, weldedfromunreadable)
{
  for (const std::string &text : {std::string ("solid x\nvertex 1 2\n"), std::string ("abc")})
    {
      std::string said;
      try
        {
          weldstl (std::string (text), 0, "c");
        }
      catch (const failure &f)
        {
          said = f.what ();
        }
      EXPECT_EQ (said, readerror (text));
      EXPECT_FALSE (said.empty ());
    }
}

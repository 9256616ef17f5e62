// PLY: the three forms, roles and colour scaling, foreign and edge
// elements, every refusal of header and body, hostile counts and indices,
// and the exact texts and bytes written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ply.h"
#include "readertests.h"

using namespace mesh;

namespace {

// Runs parseply over the bytes of a whole PLY file and gathers what comes out in one result, so
// each test below can compare plain fields. The three forms take the same path, because the header
// inside the bytes says which one it is. A refusal shows up as text in error, and an accepted file
// leaves error empty. The "c" passed here is the prefix of every message the tests expect.
result read (const std::string &bytes)
{
  return soupof ([&] (result &r) { return parseply (bytes, "c", into (r)); });
}

// Values of one type in file order; big swaps each value's bytes.
template <class T>
std::string raw (std::initializer_list<T> values, bool big = false)
{
  // The values are copied in the byte order of the machine, so without big the output matches
  // binary_little_endian only on a little-endian host. There raw<std::int32_t> ({1}) gives 01 00
  // 00 00, and with big 00 00 00 01.
  std::string out;
  for (const T v : values)
    {
      char b[sizeof (T)];
      std::memcpy (b, &v, sizeof b);
      if (big)
        std::reverse (b, b + sizeof b);
      // The length is given because most numbers contain zero bytes, at which an append of a C
      // string would stop.
      out.append (b, sizeof b);
    }
  return out;
}

// The messages are compared whole, so a change of wording in the reader has to be repeated here.
// Which of the three appears matters too: unreadable input, a colour out of range and a missing
// vertex are told apart.
const std::string bad = "c: FILE is not a readable PLY file.";
const std::string colour = "c: a colour in FILE is outside 0 to 1.";
const std::string novertex = "c: a face of FILE refers to a vertex the file does not have.";

// The header passed in holds only element and property lines, each with its own line feed. The
// format line and end_header are added here, so a test that needs either of them wrong has to
// spell out its bytes.
std::string ascii (const std::string &header, const std::string &body)
{
  return "ply\nformat ascii 1.0\n" + header + "end_header\n" + body;
}

const std::string xyz = "property float x\nproperty float y\nproperty float z\n";
// Declares exactly one face, so a body used with it needs one face row after everything declared
// earlier. Values after that row would be ignored.
const std::string tris = "element face 1\nproperty list uchar int vertex_indices\n";
const std::string square = "element vertex 4\n" + xyz;
// The corners run counterclockwise around the unit square. Expected index lists in the tests below
// rely on this order.
const std::string squarebody = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

}

// Builds one mesh in all three encodings, checks the ASCII result against literal values and then
// holds both binary results against the ASCII one.
TEST (ply, forms)
{
  // A square (two triangles by the first ear at 0) and a triangle, with
  // uchar vertex colours and face colours.
  const std::string header =
    "comment made by hand\nobj_info nothing\n\nelement vertex 4\n" + xyz
    + "property uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element face 2\nproperty list uchar int vertex_indices\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n";
  // This header already ends in end_header, because the binary texts share it. That is why the
  // ascii helper, which would add a second one, is not used.
  const std::string text = "ply\nformat ascii 1.0\n" + header
                           + "0 0 0 255 0 0\n1 0 0 0 255 0\n1 1 0 0 0 255\n0 1 0 0 0 0\n"
                             "4 0 1 2 3 255 255 255\n3 3 2 1 0 0 0\n";
  std::string little = "ply\nformat binary_little_endian 1.0\n" + header;
  std::string big = "ply\nformat binary_big_endian 1.0\n" + header;
  // These are floats because the header declares property float: a vertex record is 3 * 4 + 3 = 15
  // bytes, and doubles here would shift everything after the first value.
  const float vx[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const unsigned char vc[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  for (int be = 0; be < 2; be++)
    {
      std::string &s = be ? big : little;
      for (int i = 0; i < 4; i++)
        {
          s += raw<float> ({vx[i][0], vx[i][1], vx[i][2]}, be);
          // Colours are single bytes, so they are the same in both byte orders and need no swap.
          s.append (reinterpret_cast<const char *> (vc[i]), 3);
        }
      // A face record is a one-byte count, the indices as four-byte ints and three colour bytes.
      // Only the indices depend on the byte order.
      s += '\4' + raw<std::int32_t> ({0, 1, 2, 3}, be) + "\xff\xff\xff";
      // Black is built by length and fill character, since a literal of zero bytes would be taken
      // as an empty string and leave the record three bytes short.
      s += '\3' + raw<std::int32_t> ({3, 2, 1}, be) + std::string (3, '\0');
    }
  const result a = read (text), l = read (little), b = read (big);
  EXPECT_EQ (a.error, "");
  // One vertex index per triangle corner. The quad 0 1 2 3 becomes 3 0 1 and 1 2 3, and the
  // triangle 3 2 1 follows with its order kept.
  EXPECT_EQ (a.source, (iv {3, 0, 1, 1, 2, 3, 3, 2, 1}));
  // Three coordinates for each entry of source: it starts with vertex 3 at (0, 1, 0), then vertex
  // 0 at (0, 0, 0), and ends with vertex 1 at (1, 0, 0).
  EXPECT_EQ (a.corners, (dv {0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1,
                             0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
  // Vertex colours are spread to the corners in the order of source, so vertex 3, which is black,
  // comes first and vertex 0, red, second.
  EXPECT_EQ (a.cornercolours, (dv {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,
                                   1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
  // A face colour belongs to each triangle cut from the face: white appears twice for the quad,
  // black once for the triangle.
  EXPECT_EQ (a.trianglecolours, (dv {1, 1, 1, 1, 1, 1, 0, 0, 0}));
  for (const result *r : {&l, &b})
    {
      EXPECT_EQ (r->error, "");
      EXPECT_EQ (r->source, a.source);
      EXPECT_EQ (r->corners, a.corners);
      EXPECT_EQ (r->cornercolours, a.cornercolours);
      EXPECT_EQ (r->trianglecolours, a.trianglecolours);
    }
  // Bytes after the last element are ignored; one byte short is not.
  EXPECT_EQ (read (little + "trailing").source, a.source);
  // The byte removed is the last one of the second face's colour, so even a property that follows
  // all the geometry must be complete.
  EXPECT_EQ (read (little.substr (0, little.size () - 1)).error, bad);
  // Values anywhere on the lines: two vertices on one line, a face split.
  EXPECT_EQ (read ("ply\nformat ascii 1.0\n" + header
                   + "0 0 0 255 0 0 1 0 0 0 255 0\n1 1 0 0 0 255\n0 1 0 0 0 0 4 0 1\n2 3 255 255 "
                     "255 3 3 2 1 0 0 0")
               .corners,
             a.corners);
}

TEST (ply, typenames)
{
  struct
  {
    const char *name;
    int size;
    char kind;
  } rows[] = {
    {"char", 1, 'i'},  {"int8", 1, 'i'},    {"uchar", 1, 'u'},  {"uint8", 1, 'u'},
    {"short", 2, 'i'}, {"int16", 2, 'i'},   {"ushort", 2, 'u'}, {"uint16", 2, 'u'},
    {"int", 4, 'i'},   {"int32", 4, 'i'},   {"uint", 4, 'u'},   {"uint32", 4, 'u'},
    {"float", 4, 'f'}, {"float32", 4, 'f'}, {"double", 8, 'f'}, {"float64", 8, 'f'},
  };
  for (const auto &r : rows)
    {
      // Starts from values no known type has, so a match must fill in both fields, and a name that
      // is not known can be seen to leave the size alone.
      plytype t {0, '?'};
      EXPECT_TRUE (plytypeof (r.name, t)) << r.name;
      EXPECT_EQ (t.size, r.size) << r.name;
      EXPECT_EQ (t.kind, r.kind) << r.name;
    }
  // Names are matched exactly and with their case: 64-bit integers, half floats and "Float" are
  // unknown, and list is no value type.
  for (const char *name : {"int64", "uint64", "long", "Float", "float16", "", "list"})
    {
      plytype t {0, '?'};
      EXPECT_FALSE (plytypeof (name, t)) << name;
      EXPECT_EQ (t.size, 0) << name;
    }
}

TEST (ply, colourscaling)
{
  struct
  {
    const char *type;
    const char *values;
    // Integer colours are divided by the largest value of their type, signed ones too: char 127
    // gives 1 and char 1 gives 1/127. Floating-point colours are taken as they are.
    dv expect;
  } rows[] = {
    {"uchar", "255 128 0", {1, 128.0 / 255, 0}}, {"uint8", "255 128 0", {1, 128.0 / 255, 0}},
    {"char", "127 0 1", {1, 0, 1.0 / 127}},      {"ushort", "65535 0 0", {1, 0, 0}},
    {"short", "32767 0 0", {1, 0, 0}},           {"uint", "4294967295 0 0", {1, 0, 0}},
    {"int32", "2147483647 0 0", {1, 0, 0}},      {"float", "0.25 1 0", {0.25, 1, 0}},
    {"double", "0.5 0 1", {0.5, 0, 1}},
  };
  for (const auto &r : rows)
    {
      const std::string t = r.type;
      // All three vertices carry the same colour, so the first corner can be checked without
      // regard to the order of the corners.
      const result got =
        read (ascii ("element vertex 3\n" + xyz + "property " + t + " red\nproperty " + t
                       + " green\nproperty " + t + " blue\n" + tris,
                     std::string ("0 0 0 ") + r.values + "\n1 0 0 " + r.values + "\n0 1 0 "
                       + r.values + "\n3 0 1 2\n"));
      EXPECT_EQ (got.error, "") << t;
      // Three corners of three channels. This has to be an ASSERT, because the next line reads the
      // first three entries and would run past the end of an empty vector.
      ASSERT_EQ (got.cornercolours.size (), 9u) << t;
      EXPECT_EQ (dv (got.cornercolours.begin (), got.cornercolours.begin () + 3), r.expect) << t;
    }
  const std::string rgb = "property float red\nproperty float green\nproperty float blue\n";
  EXPECT_EQ (read (ascii ("element vertex 3\n" + xyz + rgb + tris,
                          "0 0 0 1.5 0 0\n1 0 0 0 0 0\n0 1 0 0 0 0\n3 0 1 2\n"))
               .error,
             colour);
  // NaN is reported as a colour out of range, not as an unreadable file, so the range check has to
  // fail for a value that compares false with everything.
  EXPECT_EQ (read (ascii ("element vertex 3\n" + xyz + rgb + tris,
                          "0 0 0 nan 0 0\n1 0 0 0 0 0\n0 1 0 0 0 0\n3 0 1 2\n"))
               .error,
             colour);
  // A signed type can hold a negative colour: -1 becomes -1/127, which is below 0.
  EXPECT_EQ (read (ascii ("element vertex 3\n" + xyz
                            + "property char red\nproperty char green\nproperty char blue\n" + tris,
                          "0 0 0 -1 0 0\n1 0 0 0 0 0\n0 1 0 0 0 0\n3 0 1 2\n"))
               .error,
             colour);
  // Red and green only: no colours, and no range check either.
  const result rg =
    read (ascii ("element vertex 3\n" + xyz + "property float red\nproperty float green\n" + tris,
                 "0 0 0 7 7\n1 0 0 7 7\n0 1 0 7 7\n3 0 1 2\n"));
  EXPECT_EQ (rg.error, "");
  EXPECT_TRUE (rg.cornercolours.empty ());
  // Two vertex elements, one coloured: the counts differ, colours dropped.
  const result two =
    read (ascii ("element vertex 2\n" + xyz
                   + "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                     "element vertex 1\n"
                   + xyz + tris,
                 "0 0 0 1 2 3\n1 0 0 1 2 3\n0 1 0\n3 0 1 2\n"));
  // The vertices of both elements form one numbering: 0 and 1 come from the first, 2 from the
  // second, and the face joins them.
  EXPECT_EQ (two.source, (iv {0, 1, 2}));
  EXPECT_TRUE (two.cornercolours.empty ());
}

TEST (ply, elements)
{
  // vertex_index; with two lists of the name the last one counts.
  EXPECT_EQ (read (ascii (square + "element face 1\nproperty list uchar uint vertex_index\n",
                          squarebody + "3 0 1 2\n"))
               .source,
             (iv {0, 1, 2}));
  // The row holds two lists, 3 0 1 2 and 3 3 2 1. The first must still be read to its end, or the
  // second would start at the wrong value.
  EXPECT_EQ (read (ascii (square
                            + "element face 1\nproperty list uchar int vertex_indices\nproperty "
                              "list uchar int vertex_index\n",
                          squarebody + "3 0 1 2 3 3 2 1\n"))
               .source,
             (iv {3, 2, 1}));
  // A foreign element with a scalar and a list is read over, ahead of the
  // faces; its values still have to be numbers.
  const std::string other = "element thing 2\nproperty int a\nproperty list uchar float b\n";
  EXPECT_EQ (
    read (ascii (square + other + tris, squarebody + "7 2 0.5 0.5\n8 0\n3 1 2 3\n")).source,
    (iv {1, 2, 3}));
  EXPECT_EQ (read (ascii (square + other + tris, squarebody + "7 2 0.5 x\n8 0\n3 1 2 3\n")).error,
             bad);
  // Edges are lines left out; without faces there is nothing to read.
  const result e =
    read (ascii (square + "element edge 5\nproperty int vertex1\nproperty int vertex2\n" + tris,
                 squarebody + "0 1\n1 2\n2 3\n3 0\n0 2\n3 0 1 2\n"));
  EXPECT_EQ (e.warnings, (std::vector<std::string> {"c: FILE holds 5 lines, which are left out."}));
  EXPECT_EQ (e.source, (iv {0, 1, 2}));
  // With faces the same element only gives a warning; without them it turns into the error, and
  // the count of one is worded in the singular.
  EXPECT_EQ (read (ascii (square + "element edge 1\nproperty int vertex1\nproperty int vertex2\n",
                          squarebody + "0 1\n"))
               .error,
             "c: FILE holds 1 line and no faces.");
  EXPECT_EQ (read (ascii (square, squarebody)).error, "c: FILE has vertices but no faces.");
  // An element without properties, or of count 0, reads nothing.
  EXPECT_EQ (
    read (ascii (square
                   + "element empty 1000\nelement face 0\nproperty list uchar int vertex_indices\n"
                   + tris,
                 squarebody + "3 0 1 2\n"))
      .source,
    (iv {0, 1, 2}));
}

TEST (ply, tristrips)
{
  // Strips of the four corners of the unit square and one more vertex: each
  // index after the first two closes a triangle, every second one turned
  // back; -1 starts a new strip, and a triangle that repeats a vertex (a
  // strip's turn) is none.
  const std::string five = "element vertex 5\n" + xyz;
  const std::string fivebody = squarebody + "2 0 0\n";
  // The indices are signed so that -1 can be written, and the list count is an int as well.
  const std::string strips = "element tristrips 1\nproperty list int int vertex_indices\n";
  struct
  {
    const char *name;
    std::string list;
    // Triangles are numbered from 0 within a strip, and odd ones have their first two vertices
    // swapped: 0 1 3 2 gives 0 1 3, then 1 3 2 turned to 3 1 2. Dropped triangles count in that
    // numbering. In 3 0 2 2 1 4 2 the second and third repeat vertex 2, so 2 1 4 is the fourth and
    // is turned to 1 2 4, while 1 4 2 is the fifth and stays.
    iv source;
  } rows[] = {
    {"one strip", "4 0 1 3 2", {0, 1, 3, 3, 1, 2}},
    {"restart", "7 0 1 2 -1 1 4 2", {0, 1, 2, 1, 4, 2}},
    {"a turn", "6 0 1 3 3 2 2", {0, 1, 3}},
    {"turn and on", "7 3 0 2 2 1 4 2", {3, 0, 2, 1, 2, 4, 1, 4, 2}},
    {"short strips", "6 0 1 -1 2 -1 -1", {}},
    {"empty", "0", {}},
  };
  for (const auto &r : rows)
    {
      const result got = read (ascii (five + strips, fivebody + r.list + "\n"));
      // A strip that yields no triangle is not malformed in itself; the file is then refused like
      // one that has vertices and no faces.
      if (r.source.empty ())
        EXPECT_EQ (got.error, "c: FILE has vertices but no faces.") << r.name;
      else
        EXPECT_EQ (got.error, "") << r.name;
      EXPECT_EQ (got.source, r.source) << r.name;
    }
  // Beside faces, in element order; two strip items; binary, uint indices
  // with -1 as int.
  EXPECT_EQ (
    read (ascii (five + tris + "element tristrips 2\nproperty list uchar int vertex_indices\n",
                 fivebody + "3 0 1 2\n3 1 4 2\n3 0 1 3\n"))
      .source,
    (iv {0, 1, 2, 1, 4, 2, 0, 1, 3}));
  // The -1 splits the list into 0 1 and 2 3, both too short for a triangle, which shows that the
  // restart is recognised in big-endian input.
  const std::string bin =
    "ply\nformat binary_big_endian 1.0\nelement vertex 4\n" + xyz
    + "element tristrips 1\nproperty list uint int vertex_indices\nend_header\n"
    + raw<float> ({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, true) + raw<std::uint32_t> ({5}, true)
    + raw<std::int32_t> ({0, 1, -1, 2, 3}, true);
  EXPECT_EQ (read (bin).error, "c: FILE has vertices but no faces.");
  // Cuts off the strip record, 4 bytes of count and 5 * 4 bytes of indices, and puts another in
  // its place. A -1 at the end closes the strip and adds nothing.
  EXPECT_EQ (read (bin.substr (0, bin.size () - 24) + raw<std::uint32_t> ({5}, true)
                   + raw<std::int32_t> ({0, 1, 2, 3, -1}, true))
               .source,
             (iv {0, 1, 2, 2, 1, 3}));
  // A vertex the file lacks is refused, in a dropped triangle too; other
  // negative numbers name no vertex; a strip's value must be whole.
  for (const char *list : {"4 0 1 2 5", "4 0 1 1 5", "3 0 -2 1", "4 0 1 2 1e19"})
    EXPECT_EQ (read (ascii (five + strips, fivebody + list + "\n")).error, novertex) << list;
  EXPECT_EQ (read (ascii (five + strips, fivebody + "3 0 1 2.5\n")).error, bad);
  // Another list of the element, or strips under another name, are read over.
  EXPECT_EQ (read (ascii (five + "element tristrips 1\nproperty list int int other\n" + tris,
                          fivebody + "3 0 1 2\n3 0 1 4\n"))
               .source,
             (iv {0, 1, 4}));
}

TEST (ply, refusals)
{
  const std::string v3 = "element vertex 3\n" + xyz;
  const std::string body3 = "0 0 0\n1 0 0\n0 1 0\n";
  struct
  {
    const char *name;
    // Rows that break the first line, the format line or end_header give their bytes in full; the
    // others go through ascii. Where the header is at fault the body is left empty or the counts
    // are 0, so the refusal does not depend on body values.
    std::string bytes;
    // An index that is not a whole number makes the file unreadable, while a whole one outside the
    // vertices gives novertex, however large. With three vertices, 3 is the first such index, and
    // in a face -1 is one too.
    std::string error;
  } rows[] = {
    {"no end_header", "ply\nformat ascii 1.0\n" + v3, bad},
    {"header without its line feed", "ply\nformat ascii 1.0\nend_header", bad},
    {"first line", "ply x\nformat ascii 1.0\nend_header\n", bad},
    {"capital PLY", "PLY\nformat ascii 1.0\nend_header\n", bad},
    {"unknown word", ascii ("elements vertex 3\n", ""), bad},
    {"format of two words", "ply\nformat ascii\nend_header\n", bad},
    {"unknown format", "ply\nformat binary 1.0\nend_header\n", bad},
    {"no format", "ply\nelement vertex 0\nend_header\n", bad},
    {"count -1", ascii ("element vertex -1\n", ""), bad},
    {"count 1x", ascii ("element vertex 1x\n", ""), bad},
    {"count past 64 bits", ascii ("element vertex 18446744073709551616\n", ""), bad},
    {"element of two words", ascii ("element vertex\n", ""), bad},
    {"property of four words", ascii ("element vertex 0\nproperty float x y\n", ""), bad},
    {"property before elements", ascii ("property float x\n", ""), bad},
    {"unknown type", ascii ("element vertex 0\nproperty float16 x\n", ""), bad},
    {"not list", ascii ("element vertex 0\nproperty lists uchar int x\n", ""), bad},
    {"float count", ascii ("element face 0\nproperty list float int vertex_indices\n", ""), bad},
    {"vertex without z", ascii ("element vertex 0\nproperty float x\nproperty float y\n", ""), bad},
    {"z a list",
     ascii ("element vertex 0\nproperty float x\nproperty float y\nproperty list uchar float z\n",
            ""),
     bad},
    {"face without its list", ascii ("element face 0\nproperty int vertex_indices\n", ""), bad},
    {"a word for a value", ascii (v3 + tris, "0 0 0\n1 0 x\n0 1 0\n3 0 1 2\n"), bad},
    {"infinite x", ascii (v3 + tris, "0 0 0\ninf 0 0\n0 1 0\n3 0 1 2\n"), bad},
    {"values run out", ascii (v3 + tris, body3 + "3 0 1\n"), bad},
    {"list of 2", ascii (v3 + tris, body3 + "2 0 1\n"), bad},
    {"list count 3.5", ascii (v3 + tris, body3 + "3.5 0 1 2\n"), bad},
    {"list count -1",
     ascii (v3 + "element thing 1\nproperty list int int a\n" + tris, body3 + "-1\n3 0 1 2\n"),
     bad},
    {"index 1.5", ascii (v3 + tris, body3 + "3 0 1.5 2\n"), bad},
    {"index inf", ascii (v3 + tris, body3 + "3 0 inf 2\n"), bad},
    {"index nan", ascii (v3 + tris, body3 + "3 0 nan 2\n"), bad},
    {"index 3 of 3", ascii (v3 + tris, body3 + "3 0 1 3\n"), novertex},
    {"index -1", ascii (v3 + tris, body3 + "3 0 -1 2\n"), novertex},
    // Whole but past 64 bits: a vertex no file has, not a wrapped number.
    {"index 1e19", ascii (v3 + tris, body3 + "3 0 1e19 2\n"), novertex},
    {"index -1e19", ascii (v3 + tris, body3 + "3 0 -1e19 2\n"), novertex},
    {"index 2^63", ascii (v3 + tris, body3 + "3 0 9223372036854775808 2\n"), novertex},
  };
  for (const auto &r : rows)
    EXPECT_EQ (read (r.bytes).error, r.error) << r.name;
  // Binary: a NaN or infinite double index is not whole.
  const std::string head =
    "ply\nformat binary_little_endian 1.0\nelement vertex 3\n" + xyz
    + "element face 1\nproperty list uchar double vertex_indices\nend_header\n";
  const std::string verts = raw<float> ({0, 0, 0, 1, 0, 0, 0, 1, 0});
  // The control case: double indices are accepted when whole, so the refusals below come from the
  // value and not from the type.
  EXPECT_EQ (read (head + verts + '\3' + raw<double> ({0, 1, 2})).source, (iv {0, 1, 2}));
  EXPECT_EQ (read (head + verts + '\3' + raw<double> ({0, NAN, 2})).error, bad);
  EXPECT_EQ (read (head + verts + '\3' + raw<double> ({0, INFINITY, 2})).error, bad);
  EXPECT_EQ (read (head + verts + '\3' + raw<double> ({0, 1e19, 2})).error, novertex);
  // Cut in the middle of a value.
  EXPECT_EQ (read (head + verts + '\3' + raw<double> ({0, 1, 2}).substr (0, 20)).error, bad);
}

TEST (ply, hostilecounts)
{
  // Counts that no allocation may follow: they fail as soon as the bytes
  // left cannot hold them, never with bad_alloc and never slowly.
  const std::string bin = "ply\nformat binary_little_endian 1.0\n";
  // A four-byte count with one-byte indices lets the count claim over four billion entries in a
  // file of a few dozen body bytes.
  const std::string list = "element face 1\nproperty list uint uchar vertex_indices\nend_header\n";
  const std::string rows[] = {
    bin + "element vertex 18446744073709551615\n" + xyz + "end_header\n" + raw<float> ({0, 0, 0}),
    bin + "element vertex 3\n" + xyz
      + "element face 4000000000000\nproperty list uchar int vertex_indices\nend_header\n"
      + raw<float> ({0, 0, 0, 1, 0, 0, 0, 1, 0}) + '\3' + raw<std::int32_t> ({0, 1, 2}),
    bin + "element vertex 3\n" + xyz + list + raw<float> ({0, 0, 0, 1, 0, 0, 0, 1, 0})
      + raw<std::uint32_t> ({4294967295u}) + "\0\1\2",
    bin + "element vertex 3\n" + xyz + "element thing 1\nproperty list uint double a\n"
      + tris.substr (0, 0) + "end_header\n" + raw<float> ({0, 0, 0, 1, 0, 0, 0, 1, 0})
      + raw<std::uint32_t> ({4294967295u}),
    ascii ("element vertex 18446744073709551615\n" + xyz, "0 0 0\n"),
    ascii ("element vertex 3\n" + xyz
             + "element face 4000000000000\nproperty list uchar int vertex_indices\n",
           "0 0 0 1 0 0 0 1 0 3 0 1 2\n"),
    ascii ("element vertex 3\n" + xyz + "element face 1\nproperty list uint int vertex_indices\n",
           "0 0 0 1 0 0 0 1 0 4294967295 0 1 2\n"),
    ascii ("element vertex 3\n" + xyz + "element face 1\nproperty list double int vertex_indices\n",
           "0 0 0 1 0 0 0 1 0 1e300 0 1 2\n"),
  };
  for (const std::string &r : rows)
    {
      // Expecting the ordinary message shows that an absurd count ends as a normal refusal. Only
      // the start of the input is printed on failure, enough to recognise the row.
      EXPECT_EQ (read (r).error, bad) << r.substr (0, 120);
    }
}

TEST (ply, writing)
{
  // Picks numbers whose text form is easily changed: 1.5e-07 and 100000 are written with
  // exponents, and negative zero keeps its sign.
  const mat v = m3 ({{0, 0, 0}, {1.5e-07, 100000, -0.0}, {0.72, 1, 2}});
  // Indices are counted from 1 here and from 0 in the file, and fractions are cut off: 3.7, 2, 1
  // is written as 2 1 0.
  const mat f = m3 ({{1, 2, 3}, {3.7, 2, 1}});
  // Halves round away from zero (127.5 and 126.5 up).
  const mat vc = m3 ({{1, 0.5, 0}, {1, 0, 0.998}, {0.2, 126.5 / 255, 1.0 / 255}});
  // 0.002 times 255 is 0.51 and so becomes 1, not 0, which tells rounding from cutting off.
  const mat fc = m3 ({{0, 0, 1}, {0.998, 0.002, 0.5}});
  const std::string head =
    "ply\nformat ascii 1.0\ncomment Generated by the tavorine package: polymesh.Mesh.write\n"
    "element vertex 3\nproperty double x\nproperty double y\nproperty double z\n";
  const std::string rgb = "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  const std::string faces = "element face 2\nproperty list uchar int vertex_indices\n";
  EXPECT_EQ (writeply ({v.view (), f.view (), vc.view (), fc.view ()}, false, "c"),
             head + rgb + faces + rgb
               + "end_header\n"
                 "0 0 0 255 128 0\n1.5e-07 1e+05 -0 255 0 254\n0.72 1 2 51 127 1\n"
                 "3 0 1 2 0 0 255\n3 2 1 0 254 1 128\n");
  // An empty view for a colour matrix leaves out its three property lines as well as the values,
  // so header and rows still agree.
  EXPECT_EQ (writeply ({v.view (), f.view (), {}, {}}, false, "c"),
             head + faces + "end_header\n0 0 0\n1.5e-07 1e+05 -0\n0.72 1 2\n3 0 1 2\n3 2 1 0\n");

  const std::string bin = writeply ({v.view (), f.view (), vc.view (), fc.view ()}, true, "c");
  std::string bhead = head + rgb + faces + rgb + "end_header\n";
  // The binary header differs from the text one in the format word alone. The first "ascii" is the
  // one in the format line.
  bhead.replace (bhead.find ("ascii"), 5, "binary_little_endian");
  // A vertex takes 3 * 8 + 3 = 27 bytes and a face 1 + 3 * 4 + 3 = 16. The size is asserted first
  // so that the cuts into header and body below stay within the string.
  ASSERT_EQ (bin.size (), bhead.size () + 3 * 27 + 2 * 16);
  EXPECT_EQ (bin.substr (0, bhead.size ()), bhead);
  std::string body;
  const double xs[3][3] = {{0, 0, 0}, {1.5e-07, 100000, -0.0}, {0.72, 1, 2}};
  // The same bytes as in the text output, 255 128 0, 255 0 254 and 51 127 1. Two of them contain a
  // zero byte, so they are turned into strings with an explicit length.
  const char *cs[3] = {"\xff\x80\x00", "\xff\x00\xfe", "\x33\x7f\x01"};
  for (int i = 0; i < 3; i++)
    body += raw<double> ({xs[i][0], xs[i][1], xs[i][2]}) + std::string (cs[i], 3);
  body += '\3' + raw<std::int32_t> ({0, 1, 2}) + std::string ("\0\0\xff", 3);
  body += '\3' + raw<std::int32_t> ({2, 1, 0}) + std::string ("\xfe\x01\x80", 3);
  EXPECT_EQ (bin.substr (bhead.size ()), body);
  // Read back: the same triangles and colours, the bytes divided by 255.
  const result back = read (bin);
  // Reading and writing agree on the index base: the faces given from 1 come back as 0 1 2 and 2 1
  // 0.
  EXPECT_EQ (back.source, (iv {0, 1, 2, 2, 1, 0}));
  EXPECT_EQ (back.trianglecolours, (dv {0, 0, 1, 254.0 / 255, 1.0 / 255, 128.0 / 255}));
  // The text form must give exactly the same doubles as the binary one, so the writer may not
  // shorten a number beyond what reads back unchanged.
  EXPECT_EQ (read (writeply ({v.view (), f.view (), vc.view (), fc.view ()}, false, "c")).corners,
             back.corners);

  // With three vertices and counting from 1, index 4 is the first that V lacks.
  const mat bad = m3 ({{1, 2, 4}});
  try
    {
      writeply ({v.view (), bad.view (), {}, {}}, true, "c");
      // Reached only if nothing was thrown; without it a writer that accepts the bad face would
      // pass this test.
      ADD_FAILURE ();
    }
  catch (const failure &e)
    {
      EXPECT_STREQ (e.what (), "c: F refers to a vertex that V does not have.");
    }
}

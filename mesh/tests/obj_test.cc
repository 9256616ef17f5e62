// OBJ and MTL: logical lines, the face grammar, colours and materials, what
// is left out, every refusal, and the exact texts written.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "obj.h"
#include "readertests.h"

using namespace mesh;

namespace {

// Libraries by path, as if beside the file.
result read (const std::string &text, const std::map<std::string, std::string> &libs = {},
             const std::string &path = "dir/m.obj")
{
  return soupof ([&] (result &r) {
    auto open = [&] (const std::string &p, materials &map) {
      r.opened.push_back (p);
      const auto it = libs.find (p);
      if (it == libs.end ())
        return false;
      parsemtl (it->second, "c", map);
      return true;
    };
    return parseobj (text, path, "c", into (r), open);
  });
}

const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const dv g {0.72, 0.74, 0.78};

dv cat (std::initializer_list<dv> parts)
{
  dv out;
  for (const dv &p : parts)
    out.insert (out.end (), p.begin (), p.end ());
  return out;
}

}

TEST (obj, lines)
{
  struct
  {
    const char *text;
    std::vector<std::string> lines;
  } rows[] = {
    {"a\nb", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    // Joined with a blank in place of the backslash, also before CR LF.
    {"a \\\nb\\\r\nc\nd", {"a  b c", "d"}},
    // An empty physical line ends the joining, and is itself a line.
    {"a\\\n\nb", {"a ", "b"}},
    {"a\\", {"a "}},
    // '#' cuts after the join: the joined part is gone too.
    {"a # b\\\nc\nd", {"a ", "d"}},
    {"#x\n\n", {"", ""}},
    // A lone CR is kept: only one right before a line feed is dropped.
    {"a\r\r\n", {"a\r"}},
  };
  for (const auto &r : rows)
    {
      const std::string text = r.text;
      const char *p = text.data (), *end = p + text.size ();
      std::string scratch;
      std::vector<std::string> got;
      while (p < end)
        got.emplace_back (nextline (p, end, scratch));
      EXPECT_EQ (got, r.lines) << r.text;
    }
  std::string_view rest;
  EXPECT_EQ (keyword ("  usemtl  red  paint \t", rest), "usemtl");
  EXPECT_EQ (rest, "red  paint");
  EXPECT_EQ (keyword (" \t ", rest), "");
  EXPECT_EQ (rest, "");
}

TEST (obj, faces)
{
  struct
  {
    const char *name;
    std::string text;
    iv source;
  } rows[] = {
    {"tails", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 1 1 1\nf 1/2/3 2/3/4 3/4/5\n", {0, 1, 2}},
    {"normal only", tri + "f 1//1 +2//1 3//1\n", {0, 1, 2}},
    {"negative", tri + "f -1 -2 -3\n", {2, 1, 0}},
    // Relative to the vertices read so far, not to the file's.
    {"negative then more", tri + "f -3 -2 -1\nv 5 5 5\nf 1 2 -1\n", {0, 1, 2, 0, 1, 3}},
    {"before its vertices", "f 1 2 3\n" + tri, {0, 1, 2}},
    {"continued", tri + "f 1 \\\n 2 \\\r\n3\n", {0, 1, 2}},
    {"comment", tri + "f 1 2 3 # 4 5\n", {0, 1, 2}},
    // The empty line ends the face; the vertex after it is a vertex.
    {"continuation ended", tri + "f 1 2 3 \\\n\nv 9 9 9\nf 1 2 4\n", {0, 1, 2, 0, 1, 3}},
    {"quad", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", {3, 0, 1, 1, 2, 3}},
    // The L-shaped hexagon: no triangle crosses the notch at (1, 1).
    {"concave hexagon",
     "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nf 1 2 3 4 5 6\n",
     {0, 1, 2, 0, 2, 3, 5, 0, 3, 3, 4, 5}},
    {"words ignored",
     "o x\ng y\ns 1\nvt 0 0\nvn 0 0 1\nV 1 1 1\n" + tri + "F 1 2 3\nf 1 2 3\n",
     {0, 1, 2}},
  };
  for (const auto &r : rows)
    {
      const result got = read (r.text);
      EXPECT_EQ (got.error, "") << r.name;
      EXPECT_EQ (got.source, r.source) << r.name;
      EXPECT_TRUE (got.warnings.empty ()) << r.name;
      EXPECT_TRUE (got.cornercolours.empty () && got.trianglecolours.empty ()) << r.name;
    }
}

TEST (obj, vertexcolours)
{
  // Five numbers are no colour; six are; the others are grey.
  EXPECT_TRUE (read ("v 0 0 0 1 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n").cornercolours.empty ());
  EXPECT_EQ (read ("v 0 0 0\nv 1 0 0 1 0 0\nv 0 1 0 0 0.5 1 7\nf 1 2 3\n").cornercolours,
             cat ({g, {1, 0, 0}, {0, 0.5, 1}}));
  EXPECT_EQ (read ("v 0 0 0 0 0 0\nv 1 0 0\nv 0 1 0\nf 3 2 1\n").cornercolours,
             cat ({g, g, {0, 0, 0}}));
}

TEST (obj, materials)
{
  const std::string faces = tri
                            + "f 1 2 3\nusemtl red\nf 1 2 3\nusemtl blue\nf 1 2 3\nusemtl gone\n"
                              "f 1 2 3\nusemtl red\nf 1 2 3\nusemtl gone\nf 1 2 3\n";
  const std::map<std::string, std::string> lib = {
    {"dir/m.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 0.5\nKd 0 0 1\n"
                  "newmtl\nKd 9 9 9\nnewmtl odd\nKd 1 1\n"}};
  const std::string missing =
    "c: the material library of FILE is missing, so its faces have no colour.";
  const std::string gone =
    "c: FILE uses the material gone, which its library does not have, so its faces are grey.";
  const dv red {1, 0, 0}, blue {0, 0, 1};

  result r = read ("mtllib m.mtl\n" + faces, lib);
  EXPECT_EQ (r.error, "");
  EXPECT_EQ (r.trianglecolours, cat ({g, red, blue, g, red, g}));
  EXPECT_EQ (r.warnings, (std::vector<std::string> {gone}));
  EXPECT_EQ (r.opened, (std::vector<std::string> {"dir/m.mtl"}));

  // No mtllib, or none that opens: one warning, no colours.
  for (const std::string &head : {std::string (), std::string ("mtllib nothere.mtl\n")})
    {
      r = read (head + faces, lib);
      EXPECT_TRUE (r.trianglecolours.empty ());
      EXPECT_EQ (r.warnings, (std::vector<std::string> {missing}));
    }
  // Without usemtl no library is even opened.
  r = read ("mtllib m.mtl\n" + tri + "f 1 2 3\n", lib);
  EXPECT_TRUE (r.opened.empty () && r.trianglecolours.empty () && r.warnings.empty ());

  // The entry whole first, then word by word; a later library overrides.
  const std::map<std::string, std::string> two = {{"a/a.mtl", "newmtl red\nKd 0 1 0\n"},
                                                  {"a/b c.mtl", "newmtl blue\nKd 0 0 1\n"},
                                                  {"a/b", "newmtl blue\nKd 0.5 0.5 0.5\n"},
                                                  {"a/c.mtl", "newmtl red\nKd 1 0 0\n"}};
  r = read ("mtllib a.mtl\nmtllib b c.mtl\nmtllib a.mtl c.mtl\n" + faces, two, "a/m.obj");
  EXPECT_EQ (r.opened, (std::vector<std::string> {"a/a.mtl", "a/b c.mtl", "a/a.mtl c.mtl",
                                                  "a/a.mtl", "a/c.mtl"}));
  EXPECT_EQ (r.trianglecolours, cat ({g, red, blue, g, red, g}));
  // Backslash folders; a file with no folder looks beside itself. An
  // entry of one word that does not open is tried once more as its word.
  EXPECT_EQ (read ("mtllib x.mtl\nusemtl q\n" + tri + "f 1 2 3\n", {}, "d\\m.obj").opened,
             (std::vector<std::string> {"d\\x.mtl", "d\\x.mtl"}));
  EXPECT_EQ (read ("mtllib x.mtl\nusemtl q\n" + tri + "f 1 2 3\n", {}, "m.obj").opened,
             (std::vector<std::string> {"x.mtl", "x.mtl"}));
}

TEST (obj, leftout)
{
  result r = read (tri + "l 1 2\nl 2 3 1\np 1\nf 1 2 3\n");
  EXPECT_EQ (r.warnings,
             (std::vector<std::string> {"c: FILE holds 2 lines and 1 point, which are left out."}));
  EXPECT_EQ (r.source, (iv {0, 1, 2}));
  EXPECT_EQ (read (tri + "l 1 2\nl 2 3 1\np 1\n").error,
             "c: FILE holds 2 lines and 1 point and no faces.");
  EXPECT_EQ (read (tri + "p 1\n").error, "c: FILE holds 1 point and no faces.");
}

TEST (obj, refusals)
{
  const std::string bad = "c: FILE is not a readable OBJ file.";
  const std::string colour = "c: a colour in FILE is outside 0 to 1.";
  const std::string novertex = "c: a face of FILE refers to a vertex the file does not have.";
  struct
  {
    const char *name;
    std::string text;
    std::string error;
  } rows[] = {
    {"two numbers", "v 1 2\n", bad},
    {"a word for z", "v 1 2 x\n", bad},
    {"infinite", "v 1 2 inf\n", bad},
    {"NaN after z", "v 1 2 3 nan\n", bad},
    {"huge colour", "v 1 2 3 0 0 1e999\n", bad},
    {"face 0", tri + "f 0 1 2\n", bad},
    {"face -0", tri + "f -0 1 2\n", bad},
    {"two words", tri + "f 1 2\n", bad},
    {"1a", tri + "f 1a 2 3\n", bad},
    {"sign alone", tri + "f - 2 3\n", bad},
    {"slash first", tri + "f /1 2 3\n", bad},
    {"comment cuts a continued face", tri + "f 1 2 # \\\n 3\n", bad},
    {"vertex colour", "v 0 0 0 0 1.5 0\n", colour},
    {"negative colour", "v 0 0 0 -0.1 0 0\n", colour},
    {"vertex 9 of 3", tri + "f 1 2 9\n", novertex},
    {"-4 of 3", tri + "f 1 2 -4\n", novertex},
    // Past 64 bits: a vertex no file has, not a wrapped number.
    {"2^63", tri + "f 9223372036854775808 1 2\n", novertex},
    {"2^64 + 1", tri + "f 18446744073709551617 1 2\n", novertex},
    {"-2^63 - 1", tri + "f -9223372036854775809 1 2\n", novertex},
    {"vertices only", tri, "c: FILE has vertices but no faces."},
  };
  for (const auto &r : rows)
    EXPECT_EQ (read (r.text).error, r.error) << r.name;
  // A Kd out of range in a library, NaN included.
  for (const char *kd : {"Kd 1 1 1.01", "Kd nan 0 0", "Kd 0 -1e-9 0"})
    EXPECT_EQ (read ("mtllib m.mtl\nusemtl a\n" + tri + "f 1 2 3\n",
                     {{"dir/m.mtl", std::string ("newmtl a\n") + kd + "\n"}})
                 .error,
               colour)
      << kd;
  // A file that holds nothing to read, or holds it in UTF-16 (a comment
  // too), is refused rather than read as an empty mesh; a file of comments
  // alone, as the writer makes of an empty mesh, is that mesh.
  auto utf16 = [] (const std::string &text, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text)
      out += big ? std::string {'\0', c} : std::string {c, '\0'};
    return out;
  };
  for (const std::string &text :
       {std::string (), std::string ("\n \n\t\n"), utf16 (tri + "f 1 2 3\n", false),
        utf16 (tri + "f 1 2 3\n", true), utf16 ("# a\n# b\n", false)})
    EXPECT_EQ (read (text).error, bad) << text.size () << " bytes";
  for (const std::string text : {"# nothing\n\n", "\n  # nothing", "o x\n\t# a\\\nb\n"})
    {
      const result r = read (text);
      EXPECT_EQ (r.error, "") << text;
      EXPECT_TRUE (r.corners.empty () && r.warnings.empty ()) << text;
    }
}

TEST (obj, libraryfiles)
{
  char tmpl[] = "/tmp/objtestXXXXXX";
  const std::string dir = mkdtemp (tmpl);
  const std::string lib = dir + "/a.mtl", fifo = dir + "/f.mtl";
  FILE *f = std::fopen (lib.c_str (), "w");
  std::fputs ("newmtl a\nKd 0 1 0\n", f);
  std::fclose (f);
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  materials map;
  // A FIFO nobody writes to is refused at once, never waited on.
  for (const std::string &p : {dir + "/none.mtl", dir, fifo})
    EXPECT_FALSE (readmtl (p, "c", map)) << p;
  EXPECT_TRUE (map.empty ());
  EXPECT_TRUE (readmtl (lib, "c", map));
  EXPECT_EQ (map.at ("a").c[1], 1);
  // Through readobj: the FIFO entry is a library that did not open.
  const std::string obj = dir + "/m.obj";
  f = std::fopen (obj.c_str (), "w");
  std::fputs ("mtllib f.mtl\nmtllib a.mtl\nusemtl a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", f);
  std::fclose (f);
  const meshread m = readobj (obj, "c", [] (const std::string &) { FAIL (); });
  EXPECT_EQ (dv (m.trianglecolours.begin (), m.trianglecolours.end ()), (dv {0, 1, 0}));
  for (const std::string &p : {lib, fifo, obj})
    unlink (p.c_str ());
  rmdir (dir.c_str ());
}

namespace {

std::string writeerror (const std::string &path, const meshout &o)
{
  try
    {
      writeobj (path, o, "c");
    }
  catch (const failure &f)
    {
      return f.what ();
    }
  return "";
}

}

TEST (obj, writing)
{
  const mat v = m3 ({{0, 0.72, -1.5e-07}, {100000, 1, 0.1}, {0, 1, 2}, {1e22, -0.0, 123456.5}});
  const mat f = m3 ({{1, 2, 3}, {2, 3, 4}, {4.9, 3, 1}});
  const mat fc = m3 ({{1, 0, 0}, {1, 0, -0.0}, {0, 0, 1}});
  const mat vc = m3 ({{0.5, 0.25, 1}, {0, 0, 0}, {1, 1, 1}, {0.1, 0.2, 0.3}});
  const std::string head = "# Generated by the tavorine package: polymesh.Mesh.write\n";
  std::vector<outfile> files =
    writeobj ("d.v1/mesh", {v.view (), f.view (), vc.view (), fc.view ()}, "c");
  ASSERT_EQ (files.size (), 2u);
  EXPECT_EQ (files[0].path, "d.v1/mesh.mtl");
  EXPECT_EQ (files[0].bytes, head + "\nnewmtl colour1\nKd 1 0 0\n\nnewmtl colour2\nKd 0 0 1\n");
  EXPECT_EQ (files[1].path, "d.v1/mesh");
  EXPECT_EQ (files[1].bytes,
             head
               + "mtllib mesh.mtl\n"
                 "v 0 0.72 -1.5e-07 0.5 0.25 1\nv 1e+05 1 0.1 0 0 0\nv 0 1 2 1 1 1\n"
                 "v 1e+22 -0 123456.5 0.1 0.2 0.3\n"
                 "usemtl colour1\nf 1 2 3\nf 2 3 4\nusemtl colour2\nf 4 3 1\n");
  // Without colours: no library, no mtllib line.
  files = writeobj ("m.obj", {v.view (), f.view (), {}, {}}, "c");
  ASSERT_EQ (files.size (), 1u);
  EXPECT_EQ (files[0].bytes, head
                               + "v 0 0.72 -1.5e-07\nv 1e+05 1 0.1\nv 0 1 2\nv 1e+22 -0 123456.5\n"
                                 "f 1 2 3\nf 2 3 4\nf 4 3 1\n");

  struct
  {
    const char *obj, *mtl, *line;
  } paths[] = {
    {"mesh.obj", "mesh.mtl", "mesh.mtl"},
    {"dir/mesh.obj", "dir/mesh.mtl", "mesh.mtl"},
    {"mesh", "mesh.mtl", "mesh.mtl"},
    {"a.b.obj", "a.b.mtl", "a.b.mtl"},
    {"d.v1/mesh", "d.v1/mesh.mtl", "mesh.mtl"},
    {"d.v1\\mesh", "d.v1\\mesh.mtl", "mesh.mtl"},
    {"d.v1/m.x\\mesh", "d.v1/m.x\\mesh.mtl", "mesh.mtl"},
    {"dir/.obj", "dir/.mtl", ".mtl"},
  };
  for (const auto &p : paths)
    {
      files = writeobj (p.obj, {v.view (), f.view (), {}, fc.view ()}, "c");
      EXPECT_EQ (files[0].path, p.mtl) << p.obj;
      EXPECT_EQ (files[1].bytes.substr (head.size (), 8 + std::strlen (p.line)),
                 std::string ("mtllib ") + p.line + "\n")
        << p.obj;
    }
  // Its own library would overwrite it.
  EXPECT_EQ (writeerror ("dir/a.mtl", {v.view (), f.view (), {}, fc.view ()}),
             "c: cannot write 'dir/a.mtl'.");
  EXPECT_EQ (writeerror ("dir/a.mtl", {v.view (), f.view (), {}, {}}), "");

  const mat two = m3 ({{1, 2}, {2, 3}, {3, 1}});
  const mat bad = m3 ({{1, 2, 5}});
  struct
  {
    const char *name;
    meshout o;
    const char *error;
  } refusals[] = {
    {"F past V", {v.view (), bad.view (), {}, {}}, "c: F refers to a vertex that V does not have."},
    {"F two columns", {v.view (), two.view (), {}, {}}, "c: V and F need three columns."},
    {"VC rows",
     {v.view (), f.view (), fc.view (), {}},
     "c: VC needs a row per vertex and three columns."},
    {"FC rows",
     {v.view (), f.view (), {}, vc.view ()},
     "c: FC needs a row per triangle and three columns."},
    {"FC columns",
     {v.view (), f.view (), {}, two.view ()},
     "c: FC needs a row per triangle and three columns."},
  };
  for (const auto &r : refusals)
    EXPECT_EQ (writeerror ("m.obj", r.o), r.error) << r.name;
}

// 3MF model reading: packages made here from their XML texts, the root from
// the relationships, units, attribute forms, colours, nesting and the limits.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reporting.h"
#include "model3mf.h"
#include "package3mf.h"
#include "readertests.h"
#include "weld.h"
#include "zip.h"

using namespace mesh;

namespace {

using list = std::vector<std::pair<std::string, std::string>>;

result read (const list &parts)
{
  return soupof ([&] (result &) { return read3mfbytes (writezip (parts, "w"), "c"); });
}

const std::string bad = "c: FILE is not a readable 3MF file.";
const std::string deep = "c: FILE nests components more than 64 levels deep; at most 64 are read.";

list one (const std::string &text)
{
  return {{"3D/3dmodel.model", text}};
}

const std::vector<double> unit = {0, 0, 0, 1, 0, 0, 0, 1, 0};

}

TEST (model3mf, root)
{
  const std::string m = model (obj (1, tri), "<item objectid='1'/>");
  const std::string rels =
    "<Relationships><Relationship Target='/x.model' Id='a' "
    "Type='http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel'/></Relationships>";
  EXPECT_EQ (read (one (m)).corners, unit);
  EXPECT_EQ (read ({{"_rels/.rels", rels}, {"x.model", m}}).corners, unit);
  EXPECT_EQ (read ({{"_rels/.rels", rels}, {"3D/3dmodel.model", m}}).error, bad);
  EXPECT_EQ (read ({}).error, bad);
  // Packages that would read as nothing: no build, or a model part in
  // UTF-16 (with its byte order mark and without).
  EXPECT_EQ (read (one ("<model><resources>" + obj (1, tri) + "</resources></model>")).error, bad);
  for (const bool mark : {true, false})
    {
      std::string wide = mark ? "\xFF\xFE" : "";
      for (const char c : m)
        wide += std::string {c, '\0'};
      EXPECT_EQ (read (one (wide)).error, bad) << mark;
    }
  // An empty build reads as no triangles.
  const result empty = read (one (model (obj (1, tri), "")));
  EXPECT_EQ (empty.error, "");
  EXPECT_TRUE (empty.corners.empty ());
}

TEST (model3mf, values)
{
  const std::string two =
    "<item objectid='1'/><item objectid='1' transform='1 0 0 0 1 0 0 0 1 5 0 0'/>";
  std::vector<double> twice = unit;
  for (int i = 0; i < 9; i++)
    twice.push_back (unit[i] + (i % 3 == 0 ? 5 : 0));
  struct
  {
    const char *what;
    std::string text;
    std::vector<double> corners;
    bool fails;
  } rows[] = {
    {"inch",
     model (obj (1, tri), "<item objectid='1'/>", " unit='inch'"),
     {0, 0, 0, 25.4, 0, 0, 0, 25.4, 0},
     false},
    {"Millimeter", model (obj (1, tri), "<item objectid='1'/>", " unit='Millimeter'"), {}, true},
    {"placed twice", model (obj (1, tri), two), twice, false},
    {"prefixed names",
     "<p:model><p:resources><p:object id='1'>" + tri
       + "</p:object></p:resources><p:build><p:item objectid='1'/></p:build></p:model>",
     unit, false},
    {"index with a blank",
     model (obj (1, edited ("v1='0'", "v1='0 '")), "<item objectid='1'/>"),
     {},
     true},
    {"missing v3", model (obj (1, edited (" v3='2'", "")), "<item objectid='1'/>"), {}, true},
    {"index wraps modulo 2^32",
     model (obj (1, edited ("v3='2'", "v3='4294967298'")), "<item objectid='1'/>"), unit, false},
    {"coordinate followed by text",
     model (obj (1, edited ("x='1'", "x='1mm'")), "<item objectid='1'/>"), unit, false},
    {"coordinate missing",
     model (obj (1, edited (" x='1'", "")), "<item objectid='1'/>"),
     {},
     true},
    {"infinite coordinate",
     model (obj (1, edited ("x='1'", "x='1e999'")), "<item objectid='1'/>"),
     {},
     true},
    {"short transform",
     model (obj (1, tri), "<item objectid='1' transform='1 0 0 0 1 0 0 0 1 0 0'/>"),
     {},
     true},
    {"missing object", model (obj (1, tri), "<item objectid='2'/>"), {}, true},
  };
  for (const auto &r : rows)
    {
      const result got = read (one (r.text));
      EXPECT_EQ (got.error, r.fails ? bad : "") << r.what;
      if (! r.fails)
        {
          EXPECT_EQ (got.corners, r.corners) << r.what;
        }
    }
  EXPECT_EQ (read (one (model (obj (1, tri), two))).source, (iv {0, 1, 2, 3, 4, 5}));
}

// A build that places no triangle reads as nothing only when it places
// nothing else: vertices alone, beams, slices and volumes are named.
TEST (model3mf, notriangles)
{
  const std::string points = "<mesh><vertices><vertex x='0' y='0' z='0'/>"
                             "<vertex x='1' y='0' z='0'/></vertices>";
  const std::string beams =
    points
    + "<triangles/><b:beamlattice radius='1'><b:beams><b:beam v1='0' v2='1'/>"
      "</b:beams></b:beamlattice></mesh>";
  const std::string volume = "<mesh><vertices/><triangles/><v:volumedata/></mesh>";
  const std::string item = "<item objectid='1'/>";
  struct
  {
    const char *what;
    std::string resources, build, error;
  } rows[] = {
    {"vertices alone", obj (1, points + "<triangles/></mesh>"), item,
     "c: FILE has vertices but no triangles."},
    {"beams", obj (1, beams), item, "c: FILE holds beams and no triangles."},
    {"slices", obj (1, "<mesh><vertices/><triangles/></mesh>", " s:slicestackid='3'"), item,
     "c: FILE holds slices and no triangles."},
    {"volumes", obj (1, volume), item, "c: FILE holds volumes and no triangles."},
    {"all three below an assembly",
     obj (1, beams) + obj (2, volume, " slicestackid='1'")
       + obj (3, "<components><component objectid='1'/><component objectid='2'/></components>"),
     "<item objectid='3'/>", "c: FILE holds beams, slices and volumes and no triangles."},
    // Beams beside triangles, and objects that are not placed, say nothing.
    {"beams beside a triangle", obj (1, beams) + obj (2, tri),
     "<item objectid='1'/><item objectid='2'/>", ""},
    {"not placed", obj (1, beams) + obj (2, "<components></components>"), "<item objectid='2'/>",
     ""},
    {"empty build", obj (1, beams), "", ""},
  };
  for (const auto &r : rows)
    {
      const std::string bytes = writezip (one (model (r.resources, r.build)), "w");
      EXPECT_EQ (read (one (model (r.resources, r.build))).error, r.error) << r.what;
      std::string err;
      try
        {
          weld3mf (bytes, "c", [] { return 0.0; });
        }
      catch (const failure &f)
        {
          err = f.what ();
        }
      EXPECT_EQ (err, r.error) << r.what;
    }
}

TEST (model3mf, colours)
{
  const double g[3] = {0.72, 0.74, 0.78};
  const std::string groups =
    "<basematerials id='5'><base displaycolor='#FF000080'/>"
    "<base displaycolor='#00FF00'/></basematerials><m:colorgroup id='6'><m:color color='#0000ff'/>"
    "</m:colorgroup>";
  auto tris = [] (const std::string &attrs) {
    std::string s;
    for (std::size_t i = 0, j; i < attrs.size (); i = j + 1)
      {
        j = attrs.find ('|', i);
        if (j == std::string::npos)
          j = attrs.size ();
        s += "<triangle v1='0' v2='1' v3='2' " + attrs.substr (i, j - i) + "/>";
      }
    return trimesh (s);
  };
  struct
  {
    const char *what;
    std::string objattrs, tris;
    std::vector<double> want;
  } rows[] = {
    {"pid without p1 takes the object's pindex", " pindex='1'", "pid='5'", {0, 1, 0}},
    {"p1 picks, alpha dropped", "", "pid='5' p1='0'|pid='6' p1='0'", {1, 0, 0, 0, 0, 1}},
    {"object's default", " pid='6'", "|pid='5' p1='1'", {0, 0, 1, 0, 1, 0}},
    {"some uncoloured are grey",
     "",
     "pid='5' p1='1'|pid='5' p1='2'|pid='9'",
     {0, 1, 0, g[0], g[1], g[2], g[0], g[1], g[2]}},
    {"no colour at all", "", "|", {}},
  };
  for (const auto &r : rows)
    EXPECT_EQ (
      read (one (model (groups + obj (1, tris (r.tris), r.objattrs), "<item objectid='1'/>")))
        .trianglecolours,
      r.want)
      << r.what;
  // Six digits without '#', a broken digit: no colour.
  const result none =
    read (one (model ("<colorgroup id='1'><color color='FF0000'/><color color='#GG0000'/>"
                      "</colorgroup>"
                        + obj (1, tris ("pid='1' p1='0'|pid='1' p1='1'")),
                      "<item objectid='1'/>")));
  EXPECT_EQ (none.error, "");
  EXPECT_TRUE (none.trianglecolours.empty ());
}

TEST (model3mf, nesting)
{
  EXPECT_EQ (read (one (chain (64, 1, tri))).corners, unit);
  EXPECT_EQ (read (one (chain (65, 1, tri))).error, deep);
  EXPECT_EQ (read (one (model (obj (1, "<components><component objectid='1'/></components>"),
                               "<item objectid='1'/>")))
               .error,
             deep);
  // Object 64 of a chain placed first at the top, so that its chain is
  // known, then again one level down: 65 levels, however the walk met it.
  const std::string c64 = chain (64, 1, tri);
  const std::string again = c64.substr (0, c64.find ("</resources>"))
                            + obj (65, "<components><component objectid='64'/></components>")
                            + "</resources><build>"
                            + "<item objectid='64'/><item objectid='65'/></build></model>";
  EXPECT_EQ (read (one (again)).error, deep);
  // 2^63 instances of nothing are not walked: no triangles, at once.
  const result nothing = read (one (chain (63, 2, "")));
  EXPECT_EQ (nothing.error, "");
  EXPECT_TRUE (nothing.corners.empty ());
  // A triangle doubled 26 times is refused by the one limit there is, with
  // its count, before anything is placed; so is one doubled 63 times, under
  // 2^63 instances of nothing.
  EXPECT_EQ (read (one (chain (26, 2, tri))).error,
             "c: FILE places 67108864 triangles; at most 50 million are read.");
  EXPECT_EQ (read (one (chain (63, 2, tri))).error,
             "c: FILE places 9223372036854775808 triangles; at most 50 million are read.");
}

// Components under a moved parent: each placement applies below its
// parent's, to positions worked out by hand. The item moves object 3 by
// (100, 0, 0); 3 places 2 turned a quarter about z and moved by (0, 10, 0);
// 2 places the triangle doubled and moved by (0, 0, 5). Object 2 placed as
// an item of its own keeps none of 3's placement.
TEST (model3mf, nestedplacement)
{
  const std::string objects =
    obj (1, tri)
    + obj (2, "<components><component objectid='1' transform='2 0 0 0 2 0 0 0 2 0 0 5'/>"
              "</components>")
    + obj (3, "<components><component objectid='2' transform='0 1 0 -1 0 0 0 0 1 0 10 0'/>"
              "</components>");
  const std::string bytes =
    writezip (one (model (objects, "<item objectid='3' transform='1 0 0 0 1 0 0 0 1 100 0 0'/>"
                                   "<item objectid='2'/>")),
              "w");
  const std::vector<double> want {100, 10, 5, 100, 12, 5, 98, 10, 5, 0, 0, 5, 2, 0, 5, 0, 2, 5};
  const meshread soup = read3mfbytes (bytes, "c");
  EXPECT_EQ (std::vector<double> (soup.corners.begin (), soup.corners.end ()), want);
  const welded got = weld3mf (bytes, "c", [] { return 0.0; });
  EXPECT_EQ (std::vector<double> (got.vertices.begin (), got.vertices.end ()), want);
}

// Vertices and triangles read from the text in place follow the same forms
// as every other tag: references decoded, the later of two names, prefixes.
TEST (model3mf, inplaceforms)
{
  const std::string forms =
    "<mesh><vertices><vertex x='0' y='0' z='0'/><vertex x='7' y='0' z='0' x='&#49;'/>"
    "<vertex a:x='0' y='&#x31;' z='0'/></vertices><triangles>"
    "<triangle v1='0' v2='1' v3='0' v3='&#50;'/></triangles></mesh>";
  const result got = read (one (model (obj (1, forms), "<item objectid='1'/>")));
  EXPECT_EQ (got.error, "");
  EXPECT_EQ (got.corners, unit);
}

// 50,000,000 is read, one more is refused by its number.
TEST (model3mf, limit)
{
  // A leaf of 10000 triangles placed 50 x 100 times, and a side object.
  auto build = [&] (int extra) {
    auto leaf = [] (int n) {
      std::string s;
      for (int i = 0; i < n; i++)
        s += "<triangle v1='0' v2='1' v3='2'/>";
      return trimesh (s);
    };
    auto copies = [] (int id, int n) {
      std::string c;
      for (int i = 0; i < n; i++)
        c += "<component objectid='" + std::to_string (id) + "'/>";
      return "<components>" + c + "</components>";
    };
    return model (obj (0, leaf (10000)) + obj (1, copies (0, 50)) + obj (2, copies (1, 100))
                    + obj (3, leaf (extra)),
                  "<item objectid='2'/><item objectid='3'/>");
  };
  EXPECT_EQ (read (one (build (1))).error,
             "c: FILE places 50000001 triangles; at most 50 million are read.");
  // A triangle doubled 25 times: 33.5 million placed triangles in
  // 2^26 - 1 placed objects, read.
  const welded doubled =
    weld3mf (writezip (one (chain (25, 2, tri)), "w"), "c", [] { return 0.0; });
  EXPECT_EQ (doubled.triangles.size (), 3u << 25);
  EXPECT_EQ (doubled.vertices.size (), 9u);
  // Not copied out: the soup alone is 4.8 GB.
  const meshread ok = read3mfbytes (writezip (one (build (0)), "w"), "c");
  EXPECT_EQ (ok.corners.size (), 450000000u);
  // The last of 5000 placed leaves, three vertices each.
  EXPECT_EQ (ok.source[149999999], 4999 * 3 + 2);
}

// "read" welds straight from the parsed objects: the same numbers as
// welding the soup, for objects placed more than once, moved, scaled and
// coloured in part.
TEST (model3mf, weldedasfromsoup)
{
  const std::string quad =
    "<mesh><vertices><vertex x='0' y='0' z='0'/><vertex x='1' y='0' z='0'/>"
    "<vertex x='1' y='1' z='0'/><vertex x='0' y='1.004' z='0'/></vertices><triangles>"
    "<triangle v1='0' v2='1' v3='2' pid='5' p1='0'/><triangle v1='0' v2='2' v3='3'/>"
    "<triangle v1='1' v2='1' v3='2'/></triangles></mesh>";
  const std::string objects =
    "<basematerials id='5'><base displaycolor='#FF0000'/></basematerials>" + obj (1, quad)
    + obj (2, tri)
    + obj (3, "<components><component objectid='1' transform='1 0 0 0 1 0 0 0 1 1 0 0'/>"
              "<component objectid='2' transform='0.1 0 0 0 0.1 0 0 0 0.1 0 0 3'/>"
              "</components>");
  const std::string builds[] = {
    "<item objectid='1'/>",
    "<item objectid='3'/><item objectid='1'/><item objectid='3' transform='1 0 0 0 1 0 0 0 1 0 1 "
    "0'/>",
    "<item objectid='2'/><item objectid='2'/>",
  };
  for (const std::string &b : builds)
    for (const double tol : {0.0, 0.01, 0.5})
      {
        SCOPED_TRACE (b + " within " + std::to_string (tol));
        const std::string bytes = writezip (one (model (objects, b, " unit='inch'")), "w");
        const welded want = weld (read3mfbytes (bytes, "c"), tol);
        const welded got = weld3mf (bytes, "c", [tol] () { return tol; });
        ASSERT_EQ (got.vertices.size (), want.vertices.size ());
        EXPECT_EQ (0, std::memcmp (got.vertices.data (), want.vertices.data (),
                                   want.vertices.size () * sizeof (double)));
        EXPECT_TRUE (got.triangles == want.triangles);
        EXPECT_TRUE (got.trianglecolours == want.trianglecolours);
        EXPECT_TRUE (got.vertexcolours.empty () && want.vertexcolours.empty ());
      }
}

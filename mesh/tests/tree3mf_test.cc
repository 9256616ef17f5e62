// 3MF trees: the model text that write3mf composes, the refusals of what it
// would read out of bounds, and the tree that read3mftree walks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failtext.h"
#include "model3mf.h"
#include "reporting.h"
#include "package3mf.h"
#include "readertests.h"
#include "tree3mf.h"
#include "writing.h"
#include "zip.h"

using namespace mesh;

namespace {

const double qnan = std::numeric_limits<double>::quiet_NaN ();

// A node from row-major matrices kept alive by the caller.
nodeout node (const std::string &name, const mat &v, const mat &f, const mat &c, const mat &k)
{
  return {name, v.view (), f.view (), c.view (), k.view ()};
}

// An empty matrix stands for a part that the node does not have. It lives at namespace scope, so
// views of it stay valid in every node list below.
const mat none {{}, 0, 0};

// The message of what f raises, or nothing.
template <class F>
std::string errorof (F f)
{
  // An empty result means that f returned normally. The tables below use an empty error for input
  // that must be accepted.
  return failtext (f, "");
}

// Packs the model text alone into a zip in memory and reads it, so no file is touched. "root"
// names the node the reader adds when it needs one, and "c" is the prefix of its messages; the
// writer's messages carry "w" instead.
std::vector<nodein> tree (const std::string &model)
{
  return read3mftreebytes (writezip ({{"3D/3dmodel.model", model}}, "w"), "root", "c");
}

std::string treeerror (const std::string &model)
{
  return errorof ([&] { tree (model); });
}

std::string placing (int child, const std::string &transform = "")
{
  // With no transform the attribute is left out, not written empty. The reader then has to supply
  // the identity itself, which is what the rows built from ident check.
  return "<components><component objectid='" + std::to_string (child) + "'"
         + (transform.empty () ? "" : " transform='" + transform + "'") + "/></components>";
}

// Three axes and then the origin, the order of a 3MF transform and of the rows the reader returns.
// The writer's component rows put the origin before the axes, so the two layouts must not be
// mixed.
const dv ident {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// One component row as the reader returns it: the 1-based number of the placed node, then the 12
// numbers of t. Rows lie end to end in one flat vector, 13 numbers each.
dv row (double child, const dv &t)
{
  dv r {child};
  r.insert (r.end (), t.begin (), t.end ());
  return r;
}

}

TEST (write3mf, leafunderassembly)
{
  const mat v = m3 ({{0, 0, 0}, {100000, 0.1, 0}, {0, 1, -2}});
  const mat f = m3 ({{1, 2, 3}, {3, 2, 1}});
  // Channels are clamped to 0 to 1 and scaled to bytes. The first row gives FF 00 00, its -1
  // becoming 0. In the second, 0.5 * 255 = 127.5 rounds up to 80 in hexadecimal, NaN gives 00 and
  // 2 gives FF.
  const mat c = m3 ({{1, -1, 0}, {0.5, qnan, 2}});
  // A colour on an assembly goes into the palette as an entry (0.2 * 255 = 51, or 33 in
  // hexadecimal), but the assembly's object gets no pid or pindex.
  const mat ac = m3 ({{0.2, 0.4, 0.6}});
  // Origin (1, 2, 3), then the x, y and z axes.
  const mat k = m3 ({{1, 1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}});
  // The palette takes id 1, so node 1 becomes object 2 and node 2 object 3, and the component's
  // child 1 is written as objectid 2. The transform lists the axes first and the origin 1 2 3
  // last, unlike the row in k. Only the last node is a build item. Vertex indices drop by one,
  // from 1-based to 0-based.
  const std::string want =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<model unit=\"millimeter\" xml:lang=\"en-US\" "
    "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
    " <metadata name=\"Application\">GNU Octave tavorine package</metadata>\n"
    " <resources>\n"
    "  <basematerials id=\"1\">\n"
    "   <base name=\"colour1\" displaycolor=\"#FF0000\"/>\n"
    "   <base name=\"colour2\" displaycolor=\"#8000FF\"/>\n"
    "   <base name=\"colour3\" displaycolor=\"#336699\"/>\n"
    "  </basematerials>\n"
    "  <object id=\"2\" type=\"model\" name=\"leaf\" pid=\"1\" pindex=\"0\">\n"
    "   <mesh>\n"
    "    <vertices>\n"
    "     <vertex x=\"0\" y=\"0\" z=\"0\"/>\n"
    "     <vertex x=\"1e+05\" y=\"0.1\" z=\"0\"/>\n"
    "     <vertex x=\"0\" y=\"1\" z=\"-2\"/>\n"
    "    </vertices>\n"
    "    <triangles>\n"
    "     <triangle v1=\"0\" v2=\"1\" v3=\"2\" pid=\"1\" p1=\"0\"/>\n"
    "     <triangle v1=\"2\" v2=\"1\" v3=\"0\" pid=\"1\" p1=\"1\"/>\n"
    "    </triangles>\n"
    "   </mesh>\n"
    "  </object>\n"
    "  <object id=\"3\" type=\"model\" name=\"a&amp;&quot;&apos;&lt;&gt;b\">\n"
    "   <components>\n"
    "    <component objectid=\"2\" transform=\"0 1 0 -1 0 0 0 0 1 1 2 3\"/>\n"
    "   </components>\n"
    "  </object>\n"
    " </resources>\n"
    " <build>\n"
    "  <item objectid=\"3\"/>\n"
    " </build>\n"
    "</model>\n";
  EXPECT_EQ (modeltext ({node ("leaf", v, f, c, none), node ("a&\"'<>b", none, none, ac, k)}),
             want);
}

TEST (write3mf, palette)
{
  const mat v = m3 ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const mat f = m3 ({{1, 2, 3}}), ff = m3 ({{1, 2, 3}, {1, 3, 2}});
  const mat green = m3 ({{0, 1, 0}});
  // 0.999 * 255 = 254.7 rounds to 255, so the second row of bluered is the same colour as red once
  // in bytes. Entries are shared by their bytes, not by the doubles they came from.
  const mat red = m3 ({{1, 0, 0}}), bluered = m3 ({{0, 0, 1}, {0.999, 0, 0}});
  const mat k = m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
  // Each row lists pieces of text that must occur in the model and pieces that must not. Without
  // colours there is no palette, so the object ids start at 1; with a palette they start at 2.
  struct
  {
    const char *what;
    std::vector<nodeout> nodes;
    std::vector<std::string> has, lacks;
  } rows[] = {
    {"uncoloured",
     {node ("m", v, f, none, none)},
     {"  <object id=\"1\" type=\"model\" name=\"m\">\n   <mesh>", "<item objectid=\"1\"/>"},
     {"basematerials", "pid"}},
    // The second mesh's first row is the second entry; its other row
    // rounds to the first mesh's red.
    {"shared entries",
     {node ("a", v, f, red, none), node ("b", v, ff, bluered, none)},
     {"displaycolor=\"#FF0000\"/>\n   <base name=\"colour2\" displaycolor=\"#0000FF\"/>\n  </",
      "name=\"b\" pid=\"1\" pindex=\"1\">",
      "v3=\"2\" pid=\"1\" p1=\"1\"/>\n     <triangle v1=\"0\" v2=\"2\" v3=\"1\" pid=\"1\" "
      "p1=\"0\"/>",
      "<item objectid=\"3\"/>"},
     {}},
    {"assembly colour only",
     {node ("m", v, f, none, none), node ("top", none, none, green, k)},
     {"<base name=\"colour1\" displaycolor=\"#00FF00\"/>\n  </basematerials>",
      "<object id=\"2\" type=\"model\" name=\"m\">", "<component objectid=\"2\" transform",
      "<item objectid=\"3\"/>"},
     {"pindex", "p1"}},
  };
  for (const auto &r : rows)
    {
      const std::string text = modeltext (r.nodes);
      for (const std::string &s : r.has)
        EXPECT_NE (text.find (s), std::string::npos) << r.what << ": " << s << "\n" << text;
      for (const std::string &s : r.lacks)
        EXPECT_EQ (text.find (s), std::string::npos) << r.what << ": " << s;
    }
}

TEST (write3mf, package)
{
  const mat v = m3 ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f = m3 ({{1, 2, 3}});
  const std::string z = package3mfbytes ({node ("m", v, f, none, none)}, "w");
  const mesh::parts p = readzip (z.data (), z.size (), [] { throw failure ("bad"); });
  EXPECT_EQ (p.at ("[Content_Types].xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
             " <Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
             " <Default Extension=\"model\" "
             "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
             "</Types>\n");
  EXPECT_EQ (p.at ("_rels/.rels"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
             " <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
             "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
             "</Relationships>\n");
  // The two parts checked above and the model make three, so a part added to the package by
  // accident fails here.
  EXPECT_EQ (p.size (), 3u);
}

TEST (write3mf, refuses)
{
  // f has two triangles, which is what the colour rows are measured against: one row is too few
  // for it, two fit and three are allowed. An assembly has no triangles, so a single row passes
  // there, but two columns are refused even without a mesh.
  const mat v = m3 ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f = m3 ({{1, 2, 3}, {3, 2, 1}});
  const mat v2 = m3 ({{0, 0}, {1, 0}, {0, 1}}), f2 = m3 ({{1, 2}});
  const mat bigf = m3 ({{1, 2, 4}}), zerof = m3 ({{0, 1, 2}}), nanf = m3 ({{1, qnan, 2}});
  const mat one = m3 ({{1, 0, 0}}), two = m3 ({{1, 0}, {0, 1}});
  // A colour row beyond the triangles is read for the palette only.
  const mat two3 = m3 ({{1, 0, 0}, {0, 1, 0}}), three = m3 ({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  // One placement with the origin at zero and unit axes, so that the child number is the only
  // thing that varies.
  auto place = [] (double child) { return m3 ({{child, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}); };
  // Child numbers are doubles and must be whole numbers from 1 to the number of nodes. 0.5 and NaN
  // are tried because a plain cast to an index would hide the first and is undefined for the
  // second.
  const mat k1 = place (1), k2 = place (2), k0 = place (0.5), knan = place (qnan);
  // Twelve columns, one short of the 13 that a row needs.
  const mat k12 = m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}});
  const mat k3 = place (3);
  // Places node 1 twice, the second time moved by 5 along x. Together with k12p, which places
  // nodes 1 and 2, it makes a graph where the mesh is reached by several paths. A cycle check that
  // only marked nodes as seen would refuse it.
  const mat k11 =
    m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
  const mat k12p =
    m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
  const std::string cols = "w: V and F need three columns.",
                    faces = "w: F refers to a vertex that V does not have.",
                    colours = "w: COLOURS needs three columns and a row per triangle.",
                    comps = "w: COMPONENTS needs 13 columns.",
                    child = "w: COMPONENTS refers to a node that NAMES does not have.",
                    cycle = "w: COMPONENTS places a node inside itself.";
  struct
  {
    std::vector<nodeout> nodes;
    std::string error;
  } rows[] = {
    {{node ("m", v, f, two3, none), node ("a", none, none, one, k1)}, ""},
    {{node ("m", v, f, three, none)}, ""},
    {{node ("m", v2, none, none, none)}, cols},
    {{node ("m", v, f2, none, none)}, cols},
    {{node ("m", v, bigf, none, none)}, faces},
    {{node ("m", v, zerof, none, none)}, faces},
    {{node ("m", v, nanf, none, none)}, faces},
    {{node ("m", v, f, one, none)}, colours},
    {{node ("m", v, f, two, none)}, colours},
    {{node ("a", none, none, two, none)}, colours},
    {{node ("m", v, f, none, none), node ("a", none, none, none, k12)}, comps},
    {{node ("m", v, f, none, none), node ("a", none, none, none, k1)}, ""},
    {{node ("a", none, none, none, k2)}, child},
    {{node ("a", none, none, none, k0)}, child},
    {{node ("a", none, none, none, knan)}, child},
    // Cycles: a node placing itself, 2 -> 3 -> 2 below 4, and 1 -> 2 -> 3
    // -> 1 beside a mesh; a node placed twice is no cycle.
    {{node ("a", none, none, none, k1)}, cycle},
    {{node ("m", v, f, none, none), node ("a", none, none, none, k3),
      node ("b", none, none, none, k2), node ("top", none, none, none, k2)},
     cycle},
    {{node ("a", none, none, none, k2), node ("b", none, none, none, k3),
      node ("c", none, none, none, k1), node ("m", v, f, none, none)},
     cycle},
    {{node ("m", v, f, none, none), node ("a", none, none, none, k11),
      node ("b", none, none, none, k12p)},
     ""},
  };
  // Only the check runs here and nothing is composed, so each message comes from checknodes
  // itself.
  for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
    EXPECT_EQ (errorof ([&] { checknodes (rows[i].nodes, "w"); }), rows[i].error) << "row " << i;
}

// What would be written and then refused by the readers, or read back
// otherwise, is refused: placements, vertices, names and nesting.
TEST (write3mf, refusesunreadable)
{
  const mat v = m3 ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f = m3 ({{1, 2, 3}});
  const double inf = std::numeric_limits<double>::infinity ();
  // Child 1 at the origin o with the axes x, y and z.
  auto place = [] (dv o, dv x, dv y, dv z) {
    // The result is one row of 13 numbers in the writer's order, with the origin ahead of the
    // axes.
    dv r {1};
    for (const dv *p : {&o, &x, &y, &z})
      r.insert (r.end (), p->begin (), p->end ());
    return m3 ({r});
  };
  const dv o {0, 0, 0}, ex {1, 0, 0}, ey {0, 1, 0}, ez {0, 0, 1};
  // The axes of flat satisfy z = x + y. Those of nearlyflat have the determinant -3 + 12 - 9 = 0,
  // though rounding can leave a small residue if they are scaled first. The determinant of tiny
  // would underflow to 0 and that of huge would overflow, yet both are well shaped and must pass,
  // so the test for singular axes cannot depend on scale. The axes of tiny also form a mirror.
  const mat nanorigin = place ({1, qnan, 0}, ex, ey, ez),
            inforigin = place ({0, 0, -inf}, ex, ey, ez), nanaxis = place (o, ex, {0, qnan, 0}, ez),
            infaxis = place (o, ex, ey, {0, 0, inf}), zero = place (o, o, o, o),
            flat = place (o, ex, ey, {1, 1, 0}),
            nearlyflat = place (o, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}),
            tiny = place ({1e-300, 0, 0}, {1e-200, 0, 0}, {0, 0, 1e-200}, {0, 1e-300, 0}),
            huge = place (o, {1e300, 1e300, 0}, {-1e300, 1e300, 0}, {0, 0, 1e300}),
            self = place (o, ex, ey, ez);
  const mat vnan = m3 ({{0, 0, 0}, {1, qnan, 0}, {0, 1, 0}}), vinf = m3 ({{inf, 0, 0}, ey, ez});
  const std::string pos = "w: component positions must be finite.",
                    axes = "w: component axes must be finite and not singular.",
                    verts = "w: V holds a coordinate that is not finite.",
                    names = "w: NAMES holds a name that is not UTF-8 or holds a character XML "
                            "cannot store.",
                    cycle = "w: COMPONENTS places a node inside itself.";
  // The bad names cover a zero byte (the length is given, or the literal would end there), a byte
  // UTF-8 never uses, a cut-off sequence, an overlong form, a surrogate, a code point above
  // U+10FFFF, U+FFFE and control characters. The last row is the other side of each limit: tab,
  // line feed, carriage return and delete, then sequences of two, three and four bytes up to
  // U+10FFFF, with markup characters and outer spaces.
  struct
  {
    std::vector<nodeout> nodes;
    std::string error;
  } rows[] = {
    {{node ("m", v, f, none, none), node ("a", none, none, none, nanorigin)}, pos},
    {{node ("m", v, f, none, none), node ("a", none, none, none, inforigin)}, pos},
    {{node ("m", v, f, none, none), node ("a", none, none, none, nanaxis)}, axes},
    {{node ("m", v, f, none, none), node ("a", none, none, none, infaxis)}, axes},
    {{node ("m", v, f, none, none), node ("a", none, none, none, zero)}, axes},
    {{node ("m", v, f, none, none), node ("a", none, none, none, flat)}, axes},
    {{node ("m", v, f, none, none), node ("a", none, none, none, nearlyflat)}, axes},
    // Scale is no fault, nor a mirror; a mesh's components are checked too.
    {{node ("m", v, f, none, none), node ("a", none, none, none, tiny)}, ""},
    {{node ("m", v, f, none, none), node ("a", none, none, none, huge)}, ""},
    {{node ("m", v, f, none, none), node ("b", v, f, none, nanorigin)}, pos},
    {{node ("m", v, f, none, self)}, cycle},
    {{node ("m", vnan, f, none, none)}, verts},
    {{node ("m", vinf, f, none, none)}, verts},
    {{node (std::string ("a\0b", 3), v, f, none, none)}, names},
    {{node ("\xff", v, f, none, none)}, names},
    {{node ("\xc3", v, f, none, none)}, names},
    {{node ("\xc0\x80", v, f, none, none)}, names},
    {{node ("\xed\xa0\x80", v, f, none, none)}, names},
    {{node ("\xf4\x90\x80\x80", v, f, none, none)}, names},
    {{node ("\xef\xbf\xbe", v, f, none, none)}, names},
    {{node ("a\x01", v, f, none, none)}, names},
    {{node ("\x1f", v, f, none, none)}, names},
    {{node (" \t\n\r\x7f\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf<>&\"'^\\ ", v, f, none,
            none)},
     ""},
  };
  for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
    EXPECT_EQ (errorof ([&] { checknodes (rows[i].nodes, "w"); }), rows[i].error) << "row " << i;
  // Chains of assemblies over a mesh: 64 levels below the root are read,
  // 65 are not; a node placed again below its first place counts by its
  // deepest. Nodes the root does not reach are not read at all.
  const std::string deep = "w: COMPONENTS nest nodes more than 64 levels deep; at most 64 are "
                           "read back.";
  // ks[k - 1] places node k. The list is complete before chain takes views of its matrices and
  // does not change afterwards, and its 70 entries are the longest chain that can be built.
  std::vector<mat> ks;
  for (int k = 1; k <= 70; k++)
    {
      dv r {double (k), 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
      ks.push_back (m3 ({r}));
    }
  // Node 1 is the mesh and node k + 1 places node k. A chain of n levels thus has n + 1 nodes,
  // with its root last, as checknodes expects.
  auto chain = [&] (int levels) {
    std::vector<nodeout> c {node ("m", v, f, none, none)};
    for (int k = 1; k <= levels; k++)
      c.push_back (node ("a", none, none, none, ks[k - 1]));
    return c;
  };
  EXPECT_EQ (errorof ([&] { checknodes (chain (64), "w"); }), "");
  EXPECT_EQ (errorof ([&] { checknodes (chain (65), "w"); }), deep);
  // Node 65 places node 64 (64 levels) and node 1, the mesh: 65 levels.
  const mat twice =
    m3 ({{65, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
  // chain (64) has 65 nodes, so the added node is number 66. Its first row places node 65, which
  // puts the mesh 65 levels down; its second row reaches the same mesh in one level. The shorter
  // path must not hide the longer one.
  std::vector<nodeout> c = chain (64);
  c.push_back (node ("top", none, none, none, twice));
  EXPECT_EQ (errorof ([&] { checknodes (c, "w"); }), deep);
  c = chain (70);
  // Here self is simply a placement of node 1. The new root, node 72, reaches only the mesh, so
  // the 70 levels of the chain beside it do not count.
  c.push_back (node ("top", none, none, none, self));
  EXPECT_EQ (errorof ([&] { checknodes (c, "w"); }), "");
}

TEST (read3mftree, root)
{
  // In this model the node numbers equal the object ids: the leaf is stored before the assembly
  // that places it, so a child precedes its parent in the list.
  const std::string two = obj (1, tri, " name='leaf'") + obj (2, placing (1), " name='asm'");
  // One identity item on an assembly: that assembly is the root.
  std::vector<nodein> t = tree (model (two, "<item objectid='2'/>"));
  ASSERT_EQ (t.size (), 2u);
  EXPECT_EQ (t[0].name, "leaf");
  EXPECT_EQ (t[1].name, "asm");
  EXPECT_TRUE (t[1].assembly);
  EXPECT_EQ (t[1].components, row (1, ident));
  // Moved: a root is added with the item's transform, origin last.
  const std::string moved = "1 0 0 0 1 0 0 0 1 0 0 1e-300";
  t = tree (model (two, "<item objectid='2' transform='" + moved + "'/>"));
  ASSERT_EQ (t.size (), 3u);
  EXPECT_EQ (t[2].name, "root");
  EXPECT_EQ (t[2].components, row (2, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1e-300}));
  // One item on a mesh, two items, no item: always a root.
  t = tree (model (two, "<item objectid='1'/>"));
  ASSERT_EQ (t.size (), 2u);
  EXPECT_EQ (t[1].name, "root");
  EXPECT_EQ (t[1].components, row (1, ident));
  // The root gets one row per item in the order of the items, here node 2 and then node 1,
  // although the leaf is the first node in the list.
  t = tree (model (two, "<item objectid='2'/><item objectid='1'/>"));
  ASSERT_EQ (t.size (), 3u);
  EXPECT_EQ (t[2].components, [] {
    dv r = row (2, ident);
    const dv s = row (1, ident);
    r.insert (r.end (), s.begin (), s.end ());
    return r;
  }());
  // With no item nothing in the resources is reached, so neither leaf nor asm becomes a node and
  // only the empty root is left.
  t = tree (model (two, ""));
  ASSERT_EQ (t.size (), 1u);
  EXPECT_TRUE (t[0].assembly);
  EXPECT_TRUE (t[0].components.empty ());
  // An object with both a mesh and components is a mesh: its own, not the
  // one it places, which is no node at all.
  t = tree (model (obj (1, tri, " name='placed'")
                     + obj (2, edited ("y='1'", "y='2'") + placing (1), " name='both'"),
                   "<item objectid='2'/>"));
  ASSERT_EQ (t.size (), 2u);
  EXPECT_EQ (t[0].name, "both");
  EXPECT_FALSE (t[0].assembly);
  // The 2 is the edit made to object 2 alone, which shows whose vertices were kept. Object 1 has
  // the name 'placed' and y = 1.
  EXPECT_EQ (t[0].vertices, (dv {0, 0, 0, 1, 0, 0, 0, 2, 0}));
  EXPECT_EQ (t[0].triangles, (dv {1, 2, 3}));
  EXPECT_TRUE (t[0].components.empty ());
  EXPECT_EQ (t[1].name, "root");
  EXPECT_EQ (t[1].components, row (1, ident));
}

TEST (read3mftree, nodes)
{
  // bolt twice over, an unnamed object 7 and a mesh placed twice; the apex
  // at y = 2 tells the axes apart.
  const std::string tall = edited ("y='1'", "y='2'");
  // Names must come out distinct: repeats of bolt get _2 and _3 in node order, and the object
  // without a name is called after its id. Object 1 is placed twice but is one node with two rows.
  // Object 7 is the third node, so its row says 3.
  const std::string r =
    obj (1, tall, " name='bolt'") + obj (2, tall, " name='bolt'") + obj (7, tall)
    + obj (3,
           "<components><component objectid='1' transform='0 1 0 -1 0 0 0 0 1 1 2 3'/>"
           "<component objectid='2'/><component objectid='1'/><component objectid='7'/>"
           "</components>",
           " name='bolt'");
  std::vector<nodein> t = tree (model (r, "<item objectid='3'/>", " unit='inch'"));
  ASSERT_EQ (t.size (), 4u);
  EXPECT_EQ (t[0].name, "bolt");
  EXPECT_EQ (t[1].name, "bolt_2");
  EXPECT_EQ (t[2].name, "object7");
  EXPECT_EQ (t[3].name, "bolt_3");
  // Vertices and origins in millimetres, axes as they are.
  EXPECT_EQ (t[0].vertices, (dv {0, 0, 0, 25.4, 0, 0, 0, 50.8, 0}));
  EXPECT_EQ (t[0].triangles, (dv {1, 2, 3}));
  EXPECT_TRUE (t[0].colours.empty ());
  EXPECT_FALSE (t[0].assembly);
  EXPECT_TRUE (t[3].vertices.empty () && t[3].triangles.empty () && t[3].colours.empty ());
  // The comparison is exact. 3 * 25.4 in doubles is 76.19999999999999 and not 76.2, so the literal
  // is the product as the reader computes it. The axes stay without units; scaling them too would
  // apply the inch twice.
  dv want = row (1, {0, 1, 0, -1, 0, 0, 0, 0, 1, 25.4, 50.8, 76.19999999999999});
  for (const dv &more : {row (2, ident), row (1, ident), row (3, ident)})
    want.insert (want.end (), more.begin (), more.end ());
  EXPECT_EQ (t[3].components, want);
}

TEST (read3mftree, colours)
{
  // p1 counts from 0, so 1 picks the second base, red. The second triangle names no material in a
  // mesh where another does, and gets the default grey, so that the colours keep one row per
  // triangle.
  const std::string tris = trimesh ("<triangle v1='0' v2='1' v3='2' pid='5' p1='1'/>"
                                    "<triangle v1='0' v2='2' v3='1'/>");
  const std::string group =
    "<basematerials id='5'><base displaycolor='#FFFFFF'/><base displaycolor='#FF0000'/>"
    "</basematerials>";
  const std::vector<nodein> t = tree (model (group + obj (1, tris), "<item objectid='1'/>"));
  ASSERT_EQ (t.size (), 2u);
  EXPECT_EQ (t[0].colours, (dv {1, 0, 0, 0.72, 0.74, 0.78}));
}

TEST (read3mftree, fails)
{
  const std::string bad = "c: FILE is not a readable 3MF file.",
                    deep = "c: FILE nests components more than 64 levels deep; at most 64 are "
                           "read.";
  // Sixty-four levels below the item read; sixty-five and a cycle do not,
  // nor sixty-five reached through a node met before on a shorter path.
  EXPECT_EQ (treeerror (chain (64, 1, tri)), "");
  EXPECT_EQ (treeerror (chain (65, 1, tri)), deep);
  // A cycle has no message of its own in the reader. It shows up as nesting without end and is
  // stopped by the same limit.
  EXPECT_EQ (treeerror (model (obj (1, placing (1)), "<item objectid='1'/>")), deep);
  // The first item meets object 64 directly, and the second meets it again one level further down,
  // through object 65. A reader that skipped nodes it had already met without adding their height
  // would accept this.
  const std::string c64 = chain (64, 1, tri);
  EXPECT_EQ (treeerror (c64.substr (0, c64.find ("</resources>")) + obj (65, placing (64))
                        + "</resources><build><item objectid='64'/><item objectid='65'/>"
                          "</build></model>"),
             deep);
  // A build item and then a component refer to an object that does not exist. Both make the whole
  // file unreadable instead of being skipped.
  EXPECT_EQ (treeerror (model (obj (1, tri), "<item objectid='2'/>")), bad);
  EXPECT_EQ (treeerror (model (obj (1, placing (3)), "<item objectid='1'/>")), bad);
  // No build: nothing would be read.
  EXPECT_EQ (treeerror ("<model><resources>" + obj (1, tri) + "</resources></model>"), bad);
}

namespace {

// Random trees for the round trip: the matrices live beside the nodes.
struct drawn
{
  // A deque does not move its elements when it grows at the end, so references from keep and the
  // views in nodes stay valid while more matrices are added. Moving a drawn keeps them valid too,
  // but the nodes of a copy would still view the matrices of the original.
  std::deque<mat> store;
  std::vector<nodeout> nodes;
  const mat &keep (mat m) { return store.emplace_back (std::move (m)); }
};

struct dice
{
  // The engine's sequence is fixed by the standard, while the results of the library's
  // distributions are not. Drawing by hand from the raw numbers keeps the trees the same on every
  // platform.
  std::mt19937_64 g;
  // n must not be 0. The slight bias of the remainder does not matter for small n.
  std::size_t below (std::size_t n) { return g () % n; }
  bool chance (int percent) { return below (100) < std::size_t (percent); }
  // The top 53 bits times 2^-53 give an exact double from 0 up to but not including 1, which is
  // then stretched from lo to hi.
  double real (double lo, double hi) { return lo + (hi - lo) * double (g () >> 11) * 0x1p-53; }
};

// Names from ASCII, quotes, apostrophes, carets, backslashes, markup,
// references written as text, line breaks and multibyte UTF-8.
std::string drawname (dice &d)
{
  // Each piece can be damaged on its way through an XML attribute. Line breaks and tabs turn into
  // spaces unless written as references, and "&amp;" or "&#65;" must return as that text and not
  // as & or A. The piece "_2" imitates the suffix the reader gives to repeated names.
  static const char *const pieces[] = {
    "a", "Z",          "7",     "_",     "-",   ".",    "\"",   "'",  "^", "\\",
    " ", "<",          ">",     "&",     "\t",  "\n",   "\r",   "/",  "é", "€",
    "ß", "\U0001F600", "&amp;", "&#65;", "]]>", "\x7f", "bolt", "_2", "#", "="};
  const std::size_t n = sizeof pieces / sizeof pieces[0];
  // Outer spaces show whether a name gets trimmed. At least one piece is always added, so a name
  // is never empty, and a few names run to 3000 pieces.
  std::string s = d.chance (30) ? " " : "";
  const std::size_t len = d.chance (2) ? 3000 : 1 + d.below (12);
  for (std::size_t i = 0; i < len; i++)
    s += pieces[d.below (n)];
  if (d.chance (30))
    s += ' ';
  return s;
}

// A placement row's columns 2 to 13: origin, then axes that span space.
dv drawplacement (dice &d)
{
  dv r;
  const double far = d.chance (20) ? 1e5 : 1;
  for (int i = 0; i < 3; i++)
    r.push_back (d.chance (30) ? 0 : d.real (-100, 100) * far);
  // Axes are drawn again until the determinant is clear of zero. Otherwise the writer would now
  // and then refuse a tree that was meant to be valid, and the expected message would be wrong.
  // Many entries are -1, 0 or 1, so exact zeros and mirrors occur as well.
  for (;;)
    {
      double a[9];
      for (double &x : a)
        x = d.chance (40) ? double (int (d.below (3)) - 1) : d.real (-2, 2);
      const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6])
                         + a[2] * (a[3] * a[7] - a[4] * a[6]);
      if (std::abs (det) > 0.1)
        {
          r.insert (r.end (), a, a + 9);
          return r;
        }
    }
}

// Meshes, assemblies and meshes with components, each placing only earlier
// nodes; the last node places every node no other one places, so that the
// root reaches all.
drawn drawtree (dice &d)
{
  drawn t;
  const std::size_t n = 1 + d.below (7);
  std::vector<dv> rows (n);  // component rows, 13 numbers each
  std::vector<char> placed (n, 0), mesh (n, 0);
  for (std::size_t i = 0; i < n; i++)
    {
      // Node 0 has no earlier node to place, so it must be a plain mesh; d.below (i) also needs i
      // above 0. Children always come from below i, which rules out cycles.
      const std::size_t kind = i == 0 ? 0 : d.below (3);  // mesh, assembly, both
      mesh[i] = kind != 1;
      if (kind == 0)
        continue;
      for (std::size_t k = 1 + d.below (3); k > 0; k--)
        {
          const std::size_t child = d.below (i);
          placed[child] = 1;
          rows[i].push_back (double (child) + 1);
          const dv p = drawplacement (d);
          rows[i].insert (rows[i].end (), p.begin (), p.end ());
        }
    }
  // Node n - 2 can be placed only by node n - 1. For n above 1 the last node therefore always ends
  // up with components, even if it was drawn as a plain mesh, and only a tree of one node has a
  // bare mesh as its root.
  for (std::size_t j = 0; j + 1 < n; j++)
    if (! placed[j])
      {
        rows[n - 1].push_back (double (j) + 1);
        const dv p = drawplacement (d);
        rows[n - 1].insert (rows[n - 1].end (), p.begin (), p.end ());
      }
  std::set<std::string> names;
  for (std::size_t i = 0; i < n; i++)
    {
      // Distinct names: the reader numbers repeated ones.
      std::string name;
      // A node with both a mesh and components is written with its mesh as a separate object
      // called name + " mesh". That name is reserved too, or the reader would number it and the
      // texts would differ. Names left in the set by a failed attempt only narrow the choice.
      do
        name = drawname (d);
      while (! names.insert (name).second || ! names.insert (name + " mesh").second);
      nodeout o {name, {}, {}, {}, {}};
      // The rows are built one after another but a mat stores column after column, so the numbers
      // are reordered here. An empty list gives zero rows, the form of a part that is absent.
      const auto table = [] (const dv &flat, std::size_t cols) {
        mat m {{}, flat.size () / cols, cols};
        for (std::size_t k = 0; k < cols; k++)
          for (std::size_t r = 0; r < m.rows; r++)
            m.d.push_back (flat[r * cols + k]);
        return m;
      };
      o.components = t.keep (table (rows[i], 13)).view ();
      if (mesh[i])
        {
          const std::size_t nv = 3 + d.below (4), nt = 1 + d.below (5);
          dv v, f, c;
          // Most coordinates lie within 50 of zero, and some are scaled by 1e-7 or 1e6, so that
          // the written text has to carry full precision across sizes.
          for (std::size_t k = 0; k < 3 * nv; k++)
            v.push_back (d.real (-50, 50) * (d.chance (10) ? 1e-7 : d.chance (10) ? 1e6 : 1));
          for (std::size_t k = 0; k < nt; k++)
            {
              // Every pass has a one in ten chance of accepting the corners as they are, so a few
              // triangles repeat a corner. The reader leaves those out, which expected accounts
              // for.
              std::size_t a = d.below (nv), b = d.below (nv), e = d.below (nv);
              // Mostly three corners; sometimes one repeated.
              while (! d.chance (10) && (a == b || b == e || e == a))
                a = d.below (nv), b = d.below (nv), e = d.below (nv);
              f.insert (f.end (), {double (a) + 1, double (b) + 1, double (e) + 1});
            }
          // About half the channels are whole multiples of 1/255, which survive the trip through a
          // byte unchanged. The others are rounded by it.
          if (d.chance (50))
            for (std::size_t k = 0; k < 3 * (nt + (d.chance (20) ? 1 : 0)); k++)
              c.push_back (d.chance (50) ? double (d.below (256)) / 255 : d.real (0, 1));
          o.v = t.keep (table (v, 3)).view ();
          o.f = t.keep (table (f, 3)).view ();
          o.colours = t.keep (table (c, 3)).view ();
        }
      t.nodes.push_back (o);
    }
  return t;
}

// %a writes a double exactly, so equal texts mean equal values to the last bit, and 0 and -0 stay
// apart. The longest such number is well under 40 characters.
std::string hexes (const double *p, std::size_t n)
{
  std::string s = "[";
  char buf[40];
  for (std::size_t i = 0; i < n; i++)
    s += std::string (buf, std::snprintf (buf, sizeof buf, " %a", p[i]));
  return s + " ]";
}

const dv identityrow {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// What read3mftree must give for node i of a written tree, as text.
std::string expected (const std::vector<nodeout> &nodes, std::size_t i)
{
  // The tree is spelled out from its root down, and a node placed twice appears twice. The
  // comparison with actual thus does not depend on how the reader numbers its nodes.
  const nodeout &d = nodes[i];
  auto meshtext = [&] (const std::string &name) {
    dv v, f, c;
    for (std::size_t r = 0; r < d.v.rows; r++)
      for (std::size_t k = 0; k < 3; k++)
        v.push_back (d.v (r, k));
    for (std::size_t r = 0; r < d.f.rows; r++)
      {
        // A triangle that repeats a corner is dropped together with its colour row, so later
        // colours stay with their triangles. The vertices are all kept, even those no triangle
        // uses any more.
        const double a = d.f (r, 0), b = d.f (r, 1), e = d.f (r, 2);
        if (a == b || b == e || e == a)
          continue;
        f.insert (f.end (), {a, b, e});
        // Colours come back as the byte that was written, divided by 255, so the expected value
        // goes through colourbyte as well.
        if (d.colours.rows > 0)
          for (std::size_t k = 0; k < 3; k++)
            c.push_back (colourbyte (d.colours (r, k)) / 255.0);
      }
    return "M " + name + " V" + hexes (v.data (), v.size ()) + " F" + hexes (f.data (), f.size ())
           + " C" + hexes (c.data (), c.size ()) + "\n";
  };
  const bool hasmesh = d.v.rows > 0;
  const matview &k = d.components;
  if (hasmesh && k.rows == 0)
    return meshtext (d.name);
  // Whatever has components comes back as an assembly. If it also has a mesh, that mesh is its
  // first child, under its own name and at the identity, ahead of the placed nodes.
  std::string s = "A " + d.name + " {\n";
  if (hasmesh)
    s += "T" + hexes (identityrow.data (), 12) + meshtext (d.name + " mesh");
  for (std::size_t r = 0; r < k.rows; r++)
    {
      dv t;
      // Turns the writer's order, origin in columns 1 to 3 and axes in 4 to 12, into the reader's,
      // which has the origin last.
      for (std::size_t c : {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3})
        t.push_back (k (r, c));
      s += "T" + hexes (t.data (), 12) + expected (nodes, std::size_t (k (r, 0)) - 1);
    }
  return s + "}\n";
}

// Must produce the same format as expected, character for character. Each row has 13 numbers, and
// its first is a 1-based node number.
std::string actual (const std::vector<nodein> &t, std::size_t i)
{
  const nodein &n = t[i];
  if (! n.assembly)
    return "M " + n.name + " V" + hexes (n.vertices.data (), n.vertices.size ()) + " F"
           + hexes (n.triangles.data (), n.triangles.size ()) + " C"
           + hexes (n.colours.data (), n.colours.size ()) + "\n";
  std::string s = "A " + n.name + " {\n";
  for (std::size_t r = 0; r < n.components.size () / 13; r++)
    s += "T" + hexes (&n.components[13 * r + 1], 12)
         + actual (t, std::size_t (n.components[13 * r]) - 1);
  return s + "}\n";
}

// The corners that read places, from the tree read back, composed as
// the reader composes them.
void flatten (const std::vector<nodein> &t, std::size_t i, const dv &m, dv &out)
{
  const nodein &n = t[i];
  for (double v : n.triangles)
    {
      // Triangles hold 1-based vertex numbers as doubles. A point is a row vector multiplied from
      // the left, so m holds the images of the axes in its first nine numbers and the offset in
      // its last three.
      const double *x = &n.vertices[3 * (std::size_t (v) - 1)];
      for (int j = 0; j < 3; j++)
        out.push_back (x[0] * m[j] + x[1] * m[3 + j] + x[2] * m[6 + j] + m[9 + j]);
    }
  for (std::size_t r = 0; r < n.components.size () / 13; r++)
    {
      const double *k = &n.components[13 * r + 1];
      // The child's own placement acts first and then that of its parents, so u is k times m. Only
      // the fourth row, the origin, picks up the parent's offset: an origin of (1, 0, 0) under an
      // unturned parent moved by (5, 0, 0) gives (6, 0, 0), while the axes ignore the 5.
      dv u (12);
      for (int a = 0; a < 4; a++)
        for (int j = 0; j < 3; j++)
          u[3 * a + j] = k[3 * a] * m[j] + k[3 * a + 1] * m[3 + j] + k[3 * a + 2] * m[6 + j]
                         + (a == 3 ? m[9 + j] : 0);
      flatten (t, std::size_t (n.components[13 * r]) - 1, u, out);
    }
}

std::size_t heightof (const std::vector<nodeout> &nodes, std::size_t i)
{
  // A node without components has height 0. Shared children are walked again for each placement,
  // which is cheap for the seven nodes at most that drawtree makes.
  std::size_t h = 0;
  for (std::size_t r = 0; r < nodes[i].components.rows; r++)
    h = std::max (h, 1 + heightof (nodes, std::size_t (nodes[i].components (r, 0)) - 1));
  return h;
}

}

// Random trees written and read back, as a tree and as one mesh: equal, or
// refused by the writer, and then also by the reader or read otherwise.
TEST (write3mf, roundtrip)
{
  dice d {std::mt19937_64 (45)};
  const std::string deep = "w: COMPONENTS nest nodes more than 64 levels deep; at most 64 are "
                           "read back.";
  int trees = 0, refused = 0;
  for (int trial = 0; trial < 600; trial++)
    {
      SCOPED_TRACE ("trial " + std::to_string (trial));
      drawn t = drawtree (d);
      // Some trees lifted to 64 levels below the root, or to 65.
      std::string want;
      if (d.chance (4))
        {
          const std::size_t to = d.chance (50) ? 64 : 65;
          // Each step puts a new assembly on top of the last node, raising the height by one. A
          // tree of height 3 lifted to 64 gains lift3 to lift63. No drawn name can equal these,
          // since no piece contains an i.
          for (std::size_t h = heightof (t.nodes, t.nodes.size () - 1); h < to; h++)
            {
              dv row {double (t.nodes.size ())};
              const dv p = drawplacement (d);
              row.insert (row.end (), p.begin (), p.end ());
              t.nodes.push_back (
                {"lift" + std::to_string (h), {}, {}, {}, t.keep (m3 ({row})).view ()});
            }
          if (to == 65)
            want = deep;
        }
      // One fault in a tree that has its place.
      const std::size_t at = d.below (t.nodes.size ());
      nodeout &victim = t.nodes[at];
      mat faulty;
      // A fault replaces any message already in want. A tree of 65 levels that also has a bad name
      // or placement must therefore be refused for that fault and not for its depth.
      switch (d.below (10))
        {
        case 0:
          victim.name += "\xff";
          want = "w: NAMES holds a name that is not UTF-8 or holds a character XML cannot store.";
          break;
        case 1:
        case 2:
          // A node without placements cannot carry this fault, so the tree stays as it was and
          // want is unchanged.
          if (victim.components.rows == 0)
            break;
          faulty = {{victim.components.p, victim.components.p + 13 * victim.components.rows},
                    victim.components.rows,
                    13};
          {
            const std::size_t row = d.below (faulty.rows);
            const bool origin = d.chance (50);
            const std::size_t col = origin ? 1 + d.below (3) : 4 + d.below (9);
            // The data is stored by columns, hence col * rows + row. Columns 1 to 3 are the origin
            // and 4 to 12 the axes.
            faulty.d[col * faulty.rows + row] = d.chance (50) ? qnan : -HUGE_VAL;
            // Zeroing the x axis may overwrite the NaN or infinity just stored. The axes are then
            // singular instead of not finite, and the message is the same.
            if (! origin && d.chance (50))
              for (std::size_t c = 4; c < 7; c++)
                faulty.d[c * faulty.rows + row] = 0;
            want = origin ? "w: component positions must be finite."
                          : "w: component axes must be finite and not singular.";
          }
          victim.components = t.keep (faulty).view ();
          break;
        default:
          break;
        }
      const std::string err = errorof ([&] { checknodes (t.nodes, "w"); });
      EXPECT_EQ (err, want);
      if (! err.empty ())
        {
          refused++;
          // Written anyway, a tree too deep is refused by both readers.
          if (err == deep)
            {
              // package3mfbytes composes the package without the depth check, which is the only
              // way to get such a file and see that both readers refuse it. Trees with another
              // fault are not written.
              const std::string bytes = package3mfbytes (t.nodes, "w");
              const std::string said =
                "c: FILE nests components more than 64 levels deep; at most 64 are read.";
              EXPECT_EQ (errorof ([&] { read3mftreebytes (bytes, "root", "c"); }), said);
              EXPECT_EQ (errorof ([&] { read3mfbytes (bytes, "c"); }), said);
            }
          continue;
        }
      trees++;
      const std::string bytes = package3mfbytes (t.nodes, "w");
      const std::vector<nodein> back = read3mftreebytes (bytes, "root", "c");
      const std::size_t last = t.nodes.size () - 1;
      std::string w = expected (t.nodes, last);
      // An item on a bare mesh always gets a root above it, so the expected text is wrapped in
      // one. An assembly at the top is the root itself.
      if (t.nodes[last].v.rows > 0 && t.nodes[last].components.rows == 0)
        w = "A root {\nT" + hexes (identityrow.data (), 12) + w + "}\n";
      // A mismatch stops the test here, because the corners below are computed from the tree read
      // back and prove nothing if that tree is wrong.
      ASSERT_EQ (actual (back, back.size () - 1), w);
      // As one mesh: every triangle, where the tree places it.
      dv corners;
      flatten (back, back.size () - 1, identityrow, corners);
      // Every triangle left out: read says so, as for a mesh file.
      if (corners.empty ())
        {
          EXPECT_EQ (errorof ([&] { read3mfbytes (bytes, "c"); }),
                     "c: FILE has vertices but no triangles.");
          continue;
        }
      const meshread soup = read3mfbytes (bytes, "c");
      ASSERT_EQ (soup.corners.size (), corners.size ());
      // Corners are compared in order, so both sides must visit the nodes in the same sequence.
      // The tolerance is relative with a floor near zero, since the products along a deep chain
      // may be rounded differently.
      for (std::size_t k = 0; k < corners.size (); k++)
        ASSERT_NEAR (soup.corners[k], corners[k], 1e-9 * (1 + std::abs (corners[k]))) << k;
    }
  // The draw reaches both sides.
  EXPECT_GT (trees, 400);
  EXPECT_GT (refused, 40);
}

// 3MF trees: the model text that write3mf composes, the refusals of what it
// would read out of bounds, and the tree that read3mftree walks.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failtext.h"
#include "reporting.h"
#include "package3mf.h"
#include "readertests.h"
#include "tree3mf.h"
#include "zip.h"

using namespace mesh;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN ();

// A node from row-major matrices kept alive by the caller.
nodeout node (const std::string &name, const mat &v, const mat &f, const mat &c, const mat &k)
{
  return {name, v.view (), f.view (), c.view (), k.view ()};
}

const mat none {{}, 0, 0};

// The message of what f raises, or nothing.
template <class F>
std::string errorof (F f)
{
  return failtext (f, "");
}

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
  return "<components><component objectid='" + std::to_string (child) + "'"
         + (transform.empty () ? "" : " transform='" + transform + "'") + "/></components>";
}

const dv ident {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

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
  const mat c = m3 ({{1, -1, 0}, {0.5, nan, 2}});
  const mat ac = m3 ({{0.2, 0.4, 0.6}});
  // Origin (1, 2, 3), then the x, y and z axes.
  const mat k = m3 ({{1, 1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}});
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
  const mat red = m3 ({{1, 0, 0}}), bluered = m3 ({{0, 0, 1}, {0.999, 0, 0}});
  const mat k = m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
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
  EXPECT_EQ (p.size (), 3u);
}

TEST (write3mf, refuses)
{
  const mat v = m3 ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f = m3 ({{1, 2, 3}, {3, 2, 1}});
  const mat v2 = m3 ({{0, 0}, {1, 0}, {0, 1}}), f2 = m3 ({{1, 2}});
  const mat bigf = m3 ({{1, 2, 4}}), zerof = m3 ({{0, 1, 2}}), nanf = m3 ({{1, nan, 2}});
  const mat one = m3 ({{1, 0, 0}}), two = m3 ({{1, 0}, {0, 1}});
  // A colour row beyond the triangles is read for the palette only.
  const mat two3 = m3 ({{1, 0, 0}, {0, 1, 0}}), three = m3 ({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  auto place = [] (double child) { return m3 ({{child, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}); };
  const mat k1 = place (1), k2 = place (2), k0 = place (0.5), knan = place (nan);
  const mat k12 = m3 ({{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}});
  const mat k3 = place (3);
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
  for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; i++)
    EXPECT_EQ (errorof ([&] { checknodes (rows[i].nodes, "w"); }), rows[i].error) << "row " << i;
}

TEST (read3mftree, root)
{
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
  t = tree (model (two, "<item objectid='2'/><item objectid='1'/>"));
  ASSERT_EQ (t.size (), 3u);
  EXPECT_EQ (t[2].components, [] {
    dv r = row (2, ident);
    const dv s = row (1, ident);
    r.insert (r.end (), s.begin (), s.end ());
    return r;
  }());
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
  dv want = row (1, {0, 1, 0, -1, 0, 0, 0, 0, 1, 25.4, 50.8, 76.19999999999999});
  for (const dv &more : {row (2, ident), row (1, ident), row (3, ident)})
    want.insert (want.end (), more.begin (), more.end ());
  EXPECT_EQ (t[3].components, want);
}

TEST (read3mftree, colours)
{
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
  const std::string bad = "c: FILE is not a readable 3MF file.";
  // Sixty-four levels below the item read; sixty-five and a cycle do not.
  EXPECT_EQ (treeerror (chain (64, 1, tri)), "");
  EXPECT_EQ (treeerror (chain (65, 1, tri)), bad);
  EXPECT_EQ (treeerror (model (obj (1, placing (1)), "<item objectid='1'/>")), bad);
  EXPECT_EQ (treeerror (model (obj (1, tri), "<item objectid='2'/>")), bad);
  EXPECT_EQ (treeerror (model (obj (1, placing (3)), "<item objectid='1'/>")), bad);
  // No build: nothing would be read.
  EXPECT_EQ (treeerror ("<model><resources>" + obj (1, tri) + "</resources></model>"), bad);
}

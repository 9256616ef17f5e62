// STEP reading messages and warnings from small files written here, the
// placement of a component row, and names made unique.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include "assembly.h"
#include "failtext.h"
#include "guard.h"
#include "shapes.h"
#include "step.h"
#include "stepload.h"
#include "stepscan.h"

using namespace solid;

namespace {

struct tempdir
{
  std::string path;
  tempdir ()
  {
    char t[] = "/tmp/steptestXXXXXX";
    path = mkdtemp (t);
  }
  ~tempdir () { std::system (("rm -rf '" + path + "'").c_str ()); }
};

TopoDS_Shape square (double z)
{
  return BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, z), gp_Dir (0, 0, 1)), 0, 1, 0, 1).Face ();
}

TopoDS_Shape box (double x)
{
  return BRepPrimAPI_MakeBox (gp_Pnt (x, 0, 0), 1, 1, 1).Shape ();
}

// The failure text of body run shielded, or "" when it ran through.
template <class F>
std::string shieldedtext (F body)
{
  return failtext ([&] { shielded ("c", body); }, "");
}

struct heard
{
  std::vector<std::string> said;
  warnsink sink ()
  {
    return [this] (const std::string &t) { said.push_back (t); };
  }
};

TEST (step, readermessages)
{
  tempdir d;
  const std::string shell = d.path + "/shell.step", faces = d.path + "/faces.step",
                    mixed = d.path + "/mixed.step", bad = d.path + "/bad.step",
                    none = d.path + "/none.step";
  // The hull of a box without its solid: a closed free shell.
  TopExp_Explorer ex (box (0), TopAbs_SHELL);
  const TopoDS_Shape hull = ex.Current ();
  const TopoDS_Shape wire = BRepBuilderAPI_MakeEdge (gp_Pnt (9, 0, 0), gp_Pnt (9, 1, 0)).Edge ();
  EXPECT_EQ (shieldedtext ([&] {
               writestep (hull, shell, "shell", {}, {}, "c");
               writestep (gather ({square (0), square (2)}), faces, "faces", {}, {}, "c");
               writestep (gather ({box (0), square (5), wire}), mixed, "mixed", {}, {}, "c");
             }),
             "");
  std::ofstream (bad) << "ISO-10303-21;\nHEADER;\nthis is not STEP\n";
  std::ofstream (none) << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                          "FILE_NAME('','',(''),(''),'','','');\n"
                          "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\nENDSEC;\n"
                          "END-ISO-10303-21;\n";

  heard h;
  solidset s;
  // A closed shell comes back as a solid with no warning and no name.
  EXPECT_EQ (shieldedtext ([&] { s = readstep (shell, "c", h.sink ()); }), "");
  EXPECT_EQ (s.shape.ShapeType (), TopAbs_SOLID);
  EXPECT_TRUE (h.said.empty ());
  EXPECT_FALSE (s.named);

  EXPECT_EQ (shieldedtext ([&] { readstep (faces, "c", h.sink ()); }),
             "c: '" + faces + "' holds no solid, only 2 surfaces.");
  EXPECT_EQ (shieldedtext ([&] { s = readstep (mixed, "c", h.sink ()); }), "");
  ASSERT_EQ (h.said.size (), 1u);
  EXPECT_EQ (h.said[0],
             "c: '" + mixed
               + "' holds 1 surface and 1 curve besides its solids, which are left out.");
  EXPECT_EQ (s.shape.ShapeType (), TopAbs_SOLID);

  const std::string unread = "' as a STEP file.";
  EXPECT_EQ (shieldedtext ([&] { readstep (bad, "c", h.sink ()); }),
             "c: cannot read '" + bad + unread);
  EXPECT_EQ (shieldedtext ([&] { readstep (d.path + "/missing.step", "c", h.sink ()); }),
             "c: cannot read '" + d.path + "/missing.step" + unread);
  EXPECT_EQ (shieldedtext ([&] { readstep (d.path, "c", h.sink ()); }),
             "c: cannot read '" + d.path + unread);
  EXPECT_EQ (shieldedtext ([&] { readstep (none, "c", h.sink ()); }),
             "c: '" + none + "' holds no shape.");
  EXPECT_EQ (shieldedtext ([&] { readassembly (none, "r", "c", h.sink ()); }),
             "c: '" + none + "' holds no shape.");
  EXPECT_EQ (shieldedtext ([&] { readassembly (faces, "r", "c", h.sink ()); }),
             "c: '" + faces + "' holds no solid, only 2 surfaces.");
  EXPECT_EQ (h.said.size (), 1u);
}

// An assembly whose second part holds only a surface: the part and its
// component are dropped, the surface is counted once in one warning.
TEST (step, surfacepart)
{
  tempdir d;
  const std::string file = d.path + "/a.step";
  std::vector<treenode> nodes (4);
  nodes[0].name = "block";
  nodes[0].part.shape = box (0);
  nodes[1].name = "sheet";
  nodes[1].part.shape = square (3);
  nodes[2].name = "top";
  nodes[2].assembly = true;
  const comprow at = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  comprow sheet = at, moved = at;
  sheet[0] = 2;
  moved[1] = 4;
  nodes[2].table = {at, sheet, sheet, moved};
  nodes[2].compnames = {"a", "s", "t", "b"};
  nodes.pop_back ();
  heard h;
  std::vector<treenode> back;
  EXPECT_EQ (shieldedtext ([&] {
               writeassembly (nodes, file, "c");
               back = readassembly (file, "r", "c", h.sink ());
             }),
             "");
  ASSERT_EQ (back.size (), 2u);
  EXPECT_EQ (back[0].name, "block");
  EXPECT_EQ (back[1].name, "top");
  ASSERT_EQ (back[1].table.size (), 2u);
  EXPECT_EQ (back[1].compnames, std::vector<std::string> ({"a", "b"}));
  EXPECT_EQ (back[1].table[1][1], 4);
  ASSERT_EQ (h.said.size (), 1u);
  EXPECT_EQ (h.said[0], "c: '" + file + "' holds 1 surface besides its solids, which is left out.");
}

// A solid without a colour of its own takes its first coloured face's.
TEST (step, facecolour)
{
  tempdir d;
  const std::string file = d.path + "/f.step";
  EXPECT_EQ (
    shieldedtext ([&] {
      xdedoc doc;
      const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (doc.doc->Main ());
      const TopoDS_Shape b = box (0);
      const TDF_Label label = shapes->AddShape (b, false, true);
      TopExp_Explorer ex (b, TopAbs_FACE);
      ex.Next ();
      const TDF_Label face = shapes->AddSubShape (label, ex.Current ());
      XCAFDoc_DocumentTool::ColorTool (doc.doc->Main ())
        ->SetColor (face, Quantity_Color (0.2, 0.4, 0.6, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
      writedoc (doc, file, "faced", "c");
    }),
    "");
  heard h;
  solidset s;
  EXPECT_EQ (shieldedtext ([&] { s = readstep (file, "c", h.sink ()); }), "");
  ASSERT_TRUE (s.coloured);
  ASSERT_EQ (s.colours.size (), 1u);
  EXPECT_NEAR (s.colours[0][0], 0.2, 1e-6);
  EXPECT_NEAR (s.colours[0][1], 0.4, 1e-6);
  EXPECT_NEAR (s.colours[0][2], 0.6, 1e-6);
}

// A lone solid keeps its colour on the part label; given names it goes
// into a compound, so its name has a sub-shape label.
TEST (step, lonesolid)
{
  EXPECT_EQ (shieldedtext ([&] {
               xdedoc doc;
               const Handle (XCAFDoc_ShapeTool) shapes =
                 XCAFDoc_DocumentTool::ShapeTool (doc.doc->Main ());
               const Handle (XCAFDoc_ColorTool) colours =
                 XCAFDoc_DocumentTool::ColorTool (doc.doc->Main ());
               const TopoDS_Shape b = box (0);
               EXPECT_TRUE (storedshape (b, false).IsSame (b));
               const TDF_Label label = shapes->AddShape (b, false, true);
               colourpart (doc, label, b, {{0.5, 0.5, 0.5}});
               Quantity_Color c;
               EXPECT_TRUE (colours->GetColor (label, XCAFDoc_ColorGen, c));
               EXPECT_NEAR (c.Red (), 0.2140, 1e-4);  // sRGB 0.5, linear

               const TopoDS_Shape wrapped = storedshape (b, true);
               ASSERT_EQ (wrapped.ShapeType (), TopAbs_COMPOUND);
               const TDF_Label part = shapes->AddShape (wrapped, false, true);
               namepart (doc, part, wrapped, {"only"}, "c");
               TDF_Label sub;
               ASSERT_TRUE (shapes->FindSubShape (part, b, sub));
               // The label holds a stand-in for the name, which writedoc puts back.
               EXPECT_FALSE (labelname (sub).empty ());
               EXPECT_EQ (doc.names, std::vector<std::string> ({"only"}));
             }),
             "");
}

void expectrow (const std::array<double, 12> &got, const std::array<double, 12> &want)
{
  for (int k = 0; k < 12; k++)
    EXPECT_NEAR (got[k], want[k], 1e-12) << "column " << k + 2;
}

TEST (step, placementrow)
{
  // Scale 2 about the origin, then a translation: the translation stays,
  // the axes stay unit vectors.
  gp_Trsf s, t;
  s.SetScale (gp_Pnt (0, 0, 0), 2);
  t.SetTranslation (gp_Vec (1, 2, 3));
  expectrow (placementrow (t * s, "c"), {1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1});
  // A quarter turn about z placed at (4, 0, 0).
  gp_Trsf r;
  r.SetRotation (gp_Ax1 (gp_Pnt (4, 0, 0), gp_Dir (0, 0, 1)), M_PI / 2);
  expectrow (placementrow (r, "c"), {4, -4, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  gp_Trsf m;
  m.SetMirror (gp_Ax2 (gp_Pnt (0, 0, 0), gp_Dir (1, 0, 0)));
  EXPECT_EQ (shieldedtext ([&] { placementrow (m, "c"); }),
             "c: the file places a part mirrored, which a model.Assembly cannot.");
  // The row back to a placement: y columns are not read; zero and NaN axes
  // are Open CASCADE's zero-norm error.
  comprow row = {1, 4, 0, 0, 0, 1, 0, 9, 9, 9, 0, 0, 1};
  expectrow (placementrow (rowplacement (row), "c"), {4, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  for (const double bad : {0.0, std::nan ("")})
    {
      row[4] = row[5] = row[6] = bad;
      EXPECT_NE (shieldedtext ([&] { rowplacement (row); }).find ("zero norm"), std::string::npos);
    }
}

TEST (step, uniquename)
{
  std::set<std::string> taken;
  const char *want[] = {"bolt", "bolt_2", "bolt_3", "bolt_2_2", "nut"};
  const char *given[] = {"bolt", "bolt", "bolt", "bolt_2", "nut"};
  for (int i = 0; i < 5; i++)
    EXPECT_EQ (uniquename (taken, given[i]), want[i]);
}

}

// The text pass that stops what would crash or hang Open CASCADE's reader:
// each row a DATA section, damaged or not.
TEST (stepscan, damage)
{
  const std::string occurrence = "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','c','',";
  const struct
  {
    std::string data;
    bool damaged;
  } rows[] = {
    // references: a chain and a diamond are sound; any way back is not
    {"#1=A(#2,#3);#2=B(#3);#3=C((1.,2.,3.));", false},
    {"#1=ORIENTED_EDGE('',*,*,#1,.T.);", true},
    {"#1=A(#2);#2=ORIENTED_EDGE('',*,*,#1,.T.);", true},
    {"#5=A(#6);#6=B((#7,#9));#7=C(#8);#8=D(#6);#9=E();", true},
    {"#1=A(#99);", false},
    // nor through an assembly that holds itself
    {"#1=PD();#2=PD();#3" + occurrence + "#1,#2,$);", false},
    {"#1=PD();#2=PD();#3" + occurrence + "#1,#2,$);#4" + occurrence + "#2,#1,$);", true},
    // instance numbers as Open CASCADE reads them: as int, wrapping round
    {"#2147483647=A();#1=B(#2147483647);", false},
    {"#163=ORIENTED_EDGE('',*,*,#4294967459,.T.);", true},
    {"#1=A(#2147483648);", true},
    {"#4294967297=A();", true},
    {"#1=A(#123456789012345678901234567890);", true},
    // numbers: beyond 1e100 is damage, underflow and the rest are not
    {"#1=CARTESIAN_POINT('',(34.,1.E400,12.));", true},
    {"#1=DIRECTION('',(-1.E+309,0.,0.));", true},
    {"#1=CARTESIAN_POINT('',(1.E-400,-0.,1.E100));", false},
    {"#1=CARTESIAN_POINT('',(60.,-1.0000001E100,0.));", true},
    {"#1=CARTESIAN_POINT('',(60.,1.E200,0.));", true},
    {"#1=CARTESIAN_POINT('',(1.7976931348623157E308,0.,0.));", true},
    {"#1=A(1" + std::string (310, '0') + ".);", true},
    {"#1=A(1" + std::string (101, '0') + ");", true},
    // a keyword where a value stands; typed values are sound
    {"#1=CARTESIAN_POINT('',(34.,NAN,12.));", true},
    {"#1=CARTESIAN_POINT('',(-INF,0.,0.));", true},
    {"#1=CARTESIAN_POINT('',(0x1F,0.,0.));", true},
    {"#1=A(LENGTH_MEASURE (1.E-07),( B() C\n/* c */ (2) ));", false},
    // what is not a reference or a number
    {"#1=A('#1 and 1.E400; NAN ''(',\"0F\",.T.);/* #1=B(#1); 1.E999 */", false},
    {"#1=IFCWALL2E400(#2);#2=B();", false},
    // syntax: a name defined twice, parentheses that do not balance, text
    // that never ends
    {"#1=A();#2=B();#1=C();", true},
    {"#1=A((#2),#3-;#2=B();#3=C();", true},
    {"#1=A());", true},
    {"#1=A('never ends);", true},
    {"#1=A('never'\n'ends);", true},
    {"#1=A(); /* never ends", true},
  };
  for (const auto &r : rows)
    EXPECT_EQ (scanstep (r.data).damaged, r.damaged) << r.data;
}

// Paths as long as the bound are sound and one more instance is not, along
// references and along assembly levels; walked without recursion.
TEST (stepscan, deepest)
{
  const auto id = [] (std::size_t k) { return "#" + std::to_string (k); };
  for (const std::size_t n : {deepeststep, deepeststep + 1})
    {
      // A chain, its end written first, so the walk meets its lower part
      // before its head.
      std::string chain = id (n) + "=A();\n";
      for (std::size_t k = n - 1; k >= 1; k--)
        chain += id (k) + "=ORIENTED_EDGE('',*,*," + id (k + 1) + ",.T.);\n";
      EXPECT_EQ (scanstep (chain).damaged, n > deepeststep) << n;
      // n - 1 definitions, each the parent of the next: with the top
      // occurrence, n on the path.
      std::string tree;
      for (std::size_t k = 1; k < n; k++)
        tree += id (k) + "=PRODUCT_DEFINITION('design','',#0,#0);\n";
      for (std::size_t k = 1; k + 1 < n; k++)
        tree += id (n + k) + "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + std::to_string (k)
                + "','c','',/* parent */" + id (k) + "," + id (k + 1) + ",$);\n";
      EXPECT_EQ (scanstep (tree).damaged, n > deepeststep) << n;
    }
  // 200,000 in a chain, and closed into a ring.
  std::string text;
  for (int i = 1; i < 200000; i++)
    text += "#" + std::to_string (i) + "=A(#" + std::to_string (i + 1) + ");\n";
  EXPECT_TRUE (scanstep (text + "#200000=A();").damaged);
  EXPECT_TRUE (scanstep (text + "#200000=A(#1);").damaged);
}

TEST (stepscan, longest)
{
  // Quotes and doubled quotes count, line breaks do not, also between the
  // quotes of a doubled one, nor other tokens.
  EXPECT_EQ (scanstep ("#1=A('ab''c\r\nd',$);").longest, 8u);
  EXPECT_EQ (scanstep ("#1=A('ab'\n'c',\n'de');").longest, 7u);
  // A doubled quote before a comma or parenthesis counts as \X\27.
  EXPECT_EQ (scanstep ("#1=A('a'') ',$);").longest, 10u);
  EXPECT_EQ (scanstep ("#1=A(\"0123456789\");").longest, 0u);
}

TEST (stepscan, unwrap)
{
  // Breaks go inside strings, also beside and between doubled quotes and
  // in UTF-8; they stay between tokens and in comments, whose quotes open
  // nothing.
  const std::pair<std::string, std::string> rows[] = {
    {"#1=A('\xc3\n\xbc''\r\nx',\n'');", "#1=A('\xc3\xbc''x',\n'');"},
    {"#1=A('a'\n'b',\n'''\r\n''',\n'c');", "#1=A('a''b',\n'''''',\n'c');"},
    {"/* it's\n */#1=A('a\nb');\n", "/* it's\n */#1=A('ab');\n"},
    {"#1=A('a'') '' ,''\n)'',b''(');", "#1=A('a\\X\\27) \\X\\27 ,\\X\\27)\\X\\27,b''(');"},
    // double quotes between count as blanks there
    {"#1=A('a''\",b'' \" \n),c''\"x\",d''');", "#1=A('a\\X\\27\",b\\X\\27 \" ),c''\"x\",d''');"},
    {"#1=A();/* never\nends", "#1=A();/* never\nends"},
  };
  for (const auto &[in, want] : rows)
    {
      std::string t = in;
      unwrapstrings (t);
      EXPECT_EQ (t, want);
    }
}

// A break test that answers yes from its stopfrom-th call on (never for 0).
int breakcalls = 0, stopfrom = 0;
bool countedbreak ()
{
  return stopfrom > 0 && ++breakcalls >= stopfrom;
}

TEST (stepload, stops)
{
  tempdir dir;
  const std::string file = dir.path + "/b.step";
  writestep (box (0), file, "b", {}, {}, "c");
  std::ifstream in (file);
  std::stringstream text;
  text << in.rdbuf ();
  // The file is smaller than one window: the lexer asks once, when it first
  // fills its buffer, then each entity loaded asks, then the end of the read.
  // A stop asked at the first question ends the parse, and the end of the
  // read asks the second; one asked at the second question ends the loading
  // at its first entity. Either leaves the reader with no model.
  setbreaktest (countedbreak);
  for (const int from : {0, 1, 2})
    {
      breakcalls = 0;
      stopfrom = from;
      STEPControl_Reader reader;
      if (from == 0)
        {
          EXPECT_EQ (loadstep (reader, "b.step", text.str ()), IFSelect_RetDone);
          EXPECT_GT (reader.WS ()->Model ()->NbEntities (), 100);
          continue;
        }
      EXPECT_THROW (loadstep (reader, "b.step", text.str ()), interruption) << from;
      EXPECT_TRUE (reader.WS ()->Model ().IsNull ()) << from;
      EXPECT_EQ (breakcalls, 2) << from;
    }
  setbreaktest (nullptr);
}

TEST (stepscan, stops)
{
  // The text pass over a large file asks too.
  setbreaktest ([] { return true; });
  std::string text = "#1=A();";
  EXPECT_THROW (scanstep (text), interruption);
  EXPECT_THROW (unwrapstrings (text), interruption);
  setbreaktest (nullptr);
}

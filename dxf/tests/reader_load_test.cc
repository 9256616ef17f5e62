// The DXF loader without Octave: lines to pairs, sections, records, names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "failure.h"
#include "loader.h"
#include "scan.h"
#include "skips.h"
#include "utf8.h"

using namespace dxf;

namespace {

// The body must be whole code and value lines, each ended by a newline; one line too few would
// shift the pairing of everything after it.
std::string section (const char *name, const std::string &body)
{
  return std::string ("0\nSECTION\n2\n") + name + "\n" + body + "0\nENDSEC\n";
}

// Keeps the warnings beside the reader, so a test can check both after a parse, including one that
// failed.
struct Loaded
{
  Reader r;
  std::vector<std::string> warnings;
};

// Parses text as the file t.dxf; returns the failure message or "".
std::string attempt (Loaded &l, const std::string &text)
{
  // Set before the parse, since warnings about the header are raised while it runs.
  l.r.hooks.warn = [&l] (const std::string &m) { l.warnings.push_back (m); };
  try
    {
      // Both names turn up in the expected messages, as in "geom.read: 't.dxf' is empty."
      l.r.parse ("t.dxf", text, "geom.read");
    }
  catch (const failure &e)
    {
      // Only failure is turned into text. An exception of another type, such as one from a number
      // conversion, escapes and fails the test.
      return e.what ();
    }
  return "";
}

Reader loaded (const std::string &text)
{
  Loaded l;
  const std::string m = attempt (l, text);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_EQ (m, "");
  // A member of a local object is not moved implicitly on return, so without the call the reader
  // would be copied.
  return std::move (l.r);
}

std::string entities (const std::string &body)
{
  return section ("ENTITIES", body);
}

}

TEST (ReaderLoad, RefusesWhatIsNotAsciiDxf)
{
  const std::string bom = "\xEF\xBB\xBF";
  const struct
  {
    std::string text, message;
  } rows[] = {
    {"", "geom.read: 't.dxf' is empty."},
    {bom, "geom.read: 't.dxf' is empty."},
    {"AutoCAD Binary DXF\r\n\x1a", "geom.read: 't.dxf' is a binary DXF; only ASCII DXF is read."},
    {bom + "AutoCAD Binary DXF", "geom.read: 't.dxf' is a binary DXF; only ASCII DXF is read."},
    {"0\nSECTION\n2", "geom.read: 't.dxf' is malformed; group codes and values do not pair up."},
    {"1O\nx\n", "geom.read: 't.dxf' is malformed; line 1 is not a group code."},
    {"0\nSECTION\n\nHEADER\n", "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
    {"0\nA\n8 x\nB\n", "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
    {"0\nA\n+\nB\n", "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
    // Outside the 32-bit range: a message, never a stoi failure or wrap-around.
    {"0\nA\n0\nB\n4294967296\nC\n", "geom.read: 't.dxf' is malformed; line 5 is not a group code."},
    {"0\nA\n2147483648\nB\n", "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
    {"0\nA\n-2147483649\nB\n", "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
    {"0\nA\n99999999999999999999999\nB\n",
     "geom.read: 't.dxf' is malformed; line 3 is not a group code."},
  };
  for (const auto &row : rows)
    {
      // A new reader for each row, so nothing from a refused text carries over to the next.
      Loaded l;
      EXPECT_EQ (attempt (l, row.text), row.message) << row.text;
    }
}

TEST (ReaderLoad, PairsLinesAsWritten)
{
  // Blanks and tabs around a code, codes at the 32-bit bounds, raw values.
  Reader r = loaded (" \t0 \nSECTION\n2\nENTITIES\n0\nTEXT\n1\n word\n+2147483647\nx\n"
                     "-2147483648\ny\n0\nENDSEC\n");
  ASSERT_EQ (r.entities.size (), 1u);
  const Rec &t = r.entities[0];
  // The blank before the word stays: only code lines are trimmed when pairs are made, and values
  // are kept raw.
  EXPECT_EQ (t.str (1, ""), " word");
  EXPECT_EQ (t.str (2147483647, ""), "x");
  EXPECT_EQ (t.str (-2147483648, ""), "y");
  // The SECTION, its name, TEXT with its three values, and ENDSEC make seven; the section markers
  // are counted as pairs too.
  EXPECT_EQ (r.pairs.size (), 7u);
}

TEST (ReaderLoad, CrLfReadsLikeLf)
{
  const std::string lf = section ("HEADER", "9\n$INSUNITS\n70\n1\n")
                         + entities ("0\nLINE\n8\nwalls\n10\n1.5\n") + "0\nEOF\n";
  // The same text with each newline widened to CR LF, so a difference between the two readers can
  // only come from the line ends.
  std::string crlf;
  for (char c : lf)
    crlf += c == '\n' ? std::string ("\r\n") : std::string (1, c);
  Reader a = loaded (lf), b = loaded (crlf);
  // Must be fatal, because the loop below indexes b with the size of a.
  ASSERT_EQ (a.pairs.size (), b.pairs.size ());
  for (std::size_t i = 0; i < a.pairs.size (); i++)
    {
      EXPECT_EQ (a.pairs[i].code, b.pairs[i].code);
      // Values are otherwise raw, so a carriage return left on the line would show here.
      EXPECT_EQ (a.pairs[i].value, b.pairs[i].value);
    }
  EXPECT_EQ (b.entities.at (0).layer, "walls");
  EXPECT_EQ (b.scale, 25.4);
}

TEST (ReaderLoad, EndMarkerAndOddLines)
{
  // Anything after the end marker, in any case, is never looked at.
  Reader r = loaded (entities ("0\nLINE\n") + "0\n eof \nnot a code\n");
  // The line after the marker is no group code and would be refused if it were read.
  EXPECT_EQ (r.entities.size (), 1u);
  r = loaded (entities ("0\nLINE\n") + "0\nEOF\n1O\n");
  EXPECT_EQ (r.entities.size (), 1u);
  // An odd line count is fine when the last line is blank.
  r = loaded (entities ("0\nLINE\n") + " \t");
  EXPECT_EQ (r.entities.size (), 1u);
  // A single line of blanks is an odd count with a blank last line, so it loads as a drawing with
  // nothing in it, while a text of no bytes at all is refused as empty.
  r = loaded ("   ");
  EXPECT_TRUE (r.pairs.empty ());
  EXPECT_TRUE (r.entities.empty ());
  EXPECT_EQ (r.scale, 1.0);
  // A byte order mark is not part of the first code.
  r = loaded ("\xEF\xBB\xBF" + entities ("0\nLINE\n"));
  EXPECT_EQ (r.entities.size (), 1u);
}

TEST (ReaderLoad, UnitScale)
{
  const struct
  {
    const char *value;
    double scale;
    // A null pointer means that the row must raise no warning at all.
    const char *warning;
  } rows[] = {
    {"1", 25.4, nullptr},
    {" 6", 1000, nullptr},
    {"0", 1, nullptr},
    {"24", 1609347.2186944373, nullptr},
    {"25", 1,
     "geom.read: 't.dxf' declares $INSUNITS 25, which DXF does not define; it is read in "
     "millimetres."},
    {"-1", 1,
     "geom.read: 't.dxf' declares $INSUNITS -1, which DXF does not define; it is read in "
     "millimetres."},
    // Saturated, not wrapped round to 1 (inches).
    {"4294967297", 1,
     "geom.read: 't.dxf' declares $INSUNITS 2147483647, which DXF does not define; it is read in "
     "millimetres."},
    {"-4294967295", 1,
     "geom.read: 't.dxf' declares $INSUNITS -2147483648, which DXF does not define; it is read in "
     "millimetres."},
  };
  for (const auto &row : rows)
    {
      Loaded l;
      // The variable name is in lower case here and in capitals below, so its case must not
      // matter.
      EXPECT_EQ (
        attempt (l, section ("HEADER", std::string ("9\n$insunits\n70\n") + row.value + "\n")), "");
      // Exact comparison of doubles: the scale has to be the very constant, not a product that
      // comes close to it.
      EXPECT_EQ (l.r.scale, row.scale) << row.value;
      if (row.warning)
        EXPECT_EQ (l.warnings, std::vector<std::string> {row.warning});
      else
        EXPECT_TRUE (l.warnings.empty ()) << row.value;
    }
  Loaded l;
  // Blanks around the version and the code page go, and the version is put in capitals.
  attempt (l, section ("HEADER", "9\n$ACADVER\n1\n ac1015 \n9\n$DWGCODEPAGE\n3\n ANSI_1252 \n"
                                 "9\n$INSUNITS\n70\n1\n9\n$INSUNITS\n70\n5\n"));
  EXPECT_EQ (l.r.scale, 10);  // the last declaration wins
  EXPECT_EQ (l.r.acadver, "AC1015");
  EXPECT_EQ (l.r.codepage, "ANSI_1252");
  // Without a HEADER section the scale stays at its default of 1.
  EXPECT_EQ (loaded ("0\nLINE\n").scale, 1.0);
}

// Every unit code DXF defines, with the length of its unit in millimetres
// (unitless reads as millimetres).
TEST (ReaderLoad, EveryUnitCode)
{
  const struct
  {
    int code;
    // Used only to label a failure.
    const char *unit;
    double mm;
  } rows[] = {
    {0, "unitless", 1},
    {1, "inch", 25.4},
    {2, "foot", 304.8},
    {3, "mile", 1609344},
    {4, "millimetre", 1},
    {5, "centimetre", 10},
    {6, "metre", 1000},
    {7, "kilometre", 1000000},
    {8, "microinch", 2.54e-05},
    {9, "mil", 0.0254},
    {10, "yard", 914.4},
    {11, "angstrom", 1e-07},
    {12, "nanometre", 1e-06},
    {13, "micron", 0.001},
    {14, "decimetre", 100},
    {15, "decametre", 10000},
    {16, "hectometre", 100000},
    {17, "gigametre", 1e+12},
    {18, "astronomical unit", 149597870700000},
    {19, "light year", 9.4607304725808e+18},
    {20, "parsec", 3.085677581491367e+19},
    {21, "US survey foot", 304.8006096012192},
    {22, "US survey inch", 25.4000508001016},
    {23, "US survey yard", 914.4018288036576},
    {24, "US survey mile", 1609347.2186944373},
  };
  for (const auto &row : rows)
    {
      Loaded l;
      const std::string header = "9\n$INSUNITS\n70\n" + std::to_string (row.code) + "\n";
      EXPECT_EQ (attempt (l, section ("HEADER", header)), "");
      // Compared without a tolerance, so a factor worked out in a way that rounds differently
      // fails.
      EXPECT_EQ (l.r.scale, row.mm) << row.code << " " << row.unit;
      EXPECT_TRUE (l.warnings.empty ()) << row.code << " " << row.unit;
    }
}

TEST (ReaderLoad, Layers)
{
  // Five LAYER records give four layers, because the one without a name is left out. The LTYPE
  // record in the same table does not become a layer.
  Reader r =
    loaded (section ("TABLES", "0\nTABLE\n2\nLAYER\n"
                               "0\nLAYER\n2\n red \n62\n-5\n6\ncontinuous\n290\n0\n370\n25\n"
                               "0\nLAYER\n2\nfrozen\n62\n3\n70\n1\n6\nDashed\n"
                               "0\nLAYER\n62\n1\n"
                               "0\nLAYER\n2\nhuge\n62\n-1e300\n70\nnan\n370\n1e99\n"
                               "0\nLAYER\n2\nodd\n62\nnan\n"
                               "0\nLTYPE\n2\nDASHED\n"
                               "0\nENDTAB\n"));
  ASSERT_EQ (r.layers.size (), 4u);
  const auto &a = r.layers[0], &b = r.layers[1], &c = r.layers[2], &d = r.layers[3];
  EXPECT_EQ (a.name, "red");
  // The sign and the size of code 62 are read apart: -5 means colour 5 on a layer that is switched
  // off.
  EXPECT_EQ (a.colour, 5);
  EXPECT_FALSE (a.visible);
  // Only the spelling of "continuous" is normalised; "Dashed" below keeps its case.
  EXPECT_EQ (a.linetype, "CONTINUOUS");
  EXPECT_FALSE (a.plot);
  EXPECT_EQ (a.lineweight, 25);
  EXPECT_EQ (b.colour, 3);
  // Hidden by code 70 with value 1, although its colour is positive.
  EXPECT_FALSE (b.visible);
  EXPECT_EQ (b.linetype, "Dashed");
  // Code 290 is absent from this record, so plotting is on by default; the missing 370 likewise
  // gives -3.
  EXPECT_TRUE (b.plot);
  EXPECT_EQ (b.lineweight, -3);
  // Hostile numbers saturate instead of overflowing.
  EXPECT_EQ (c.colour, 7);
  // The colour -1e300 is unusable and falls back to 7, but its sign still hides the layer.
  EXPECT_FALSE (c.visible);
  EXPECT_EQ (c.lineweight, 2147483647);
  EXPECT_EQ (d.colour, 7);
  // A colour of nan also falls back to 7, and having no minus sign it leaves the layer visible.
  EXPECT_TRUE (d.visible);
  EXPECT_EQ (d.linetype, "CONTINUOUS");
}

TEST (ReaderLoad, RecordsAndChildren)
{
  Reader r = loaded (entities (
    "0\nVERTEX\n10\n9\n"
    "0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n1\n0\nVERTEX\n10\n2\n0\nvertex\n10\n3\n0\nSEQEND\n"
    "0\nINSERT\n2\nb\n0\nATTRIB\n1\nx\n0\nSEQEND\n"
    "0\nLINE\n8\nfirst\n8\n second \n62\n 3x\n370\n99999999999\n67\n1\n5\n 1f \n"
    "0\nVERTEX\n10\n4\n"));
  // The first and last VERTEX stand outside a polyline and are dropped, which leaves the POLYLINE,
  // the INSERT and the LINE.
  ASSERT_EQ (r.entities.size (), 3u);
  EXPECT_EQ (r.entities[0].type, "POLYLINE");
  ASSERT_EQ (r.entities[0].children.size (), 3u);
  // Record types are put in capitals, so the "vertex" in lower case is taken as a child too.
  EXPECT_EQ (r.entities[0].children[2].type, "VERTEX");
  EXPECT_EQ (r.entities[0].children[2].num (10, 0), 3);
  EXPECT_EQ (r.entities[1].type, "INSERT");
  // The ATTRIB and its SEQEND are consumed without being kept, neither as children nor as entities
  // of their own.
  EXPECT_TRUE (r.entities[1].children.empty ());
  const Rec &l = r.entities[2];
  // With code 8 given twice, the layer field takes the last value, trimmed, while str returns the
  // first one.
  EXPECT_EQ (l.layer, "second");
  EXPECT_EQ (l.str (8, ""), "first");
  // Reading stops at the first character that is not part of the number, so " 3x" is 3.
  EXPECT_EQ (l.colour, 3);
  EXPECT_EQ (l.lineweight, 2147483647);
  EXPECT_TRUE (l.paperspace);
  // Handles are trimmed and put in capitals, which lets them be compared with the handles that
  // groups list.
  EXPECT_EQ (l.handle, "1F");
  // The default when a record has no code 6.
  EXPECT_EQ (l.linetype, "BYLAYER");
  EXPECT_TRUE (l.children.empty ());
}

TEST (ReaderLoad, ExtendedDataAndApplicationGroups)
{
  Reader r =
    loaded (entities ("0\nLINE\n102\n{ACAD_REACTORS\n330\n1A\n330\n1B\n102\n}\n8\nkept\n"
                      "1001\nACAD\n1000\nforeign\n1001\n TAVORINE \n1000\ngeom.Path\n1011\n1\n"
                      "1001\nOTHER\n1000\ndropped\n"
                      // An application group left open ends with its record.
                      "0\nARC\n102\n{ACAD_XDICTIONARY\n360\n2\n"
                      "0\nCIRCLE\n8\nafter\n40\n2\n"));
  ASSERT_EQ (r.entities.size (), 3u);
  const Rec &l = r.entities[0];
  // Only the layer is left: the 102 group went with both its 330 values, and codes from 1001 on
  // are kept apart in xdata.
  ASSERT_EQ (l.pairs.size (), 1u);
  EXPECT_EQ (l.pairs[0].code, 8);
  // The three pairs from the TAVORINE name up to the next 1001. The data of ACAD before it and of
  // OTHER after it is dropped.
  ASSERT_EQ (l.xdata.size (), 3u);
  EXPECT_EQ (l.xdata[0].code, 1001);
  // The application name is matched and stored without the blanks around it.
  EXPECT_EQ (l.xdata[0].value, "TAVORINE");
  EXPECT_EQ (l.xdata[1].value, "geom.Path");
  // The open 102 group takes the rest of the ARC with it, its 360 value included, but must not
  // reach into the CIRCLE.
  EXPECT_TRUE (r.entities[1].pairs.empty ());
  EXPECT_EQ (r.entities[2].layer, "after");
  EXPECT_EQ (r.entities[2].num (40, 0), 2);
}

TEST (ReaderLoad, BlocksSectionsAndGroups)
{
  Reader r = loaded (section ("BLOCKS",
                              "0\nLINE\n"  // before any block: dropped
                              "0\nBLOCK\n2\n bolt \n10\n1.5\n20\n-2\n0\nCIRCLE\n0\nENDBLK\n"
                              "0\nBLOCK\n2\nopen\n0\nLINE\n0\nARC\n"
                              "0\nBLOCK\n2\nnext\n0\nPOINT\n0\nENDBLK\n0\nLINE\n")
                     + entities ("0\nLINE\n") + "0\nSECTION\n2\nCLASSES\n0\nLINE\n0\nENDSEC\n"
                     + entities ("0\nARC\n0\nCIRCLE\n")
                     + section ("OBJECTS",
                                "0\nGROUP\n340\n1a\n1001\nTAVORINE\n1000\ngeom.Path\n"
                                "0\nGROUP\n340\n1B\n"
                                "0\nGROUP\n340\n 2c \n340\n2D\n1001\nTAVORINE\n")
                     + "0\nSECTION\n0\nLINE\n"
                     + "0\nSECTION\n2\nENTITIES\n0\nARC\n0\nCIRCLE\n0\nPOINT\n");  // no ENDSEC
  ASSERT_EQ (r.blocks.size (), 3u);
  EXPECT_EQ (r.blocks[0].name, "bolt");
  EXPECT_EQ (r.blocks[0].x, 1.5);
  EXPECT_EQ (r.blocks[0].y, -2);
  ASSERT_EQ (r.blocks[0].entities.size (), 1u);
  // A block without ENDBLK is closed by the next BLOCK and keeps its LINE and ARC.
  EXPECT_EQ (r.blocks[1].entities.size (), 2u);
  // Only the POINT; the LINE after ENDBLK belongs to no block and is dropped.
  EXPECT_EQ (r.blocks[2].entities.size (), 1u);
  // Every ENTITIES section counts, in file order, also one that runs to
  // the end.
  std::vector<std::string> types;
  for (const Rec &e : r.entities)
    types.push_back (e.type);
  // The LINE in CLASSES and the one in the section without a name are missing here, since neither
  // stands in an ENTITIES section.
  EXPECT_EQ (types, (std::vector<std::string> {"LINE", "ARC", "CIRCLE", "ARC", "CIRCLE", "POINT"}));
  // The group holding 1B has no TAVORINE data and is left out.
  ASSERT_EQ (r.groups.size (), 2u);
  EXPECT_EQ (r.groups[0].handles, std::vector<std::string> {"1A"});
  EXPECT_EQ (r.groups[1].handles, (std::vector<std::string> {"2C", "2D"}));
  // The application name alone is enough for a group to be kept.
  EXPECT_EQ (r.groups[1].xdata.size (), 1u);
}

TEST (ReaderLoad, XFrame)
{
  // Code 1013 appears three times. The first starts one vector and the second starts the other,
  // while the third only overwrites the x of the second vector, turning its 0 into 7.
  const std::vector<Pair> xd = {{1001, "TAVORINE"}, {1000, "geom.Region"}, {1011, "1"},
                                {1021, "2"},        {1031, "x"},           {1013, "1"},
                                {1023, "0.5"},      {1033, "0"},           {1013, "0"},
                                {1023, "0"},        {1033, " -1"},         {1013, "7"}};
  const XFrame f = xframe (xd);
  EXPECT_EQ (f.classname, "geom.Region");
  EXPECT_TRUE (f.hasorigin);
  EXPECT_EQ (f.origin.x, 1);
  EXPECT_EQ (f.origin.y, 2);
  // The text "x" is no number, so the coordinate reads as 0 and the origin still counts as given.
  EXPECT_EQ (f.origin.z, 0);
  EXPECT_EQ (f.first.x, 1);
  EXPECT_EQ (f.first.y, 0.5);
  EXPECT_TRUE (f.hassecond);
  EXPECT_EQ (f.second.x, 7);
  EXPECT_EQ (f.second.z, -1);
  const XFrame g = xframe ({{1001, "TAVORINE"}, {1013, "1"}});
  // A single vector sets neither flag, so a caller can tell that the frame is incomplete.
  EXPECT_FALSE (g.hasorigin);
  EXPECT_FALSE (g.hassecond);
  EXPECT_EQ (g.classname, "");
}

TEST (ReaderLoad, DecodesNames)
{
  const std::string body = entities ("0\nLINE\n8\nM\xE4hle\n6\nd\\U+00E9j\\U+00E0\n"
                                     "0\nINSERT\n2\nbl\xE4\n1\nt\xE4\n"
                                     "0\nTEXT\n1\nt\xE4\n2\nn\xE4\n");
  // One entry for each call of the recode hook, which shows how often the reader asks as well as
  // the code page it names.
  std::vector<std::string> pages;
  auto read = [&] (const char *header) {
    Reader r;
    // Stands in for iconv and ignores the code page: the byte E4 becomes a two-byte UTF-8
    // character and other bytes are copied.
    r.hooks.recode = [&pages] (const std::string &bytes, const std::string &cp, std::string &out) {
      pages.push_back (cp);
      out.clear ();
      for (unsigned char c : bytes)
        if (c == 0xE4)
          out += "\xC3\xA4";
        else
          out += static_cast<char> (c);
      return true;
    };
    r.parse ("t.dxf", section ("HEADER", header) + body, "geom.read");
    return r;
  };
  // Each record made once: a block name is decoded as the file is read, a
  // layer as its record is made, and only names with bytes beyond ASCII.
  Reader r = read ("9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nansi_1252\n");
  // Copies, because looking at an entity makes its record; each is looked at once here so that the
  // calls can be counted.
  const Rec line = r.entities[0], insert = r.entities[1], text = r.entities[2];
  EXPECT_EQ (line.layer, "M\xC3\xA4hle");
  // Written in plain ASCII with escapes, this name is decoded without a call of the hook.
  EXPECT_EQ (line.linetype, "d\xC3\xA9j\xC3\xA0");
  EXPECT_EQ (insert.str (2, ""), "bl\xC3\xA4");
  EXPECT_EQ (insert.str (1, ""), "t\xE4");  // texts stay raw
  EXPECT_EQ (text.str (2, ""), "n\xE4");    // not a block reference
  // One call for the block name in the INSERT and one for the layer of the LINE. The raw texts of
  // the INSERT and the TEXT cause none.
  EXPECT_EQ (pages, (std::vector<std::string> {"CP1252", "CP1252"}));
  // Made again, a record's names are not decoded again.
  EXPECT_EQ (r.entities[0].layer, line.layer);
  EXPECT_EQ (pages.size (), 2u);
  pages.clear ();
  // AC1021 and later are UTF-8 already; a byte that is not stands for U+FFFD.
  r = read ("9\n$ACADVER\n1\nAC1021\n9\n$DWGCODEPAGE\n3\nANSI_1252\n");
  EXPECT_EQ (r.entities[0].layer, "M\xEF\xBF\xBDhle");
  // The declared ANSI_1252 is passed over for this version, so the hook is not called.
  EXPECT_TRUE (pages.empty ());
  // Older files without a code page, R12 by default, are read as the
  // Western one.
  for (const char *header : {"9\n$ACADVER\n1\nAC1015\n", "", "9\n$DWGCODEPAGE\n3\n \n"})
    {
      // Cleared for each header, since the calls are counted per file.
      pages.clear ();
      r = read (header);
      EXPECT_EQ (r.entities[0].layer, "M\xC3\xA4hle") << header;
      EXPECT_EQ (pages, (std::vector<std::string> {"CP1252", "CP1252"})) << header;
    }
  pages.clear ();
  // Other code pages by the names iconv knows them, asked once whether it
  // does.
  r = read ("9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nGB2312\n");
  EXPECT_EQ (r.entities[0].layer, "M\xC3\xA4hle");
  // One call to ask about the page and two for the names. CP1252 above needed no such question.
  EXPECT_EQ (pages, (std::vector<std::string> {"CP936", "CP936", "CP936"}));
}

TEST (ReaderLoad, CodePageNames)
{
  const struct
  {
    // Names are trimmed and compared in any case. The prefixes ANSI_ and DOS turn into CP only
    // when digits alone follow, so "ANSI_" and "DOS85x" are merely put in capitals, as is an
    // unknown name such as "KLINGON".
    const char *dxf, *iconv;
  } rows[] = {
    {"ANSI_1252", "CP1252"},     {"ansi_1251", "CP1251"},
    {" DOS850 ", "CP850"},       {"dos437", "CP437"},
    {"DOS932", "CP932"},         {"ANSI_1361", "JOHAB"},
    {"ISO8859-1", "ISO-8859-1"}, {"iso8859_15", "ISO-8859-15"},
    {"MAC-ROMAN", "MACINTOSH"},  {"BIG5", "CP950"},
    {"KSC5601", "CP949"},        {"GB2312", "CP936"},
    {"ascii", "CP1252"},         {"UTF8", "UTF-8"},
    {"CP850", "CP850"},          {"ANSI_", "ANSI_"},
    {"DOS85x", "DOS85X"},        {"KLINGON", "KLINGON"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (iconvname (r.dxf), r.iconv) << r.dxf;
}

// Every name and text the reader gives is UTF-8: recoded from a code page
// iconv knows, else read as ANSI_1252 with one warning; bytes a UTF-8 file
// gets wrong, and escaped surrogates without their partner, as U+FFFD.
TEST (ReaderLoad, AlwaysUTF8)
{
  // A stand-in for iconv that knows code page 850 alone, and of it the
  // bytes the file holds.
  auto cp850 = [] (const std::string &bytes, const std::string &cp, std::string &out) {
    // Returning false says that the page is not known, which sends the reader to its fallback.
    if (cp != "CP850")
      return false;
    out.clear ();
    for (unsigned char c : bytes)
      out += c == 0x81   ? "\xC3\xBC"
             : c == 0x80 ? "\xC3\x87"
             : c == 0x9D ? "\xC3\x98"
             : c == 0xE9 ? "\xC3\x9A"
                         : std::string (1, char (c));
    return true;
  };
  // The byte 0x81 has a letter in code page 850 but none in ANSI_1252, so the layer name shows
  // which of the two was used.
  const std::string body =
    entities ("0\nLINE\n8\nM\x81hle\n0\nTEXT\n8\nM\x81hle\n1\n\x80 \x9D\xE9\n");
  auto header = [] (const char *version, const char *page) {
    return section ("HEADER", std::string ("9\n$ACADVER\n1\n") + version + "\n9\n$DWGCODEPAGE\n3\n"
                                + page + "\n");
  };
  const struct
  {
    const char *version, *page;
    // Whether the reader gets a recode hook. Without one it reads the text as ANSI_1252 and does
    // not warn, because nothing has told it that the page is unknown.
    bool hook;
    const char *layer, *text;
    int warnings;
  } rows[] = {
    {"AC1015", "DOS850", true, "M\xC3\xBChle", "\xC3\x87 \xC3\x98\xC3\x9A", 0},
    // Not known to iconv: ANSI_1252, whose free bytes are the C1 controls.
    {"AC1015", "DOS999", true, "M\xC2\x81hle", "\xE2\x82\xAC \xC2\x9D\xC3\xA9", 1},
    {"AC1015", "ANSI_1252", true, "M\xC2\x81hle", "\xE2\x82\xAC \xC2\x9D\xC3\xA9", 0},
    {"AC1015", "DOS850", false, "M\xC2\x81hle", "\xE2\x82\xAC \xC2\x9D\xC3\xA9", 0},
    {"AC1021", "DOS850", true, "M\xEF\xBF\xBDhle", "\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD", 0},
  };
  for (const auto &row : rows)
    {
      Loaded l;
      if (row.hook)
        l.r.hooks.recode = cp850;
      ASSERT_EQ (attempt (l, header (row.version, row.page) + body), "") << row.page;
      const Rec line = l.r.entities[0], text = l.r.entities[1];
      EXPECT_EQ (line.layer, row.layer) << row.version << " " << row.page;
      EXPECT_EQ (text.layer, row.layer) << row.version << " " << row.page;
      // The text has to go through decode here, since str returns it as raw bytes; the layers are
      // decoded already.
      EXPECT_EQ (l.r.decode (text.str (1, "")), row.text) << row.version << " " << row.page;
      // Counted after two layers and a text have been decoded, so a warning for each decoded
      // string would show up as more than one. Fatal, because the check below reads the first
      // warning.
      ASSERT_EQ (l.warnings.size (), std::size_t (row.warnings)) << row.page;
      if (row.warnings)
        {
          EXPECT_EQ (l.warnings[0], "geom.read: 't.dxf' declares $DWGCODEPAGE DOS999, which is "
                                    "not a known code page; its texts are read as ANSI_1252.");
        }
    }
  // A file without high bytes asks nothing and warns of nothing.
  Loaded l;
  l.r.hooks.recode = cp850;
  // The page is as unknown as before, but with ASCII names alone the question does not come up.
  ASSERT_EQ (attempt (l, header ("AC1015", "DOS999") + entities ("0\nLINE\n8\nplain\n")), "");
  EXPECT_EQ (l.r.entities[0].layer, "plain");
  EXPECT_TRUE (l.warnings.empty ());
  // Invalid bytes and lone surrogates never reach a caller.
  Reader r;
  // Nothing is parsed here: the version by itself makes decode take the bytes as UTF-8.
  r.acadver = "AC1021";
  // In order: an overlong form, a surrogate encoded as UTF-8, a high surrogate alone, a pair in
  // the wrong order, and U+110000, which is above the last code point U+10FFFF.
  for (const char *raw :
       {"\xC0\x80", "a\xED\xA0\xBDz", "\\U+D83D", "\\U+DE00\\U+D83D", "\xF4\x90\x80\x80"})
    {
      const std::string d = r.decode (raw);
      EXPECT_NE (d.find ("\xEF\xBF\xBD"), std::string::npos) << raw;
      // Finding U+FFFD is not enough, as stray bytes could still stand beside it; the whole result
      // has to be valid.
      EXPECT_TRUE (validutf8 (d)) << raw;
    }
  // A proper pair is joined: 0x10000 plus 0x3D times 0x400 plus 0x200 is U+1F600.
  EXPECT_EQ (r.decode ("\\U+D83D\\U+DE00"), "\xF0\x9F\x98\x80");
}

TEST (ReaderLoad, Unescape)
{
  const struct
  {
    // An escape needs a capital U and exactly four hex digits, which may be in either case. Text
    // that falls short, such as "\\U+12G4", is left as it stands.
    const char *in, *out;
  } rows[] = {
    {"caf\\U+00E9", "caf\xC3\xA9"},
    {"\\U+00e9\\U+0041", "\xC3\xA9"
                         "A"},
    {"\\U+20AC", "\xE2\x82\xAC"},
    {"\\U+D83D\\U+DE00!", "\xF0\x9F\x98\x80!"},
    {"\\U+D83Dx", "\xEF\xBF\xBD"
                  "x"},  // a surrogate alone is no character: U+FFFD
    {"\\U+DE00", "\xEF\xBF\xBD"},
    {"\\U+12G4", "\\U+12G4"},
    {"\\U+12", "\\U+12"},
    {"\\u+00E9", "\\u+00E9"},
    {"plain", "plain"},
  };
  for (const auto &row : rows)
    EXPECT_EQ (unescape (row.in), row.out) << row.in;
}

TEST (ReaderLoad, Numbers)
{
  const struct
  {
    // Leading blanks are skipped and trailing text is ignored, so "  -2e3xyz" is -2000. Overflow
    // counts as a number and gives infinity, while a text with no number at its start is refused.
    const char *text;
    bool ok;
    double x;
  } nums[] = {
    {"1.5", true, 1.5},  {"  -2e3xyz", true, -2000}, {"+.5", true, 0.5},        {"abc", false, 0},
    {"", false, 0},      {"+-1", false, 0},          {"1e400", true, HUGE_VAL}, {"0x10", true, 16},
    {" nan", true, NAN}, {"-inf", true, -HUGE_VAL},
  };
  for (const auto &row : nums)
    {
      double x = 0;
      EXPECT_EQ (readnum (row.text, x), row.ok) << row.text;
      // For a refused text the value is not checked, only the answer.
      if (! row.ok)
        continue;
      // NaN is not equal to itself, so EXPECT_EQ could not pass for that row.
      if (std::isnan (row.x))
        EXPECT_TRUE (std::isnan (x));
      else
        EXPECT_EQ (x, row.x) << row.text;
    }
  const struct
  {
    const char *text;
    // Unlike readnum, readint cannot report a failure: a text without a number gives 0. The lowest
    // int is written as a difference because 2147483648 does not fit an int.
    int n;
  } ints[] = {
    {" 42abc", 42},
    {"-7", -7},
    {"x", 0},
    {"99999999999", 2147483647},
    {"-99999999999", -2147483647 - 1},
    {"\t+3", 3},
  };
  for (const auto &row : ints)
    EXPECT_EQ (readint (row.text), row.n) << row.text;
  const struct
  {
    // Converting a double outside the int range is undefined in C++, so toint has to handle NaN
    // and huge values before the cast. Values in range are cut towards zero: -3.9 gives -3.
    double x;
    int n;
  } casts[] = {
    {NAN, 0},
    {HUGE_VAL, 2147483647},
    {-HUGE_VAL, -2147483647 - 1},
    {1e300, 2147483647},
    {-1e300, -2147483647 - 1},
    {-3.9, -3},
    {2147483646.5, 2147483646},
  };
  for (const auto &row : casts)
    EXPECT_EQ (toint (row.x), row.n) << row.x;
}

TEST (ReaderLoad, FilesThatAreNotFiles)
{
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six X
  // characters.
  char dir[] = "/tmp/readerXXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  const std::string d = dir, fifo = d + "/pipe";
  // Opening a pipe for reading normally waits for a writer, and there is none here; the test would
  // hang if load opened the path before finding out what it is.
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  const struct
  {
    // In the last row a zero byte follows the name of the pipe. A C call would stop at that byte
    // and see the pipe itself, while the message has to show the whole path, with the byte written
    // as a backslash and 0.
    std::string path, message;
  } rows[] = {
    {d, "geom.read: '" + d + "' is not a file."},
    {fifo, "geom.read: '" + fifo + "' is not a file."},  // must not block
    {d + "/none.dxf", "geom.read: cannot find file '" + d + "/none.dxf'."},
    {fifo + std::string (1, '\0') + "x", "geom.read: '" + fifo + "\\0x' is not a file."},
  };
  for (const auto &row : rows)
    {
      Reader r;
      try
        {
          r.load (row.path, "geom.read");
          ADD_FAILURE () << row.path;
        }
      catch (const failure &e)
        {
          EXPECT_EQ (std::string (e.what ()), row.message);
        }
    }
  // The pipe goes first, because rmdir only removes an empty directory.
  unlink (fifo.c_str ());
  rmdir (dir);
}

TEST (ReaderLoad, ForeignFiles)
{
  const std::string data = DATA_DIR;
  Reader r;
  r.load (data + "/foreign_r2000.dxf", "geom.read");
  EXPECT_EQ (r.acadver, "AC1015");
  EXPECT_EQ (r.codepage, "ANSI_1252");
  EXPECT_EQ (r.scale, 1.0);
  std::vector<std::string> types;
  for (const Rec &e : r.entities)
    types.push_back (e.type);
  // The whole list is compared in order, so the indices used below are known to mean these types.
  EXPECT_EQ (types, (std::vector<std::string> {"LINE", "LINE", "CIRCLE", "ARC", "ARC", "LWPOLYLINE",
                                               "LWPOLYLINE", "POLYLINE", "POLYLINE", "INSERT",
                                               "TEXT", "LINE"}));
  // Entities 7 and 8 are the two POLYLINE records; their vertices are children and so do not
  // appear in the list of types.
  EXPECT_EQ (r.entities[7].children.size (), 3u);
  EXPECT_EQ (r.entities[8].children.size (), 3u);
  EXPECT_EQ (r.entities[0].layer, "lines");
  bool bolt = false;
  // Other blocks may be present; one called bolt with a single entity is enough.
  for (const auto &b : r.blocks)
    bolt = bolt || (b.name == "bolt" && b.entities.size () == 1);
  EXPECT_TRUE (bolt);

  Reader inch;
  inch.load (data + "/foreign_inch.dxf", "geom.read");
  EXPECT_EQ (inch.scale, 25.4);

  Reader u;
  u.load (data + "/foreign_ac1024.dxf", "geom.read");
  EXPECT_EQ (u.acadver, "AC1024");
  // The name comes out as UTF-8 although this reader has no recode hook, since AC1024 is later
  // than AC1021.
  EXPECT_EQ (u.entities.at (0).layer, "W\xC3\xA4nde");

  Reader b;
  try
    {
      b.load (data + "/foreign_binary.dxf", "geom.read");
      ADD_FAILURE ();
    }
  catch (const failure &e)
    {
      EXPECT_EQ (std::string (e.what ()),
                 "geom.read: '" + data
                   + "/foreign_binary.dxf' is a binary DXF; only ASCII DXF is read.");
    }
}

TEST (ReaderLoad, SurvivesDamagedFiles)
{
  // Cut short anywhere or with bytes changed, a file either loads or fails
  // with a message; under the sanitizers nothing reads out of bounds.
  std::string text;
  {
    // Opened in binary mode so that cuts and changed bytes fall on the bytes as stored.
    std::FILE *f = std::fopen ((std::string (DATA_DIR) + "/written_groups.dxf").c_str (), "rb");
    ASSERT_NE (f, nullptr);
    char buf[4096];
    for (std::size_t n; (n = std::fread (buf, 1, sizeof buf, f)) > 0;)
      text.append (buf, n);
    std::fclose (f);
  }
  // Records are made only when looked at: every one is, and its children.
  auto survive = [] (const std::string &t) {
    Reader r;
    try
      {
        r.parse ("t.dxf", t, "geom.read");
      }
    catch (const failure &)
      {
        return;
      }
    for (const Rec &e : r.entities)
      (void)e;
    for (const Reader::Blk &b : r.blocks)
      for (const Rec &e : b.entities)
        (void)e;
  };
  // Steps of 97 bytes put the cuts at varied points within lines and pairs. The first cut leaves
  // an empty text.
  for (std::size_t cut = 0; cut < text.size (); cut += 97)
    survive (text.substr (0, cut));
  // A small generator with a fixed start, so the same 300 damaged texts come up in each run.
  unsigned seed = 12345;
  // Chosen to upset the structure: line ends shift the pairing, digits and the minus sign alter
  // codes, and the brace can alter how an application group opens.
  const char bytes[] = {'\n', '\r', '0', '-', ' ', '{', '\0', '\xff', '9', 'E'};
  for (int k = 0; k < 300; k++)
    {
      std::string t = text;
      for (int j = 0; j < 8; j++)
        {
          seed = seed * 1103515245u + 12345u;
          // One state supplies both the position and the new byte, from different shifts. The
          // arithmetic is unsigned, where overflow wraps by definition.
          t[(seed >> 8) % t.size ()] = bytes[(seed >> 4) % sizeof bytes];
        }
      survive (t);
    }
}

TEST (ReaderLoad, LongFilesCanBeInterrupted)
{
  // The Octave layer's poll raises Ctrl-C's interrupt; here a plain throw.
  std::string body;
  // Long enough, at 400000 lines, for the parse to poll more than once.
  for (int k = 0; k < 200000; k++)
    body += "0\nPOINT\n";
  Reader r;
  int polls = 0;
  r.hooks.poll = [&polls] () {
    // Thrown on the second call, so a reader that polls only once at the start fails the test. An
    // int is not a failure, which shows that parse lets foreign exceptions through unchanged.
    if (++polls == 2)
      throw 7;
  };
  EXPECT_THROW (r.parse ("t.dxf", entities (body), "geom.read"), int);
}

TEST (ReaderSkips, CountsInOrderOfFirstOccurrence)
{
  Skips s;
  s.add ("invalid SPLINE");
  s.add ("mirrored INSERT");
  s.add ("invalid SPLINE");
  s.add ("Invalid SPLINE");
  // Labels are compared with their case, so "Invalid SPLINE" gets an entry of its own. A repeated
  // label keeps its first place.
  EXPECT_EQ (s.labels,
             (std::vector<std::string> {"invalid SPLINE", "mirrored INSERT", "Invalid SPLINE"}));
  // Runs parallel to the labels: the 2 at index 0 belongs to "invalid SPLINE".
  EXPECT_EQ (s.counts, (std::vector<double> {2, 1, 1}));
}

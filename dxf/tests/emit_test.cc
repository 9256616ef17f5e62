// The composed file text: the smallest R12 and R2000 files against golden
// texts, the common head of an entity, LTYPE records, tables, blocks, groups
// and their handles.
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failure.h"
#include "groups.h"
#include "writer.h"

using namespace dxf;

namespace {

// By-layer colour (256) and lineweight -1, for entities whose look does not matter to the test.
const Attr plain {"0", "CONTINUOUS", 256, -1};

// Binary mode keeps the line endings as stored, so the comparison is byte for byte. A file that
// cannot be opened gives an empty string, and the test then fails on the comparison.
std::string golden (const std::string &name)
{
  std::ifstream f (std::string (DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf ();
  return s.str ();
}

// The records (each from its group 0 up to the next) of one section.
std::vector<Pairs> records (const std::string &text, const std::string &section)
{
  // Pairs before the section are skipped, and so are any between its name and the first group 0. A
  // section that is absent or has no records gives an empty vector.
  const Pairs g = parse (text);
  std::vector<Pairs> r;
  bool in = false;
  for (std::size_t i = 0; i < g.size (); i++)
    {
      // A section opens at a group 2 with its name directly after the SECTION pair. Checking the
      // pair before keeps a layer or block of the same name from opening it, and i > 0 keeps g[i -
      // 1] in range. The name pair itself is not part of a record.
      if (! in)
        {
          in = g[i].code == 2 && g[i].value == section && i > 0 && g[i - 1].value == "SECTION";
          continue;
        }
      if (g[i].code == 0 && g[i].value == "ENDSEC")
        break;
      if (g[i].code == 0)
        r.emplace_back ();
      if (! r.empty ())
        r.back ().push_back (g[i]);
    }
  return r;
}

// The first record of that type (and name, under group 2, when given).
Pairs record (const std::string &text, const std::string &section, const std::string &type,
              const std::string &name = "")
{
  // Each record starts with its group 0 pair, so r[0] exists. When nothing matches, the result is
  // empty and value () on it gives "(none)", so a missing record shows up as a failed comparison
  // and not as a crash.
  for (const Pairs &r : records (text, section))
    if (r[0].value == type)
      {
        if (name.empty ())
          return r;
        for (const Pair &x : r)
          if (x.code == 2 && x.value == name)
            return r;
      }
  return {};
}

// Only the first pair with the code counts. For a grouped entity, 330 would therefore give the
// reactor and not the owner. "(none)" tells an absent code from one whose value is empty.
std::string value (const Pairs &r, int code)
{
  for (const Pair &x : r)
    if (x.code == code)
      return x.value;
  return "(none)";
}

// The value of a header variable is the pair right after its group 9, whatever code that pair has.
// Writing the bound as i + 1 keeps the look-ahead in range, also for an empty text.
std::string header (const std::string &text, const std::string &var)
{
  const Pairs g = parse (text);
  for (std::size_t i = 0; i + 1 < g.size (); i++)
    if (g[i].code == 9 && g[i].value == var)
      return g[i + 1].value;
  return "(none)";
}

// The writer is returned before any text is composed, so the caller can still read its entities
// and its handle counter after calling text ().
Writer oneline (bool r12)
{
  WOpts o;
  o.r12 = r12;
  Writer w (o);
  w.line (w.entities, plain, {1, 2, 0}, {3, 4, 0});
  return w;
}

TEST (emit, one_line_files_match_the_golden_texts)
{
  Writer r12 = oneline (true);
  EXPECT_EQ (r12.text ("geom.write"), golden ("write_line_r12.dxf"));
  Writer r2000 = oneline (false);
  EXPECT_EQ (r2000.text ("geom.write"), golden ("write_line_r2000.dxf"));
  // Handles are settled while the text is composed, because the tables that come first decide
  // where the entities start. These two checks must therefore follow text (). With only the fixed
  // records before it, the line gets 24, and the counter ends at hexadecimal 26.
  EXPECT_EQ (r2000.entities[0].handle, "24");
  EXPECT_EQ (r2000.nexthandle, 0x26);
}

TEST (emit, entity_head)
{
  Item it;
  it.type = "LINE";
  it.layer = "walls";
  // The odd case is deliberate input: by-layer is recognised in any case and then leaves group 6
  // out, as the expected text shows.
  it.ltype = "byLayer";
  it.colour = 3;
  it.lineweight = 25;
  it.handle = "2A";
  // Body and extended data are filled separately. emititem puts the common head first, then the
  // body, then the extended data.
  Body {it.body, false}.num (10, 1);
  Body {it.xdata, false}.str (1001, "TAVORINE");
  std::string out;
  emititem (out, it, false, "14", "");
  EXPECT_EQ (show (parse (out)),
             "0 LINE\n5 2A\n330 14\n100 AcDbEntity\n8 walls\n62 3\n370 25\n10 1.0\n"
             "1001 TAVORINE\n");
  out.clear ();
  // The last argument is the handle of the entity's group. It adds the reactors list between the
  // entity's own handle and its owner; an empty string, as above, leaves the list out.
  emititem (out, it, false, "14", "3F");
  EXPECT_EQ (show (parse (out)),
             "0 LINE\n5 2A\n102 {ACAD_REACTORS\n330 3F\n102 }\n330 14\n100 AcDbEntity\n"
             "8 walls\n62 3\n370 25\n10 1.0\n1001 TAVORINE\n");
  // R12: no handle, owner, marker or lineweight; CONTINUOUS is written.
  it.ltype = "CONTINUOUS";
  // Colour 256 means by layer and drops group 62, which was written as 3 before.
  it.colour = 256;
  it.lineweight = -1;
  out.clear ();
  emititem (out, it, true, "", "");
  EXPECT_EQ (show (parse (out)), "0 LINE\n8 walls\n6 CONTINUOUS\n10 1.0\n1001 TAVORINE\n");
}

TEST (emit, r12_polyline_children_follow_with_their_head_only)
{
  WOpts o;
  o.r12 = true;
  Writer w (o);
  // The third number of a vertex is its bulge and not a height: {1, 0, 1} gives 30 0.0 and 42 1.0,
  // and a bulge of 0 writes no group 42. The true closes the polyline, seen as 70 1. The
  // lineweight 30 has no place in R12 and does not appear.
  w.lwpoly (w.entities, {"a", "DASHED", 5, 30}, {{0, 0, 0}, {1, 0, 1}}, true, 0, {0, 0, 1});
  // The extended data must come out once, after the POLYLINE's own pairs and before the first
  // VERTEX. The vertices and the SEQEND repeat layer, linetype and colour but not this data.
  w.entities[0].xdata = w.xdataframe ("", std::nullopt, false);
  std::string out;
  emititem (out, w.entities[0], true, "", "");
  EXPECT_EQ (show (parse (out)),
             "0 POLYLINE\n8 a\n6 DASHED\n62 5\n66 1\n70 1\n10 0.0\n20 0.0\n30 0.0\n"
             "1001 TAVORINE\n"
             "0 VERTEX\n8 a\n6 DASHED\n62 5\n10 0.0\n20 0.0\n30 0.0\n"
             "0 VERTEX\n8 a\n6 DASHED\n62 5\n10 1.0\n20 0.0\n30 0.0\n42 1.0\n"
             "0 SEQEND\n8 a\n6 DASHED\n62 5\n");
}

TEST (emit, linetype_records)
{
  Writer w (WOpts {});
  std::vector<std::string> asked;
  // The lookup fills dashes and description only for a name it knows and leaves both as they were
  // otherwise. It also logs each name, so the test can check which ones reach it.
  w.dashlookup = [&] (const std::string &name, std::vector<double> &d, std::string &text) {
    asked.push_back (name);
    if (name == "Dashed2")
      {
        d = {0.5, -0.25};
        text = "Dashed";
      }
  };
  std::string out;
  // Group 73 counts the dashes and group 40 is the pattern length, the sum of their absolute
  // values: 0.5 and -0.25 give 0.75. A gap is negative in group 49 but still adds to the length.
  w.ltyperecord (out, "Dashed2", true, "", "");
  EXPECT_EQ (show (parse (out)),
             "0 LTYPE\n2 Dashed2\n70 0\n3 Dashed\n72 65\n73 2\n40 0.75\n49 0.5\n49 -0.25\n");
  out.clear ();
  // R2000 adds handle, owner and subclass markers, and a 74 after each dash length. A reader takes
  // the 74 as belonging to the 49 before it, so the two must alternate.
  w.ltyperecord (out, "Dashed2", false, "1F", "2");
  EXPECT_EQ (show (parse (out)),
             "0 LTYPE\n5 1F\n330 2\n100 AcDbSymbolTableRecord\n100 AcDbLinetypeTableRecord\n"
             "2 Dashed2\n70 0\n3 Dashed\n72 65\n73 2\n40 0.75\n49 0.5\n74 0\n49 -0.25\n74 0\n");
  // A name the package does not know keeps its name as the description.
  out.clear ();
  w.ltyperecord (out, "BRICKS", true, "", "");
  EXPECT_EQ (show (parse (out)), "0 LTYPE\n2 BRICKS\n70 0\n3 BRICKS\n72 65\n73 0\n40 0.0\n");
  // The names the file itself defines are never asked for.
  out.clear ();
  // Each call appends to out, so the three records can be compared as one text. The name keeps the
  // case it was given.
  w.ltyperecord (out, "ByLayer", true, "", "");
  w.ltyperecord (out, "BYBLOCK", true, "", "");
  w.ltyperecord (out, "continuous", true, "", "");
  EXPECT_EQ (show (parse (out)),
             "0 LTYPE\n2 ByLayer\n70 0\n3 \n72 65\n73 0\n40 0.0\n"
             "0 LTYPE\n2 BYBLOCK\n70 0\n3 \n72 65\n73 0\n40 0.0\n"
             "0 LTYPE\n2 continuous\n70 0\n3 Solid line\n72 65\n73 0\n40 0.0\n");
  // Dashed2 is there twice because each record asks again; no answer is kept between calls.
  EXPECT_EQ (asked, std::vector<std::string> ({"Dashed2", "Dashed2", "BRICKS"}));
  // Without a lookup (no package at hand) a record has no dashes.
  Writer bare (WOpts {});
  out.clear ();
  bare.ltyperecord (out, "DASHED", true, "", "");
  EXPECT_EQ (value (parse (out), 73), "0");
}

TEST (emit, r12_tables_and_blocks)
{
  WOpts o;
  o.r12 = true;
  o.ltscale = 2.5;
  Writer w (o);
  // The first flag says whether the layer is on, the second whether it plots. R12 has no field for
  // being off, so the colour carries it as a negative number: 3 becomes -3.
  w.deflayer ("hidden", {3, "DASHED", 25, false, true});
  Writer::Block b;
  b.name = "part";
  w.line (b.items, plain, {0, 0, 0}, {1, 0, 0});
  w.point (b.items, plain, {2, 0, 0});
  w.blocks.push_back (b);
  const std::string t = w.text ("geom.write");
  EXPECT_EQ (header (t, "$LTSCALE"), "2.5");
  const Pairs layer = record (t, "TABLES", "LAYER", "hidden");
  EXPECT_EQ (value (layer, 62), "-3");
  EXPECT_EQ (value (layer, 6), "DASHED");
  // No entity uses DASHED. The layer's use of it is enough to bring its record into the table, and
  // without a lookup its name serves as the description.
  EXPECT_EQ (value (record (t, "TABLES", "LTYPE", "DASHED"), 3), "DASHED");
  const std::vector<Pairs> blocks = records (t, "BLOCKS");
  // BLOCK, the two items and ENDBLK. R12 writes no blocks for model and paper space, so the user's
  // block is the first record.
  ASSERT_EQ (blocks.size (), 4u);
  EXPECT_EQ (show (blocks[0]), "0 BLOCK\n8 0\n2 part\n70 0\n10 0.0\n20 0.0\n30 0.0\n3 part\n");
  EXPECT_EQ (blocks[1][0].value, "LINE");
  EXPECT_EQ (blocks[2][0].value, "POINT");
  EXPECT_EQ (show (blocks[3]), "0 ENDBLK\n8 0\n");
}

TEST (emit, r2000_linetypes_and_layers)
{
  Writer w (WOpts {});
  // The lower-case name must not add a second linetype beside the built-in one. The table
  // therefore has four entries, three built in plus DASHED from the line, and the layer is written
  // with the built-in spelling.
  w.deflayer ("noplot", {1, "continuous", 25, true, false});
  w.line (w.entities, {"noplot", "DASHED", 256, -1}, {0, 0, 0}, {1, 0, 0});
  const std::string t = w.text ("geom.write");
  const Pairs table = record (t, "TABLES", "TABLE", "LTYPE");
  EXPECT_EQ (value (table, 70), "4");
  const char *names[] = {"ByBlock", "ByLayer", "Continuous", "DASHED"};
  // Linetypes take consecutive hexadecimal handles from B in table order, and the layers go on
  // from there, so layer 0 gets F. With one linetype more, the layer's handle would move too.
  const char *handles[] = {"B", "C", "D", "E"};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ (value (record (t, "TABLES", "LTYPE", names[i]), 5), handles[i]);
  const Pairs zero = record (t, "TABLES", "LAYER", "0");
  const Pairs noplot = record (t, "TABLES", "LAYER", "noplot");
  EXPECT_EQ (value (zero, 5), "F");
  // Group 290 is written only for a layer that does not plot, and a layer with no lineweight of
  // its own gets -3.
  EXPECT_EQ (value (zero, 290), "(none)");
  EXPECT_EQ (value (zero, 370), "-3");
  EXPECT_EQ (value (noplot, 290), "0");
  EXPECT_EQ (value (noplot, 6), "Continuous");
  EXPECT_EQ (value (noplot, 370), "25");
  // One linetype and one layer more: every later handle moves up by two.
  EXPECT_EQ (value (noplot, 390), "1E");
  // The seed must lie above every handle in use, or a program adding objects would give one out
  // twice. Here the line has 26, so the seed is 27.
  EXPECT_EQ (header (t, "$HANDSEED"), "27");
  EXPECT_EQ (value (record (t, "ENTITIES", "LINE"), 5), "26");
}

TEST (emit, r2000_groups_carry_reactors_and_members)
{
  Writer w (WOpts {});
  for (int i = 0; i < 5; i++)
    w.line (w.entities, plain, {double (i), 0, 0}, {double (i), 1, 0});
  // Members are positions in w.entities, not handles. They are turned into handles when the text
  // is composed: position 3 becomes 27, as 24 is the first.
  w.groups.push_back ({{0, 1}, w.xdataframe ("geom.Path", std::nullopt, false), "", "x"});
  w.groups.push_back ({{3}, {}, "", ""});
  // Membership is held in two places. The entity's group index gives its reactors list, and the
  // group's member list gives the 340 pairs. Nothing here derives one from the other, so a caller
  // sets both and keeps them in step.
  w.entities[0].group = w.entities[1].group = 0;
  w.entities[3].group = 1;
  const std::string t = w.text ("geom.write");
  // Entities 24 to 28, groups 29 and 2A.
  const std::vector<Pairs> ents = records (t, "ENTITIES");
  ASSERT_EQ (ents.size (), 5u);
  const char *reactor[] = {"29", "29", "(none)", "2A", "(none)"};
  for (int i = 0; i < 5; i++)
    {
      const bool grouped = std::string (reactor[i]) != "(none)";
      EXPECT_EQ (value (ents[i], 102), grouped ? "{ACAD_REACTORS" : "(none)");
      // A grouped entity starts with type, handle, 102 and the reactor, so the group's handle is
      // at index 3. Without a group the third pair, index 2, is already the owner, model space
      // with handle 14.
      EXPECT_EQ (ents[i][grouped ? 3 : 2].value, grouped ? reactor[i] : "14") << i;
    }
  // The names are filled in while the text is composed and can be read from the writer only
  // afterwards.
  EXPECT_EQ (w.groups[0].name, "*A1");
  EXPECT_EQ (w.groups[1].name, "*A2");
  std::vector<Pairs> objects = records (t, "OBJECTS");
  // The group dictionary pairs each name with the handle of its GROUP object, in the order of
  // w.groups. Its own handle, 17, is in turn the owner and the reactor of every group below.
  EXPECT_EQ (show (objects[1]), "0 DICTIONARY\n5 17\n330 16\n100 AcDbDictionary\n281 1\n"
                                "3 *A1\n350 29\n3 *A2\n350 2A\n");
  // The groups are the last objects of the section, so they are counted from its end.
  const Pairs g1 = objects[objects.size () - 2], g2 = objects.back ();
  EXPECT_EQ (show (g1), "0 GROUP\n5 29\n102 {ACAD_REACTORS\n330 17\n102 }\n330 17\n"
                        "100 AcDbGroup\n300 \n70 1\n71 1\n340 24\n340 25\n"
                        "1001 TAVORINE\n1000 geom.Path\n");
  EXPECT_EQ (value (g2, 340), "27");
  EXPECT_EQ (header (t, "$HANDSEED"), "2B");
}

TEST (emit, r2000_blocks_and_paper_space)
{
  Writer w (WOpts {});
  Writer::Block b;
  b.name = "part";
  b.flags = 2;
  w.line (b.items, plain, {0, 0, 0}, {1, 0, 0});
  w.point (b.items, plain, {2, 0, 0});
  w.blocks.push_back (b);
  const std::string t = w.text ("geom.write");
  // Model space and paper space have a record each beside the user's block.
  EXPECT_EQ (value (record (t, "TABLES", "TABLE", "BLOCK_RECORD"), 70), "3");
  // The block's record comes after the seven fixed records (F to 15).
  EXPECT_EQ (show (record (t, "TABLES", "BLOCK_RECORD", "part")),
             "0 BLOCK_RECORD\n5 16\n330 9\n100 AcDbSymbolTableRecord\n"
             "100 AcDbBlockTableRecord\n2 part\n");
  const std::vector<Pairs> blocks = records (t, "BLOCKS");
  // Model space and paper space each give a BLOCK and an ENDBLK with nothing between. The user's
  // block follows with those two and its two items.
  ASSERT_EQ (blocks.size (), 8u);
  EXPECT_EQ (value (blocks[0], 67), "(none)");
  EXPECT_EQ (value (blocks[1], 67), "(none)");
  // Group 67 marks paper space and must stand on both its BLOCK and its ENDBLK. Model space leaves
  // it out.
  EXPECT_EQ (value (blocks[2], 67), "1");
  EXPECT_EQ (value (blocks[3], 67), "1");
  // The fixed objects take 17 to 24; then BLOCK, the two items, ENDBLK.
  EXPECT_EQ (show (blocks[4]),
             "0 BLOCK\n5 25\n330 16\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 part\n70 2\n"
             "10 0.0\n20 0.0\n30 0.0\n3 part\n1 \n");
  EXPECT_EQ (value (blocks[5], 5), "26");
  // Items in a block are owned by the block's record, 16, and not by model space as those in
  // ENTITIES are.
  EXPECT_EQ (value (blocks[5], 330), "16");
  EXPECT_EQ (value (blocks[5], 102), "(none)");
  EXPECT_EQ (value (blocks[6], 5), "27");
  EXPECT_EQ (show (blocks[7]), "0 ENDBLK\n5 28\n330 16\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n");
  EXPECT_EQ (header (t, "$HANDSEED"), "29");
}

TEST (emit, the_two_dimension_styles_differ_in_name_handle_ticks_and_text_place)
{
  const std::string t = oneline (false).text ("geom.write");
  Pairs a = record (t, "TABLES", "DIMSTYLE", "Standard");
  Pairs b = record (t, "TABLES", "DIMSTYLE", "TAVORINE");
  EXPECT_EQ (value (a, 105), "12");
  EXPECT_EQ (value (b, 105), "13");
  EXPECT_EQ (show (b),
             "0 DIMSTYLE\n105 13\n330 8\n100 AcDbSymbolTableRecord\n100 AcDbDimStyleTableRecord\n"
             "2 TAVORINE\n70 0\n40 1.0\n41 2.5\n42 0.625\n44 1.25\n140 2.5\n141 2.5\n142 1.25\n"
             "147 0.625\n77 1\n");
  Pairs c;
  // 142 and 77 are taken out of this style only. The other one must lack both pairs, or the
  // comparison below fails.
  for (const Pair &x : b)
    if (x.code != 105 && x.code != 2 && x.code != 142 && x.code != 77)
      c.push_back (x);
  Pairs d;
  for (const Pair &x : a)
    if (x.code != 105 && x.code != 2)
      d.push_back (x);
  EXPECT_EQ (show (c), show (d));
}

// In an entity's head, in its body (a dimension's text, a block name) and
// in a block. A TEXT holds them as caret codes.
TEST (emit, a_control_character_fails_the_whole_text_under_the_callers_name)
{
  // Lambdas without captures convert to plain function pointers, so each build is one entry. They
  // run outside the try below: adding a bad string must succeed, and only composing the text may
  // fail.
  void (*const builds[]) (Writer &) = {
    [] (Writer &w) {
      w.line (w.entities, {"bad\tname", "CONTINUOUS", 256, -1}, {0, 0, 0}, {1, 0, 0});
    },
    [] (Writer &w) { w.dimension (w.entities, plain, {}, 0, "two\nlines", 0, "*D1"); },
    [] (Writer &w) {
      w.insert (w.entities, plain, "bad\rname", {0, 0, 0}, 1, 0);
    },
    [] (Writer &w) {
      Writer::Block b;
      b.name = "part";
      // The same character is harmless in the TEXT, which writes it as a caret code. The dimension
      // after it is what makes this build fail, and it shows that block items are checked like
      // entities.
      w.text (b.items, plain, {0, 0, 0}, 1, "\x7F", 0);
      w.dimension (b.items, plain, {}, 1, "\x7F", 0, "*D1");
      w.blocks.push_back (b);
    },
  };
  for (bool r12 : {true, false})
    for (std::size_t k = 0; k < std::size (builds); k++)
      {
        Writer w ((WOpts {r12}));
        // A good entity comes first in each writer, so the failure is shown to stop the whole text
        // and not just to skip the bad item.
        w.line (w.entities, plain, {0, 0, 0}, {1, 0, 0});
        builds[k](w);
        try
          {
            w.text ("geom.Region.write");
            ADD_FAILURE () << "no failure, r12 " << r12 << ", build " << k;
          }
        catch (const failure &f)
          {
            EXPECT_STREQ (f.what (), "geom.Region.write: a text or name holds a line break or "
                                     "another control character, which DXF cannot store.");
          }
      }
}

TEST (emit, a_number_that_is_not_finite_fails_the_whole_text_under_the_callers_name)
{
  for (bool r12 : {true, false})
    {
      WOpts o {r12};
      // The linetype scale goes into the header, so a file with no entities at all must fail as
      // well.
      o.ltscale = std::numeric_limits<double>::infinity ();
      Writer w (o);
      try
        {
          w.text ("geom.write");
          ADD_FAILURE () << "no failure, r12 " << r12;
        }
      catch (const failure &f)
        {
          EXPECT_STREQ (f.what (), "geom.write: a coordinate or another number is NaN or "
                                   "infinite, which DXF cannot store.");
        }
    }
}

}

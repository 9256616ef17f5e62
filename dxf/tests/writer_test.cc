// The writer's registers of names, declared layers, handles, the group
// appender and the package extended data.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failure.h"
#include "groups.h"
#include "writer.h"

using namespace dxf;

namespace {

using names = std::vector<std::string>;

// A fresh Writer already holds layer "0", while its other registers are empty. The later tests
// rely on this: their expected layer lists begin with "0", and the first handle given out is 1.
TEST (writer, starts_with_layer_0_only)
{
  Writer w (WOpts {});
  EXPECT_EQ (w.layers, names ({"0"}));
  EXPECT_TRUE (w.ltypes.empty ());
  EXPECT_TRUE (w.declared.empty ());
  EXPECT_TRUE (w.entities.empty () && w.blocks.empty () && w.groups.empty ());
  EXPECT_EQ (w.lastdim, 0);
  EXPECT_EQ (w.nexthandle, 1);
  EXPECT_FALSE (w.opts.r12);
  EXPECT_EQ (w.opts.ltscale, 1);
}

// Both registers keep names in order of first use. A name that differs only in case adds no entry.
TEST (writer, names_match_without_case_and_keep_the_first_spelling)
{
  Writer w (WOpts {});
  w.uselayer ("Walls");
  w.uselayer ("WALLS");
  w.uselayer ("walls");
  // Layer "0" is there from the start, so using it adds no second entry.
  w.uselayer ("0");
  EXPECT_EQ (w.layers, names ({"0", "Walls"}));
  // These built-in line types are recognised in any case and stay out of the register.
  for (const char *lt : {"ByLayer", "byblock", "Continuous", "CONTINUOUS"})
    w.useltype (lt);
  EXPECT_TRUE (w.ltypes.empty ());
  w.useltype ("DASHED");
  w.useltype ("dashed");
  w.useltype ("Center");
  EXPECT_EQ (w.ltypes, names ({"DASHED", "Center"}));
}

TEST (writer, declared_layers)
{
  Writer w (WOpts {});
  // Looking up an undeclared layer gives a default record rather than failing.
  const LayRec none = w.layerof ("nowhere");
  EXPECT_EQ (none.colour, 7);
  EXPECT_EQ (none.ltype, "CONTINUOUS");
  EXPECT_EQ (none.lineweight, -3);
  EXPECT_TRUE (none.visible && none.plot);

  // Declaring a layer also registers its name and its line type, so neither needs a separate use
  // call.
  w.deflayer ("walls", {1, "DASHED", 25, true, true});
  EXPECT_EQ (w.layers, names ({"0", "walls"}));
  EXPECT_EQ (w.ltypes, names ({"DASHED"}));
  // The record is held by value, so it has to be fetched again after the next declaration.
  LayRec r = w.layerof ("WALLS");
  EXPECT_EQ (r.colour, 1);
  EXPECT_EQ (r.ltype, "DASHED");
  EXPECT_EQ (r.lineweight, 25);

  // Declaring the layer again in another case replaces the record, but the first spelling "walls"
  // stays. DASHED also stays registered, though the layer no longer names it.
  w.deflayer ("WALLS", {3, "Continuous", 50, false, false});
  EXPECT_EQ (w.layers, names ({"0", "walls"}));
  EXPECT_EQ (w.ltypes, names ({"DASHED"}));
  r = w.layerof ("Walls");
  EXPECT_EQ (r.colour, 3);
  EXPECT_EQ (r.lineweight, 50);
  EXPECT_FALSE (r.visible || r.plot);
  EXPECT_EQ (w.declared.size (), 1u);
}

// Seventeen calls run past F, which shows the carry to 10 and that no zeros are padded in front.
TEST (writer, handles_count_in_upper_case_hex)
{
  Writer w (WOpts {});
  std::string got;
  for (int i = 0; i < 17; i++)
    got += w.hnew () + " ";
  EXPECT_EQ (got, "1 2 3 4 5 6 7 8 9 A B C D E F 10 11 ");
  // The counter holds the next handle to give, not the last one given.
  w.nexthandle = 0xABC;
  EXPECT_EQ (w.hnew (), "ABC");
}

TEST (writer, start_copies_the_attributes_and_registers_the_names)
{
  Writer w (WOpts {});
  const Item it = w.start ("LINE", {"Parts", "Hidden", 3, 25});
  EXPECT_EQ (it.type, "LINE");
  EXPECT_EQ (it.layer, "Parts");
  EXPECT_EQ (it.ltype, "Hidden");
  EXPECT_EQ (it.colour, 3);
  EXPECT_EQ (it.lineweight, 25);
  EXPECT_TRUE (it.body.empty () && it.xdata.empty () && it.children.empty ());
  EXPECT_EQ (it.group, -1);
  EXPECT_TRUE (it.handle.empty ());
  EXPECT_EQ (w.layers, names ({"0", "Parts"}));
  EXPECT_EQ (w.ltypes, names ({"Hidden"}));
  EXPECT_TRUE (w.entities.empty ());  // the builder appends, not start
}

// Both bodies append to the same Groups. The R12 body drops its marker, so the expected text
// starts with the other body's.
TEST (body, appends_group_lines)
{
  Groups g;
  Body r12 {g, true};
  r12.marker ("AcDbLine");
  EXPECT_TRUE (g.empty ());
  Body r2000 {g, false};
  r2000.marker ("AcDbLine");
  r2000.num (40, 2);
  r2000.integ (70, -3);
  // 2 to the power 40 does not fit in 32 bits, so this fails if the value is narrowed on the way.
  r2000.integ (90, 1LL << 40);
  r2000.str (2, "caf\xC3\xA9");  // escaped, as put escapes names
  r2000.str (1, "caf\xC3\xA9");  // as given: the builders escape texts
  r2000.str (1000, "a\tb");      // not free text: neither escaped nor refused
  // One call writes three groups, the code rising by 10 for each coordinate: 1010, 1020, 1030.
  r2000.pt (1010, {1, 2, 3});
  EXPECT_EQ (g.text, "100\nAcDbLine\n 40\n2.0\n 70\n-3\n 90\n1099511627776\n  2\ncaf\\U+00E9\n"
                     "  1\ncaf\xC3\xA9\n1000\na\tb\n1010\n1.0\n1020\n2.0\n1030\n3.0\n");
  EXPECT_EQ (g.refused, fault::none);
  // Unlike bad free text, which only leaves a mark, a number that is not finite throws at once.
  EXPECT_THROW (r2000.num (40, std::nan ("")), nonfinite);
}

// Free text that cannot be written is only marked when the body is built;
// the text is refused when it is written.
TEST (body, marks_free_text_it_cannot_write)
{
  for (int code : {1, 2, 3, 6, 7, 8})
    for (const char *text : {"two\nlines", "tab\t", "\x7F", "\r"})
      {
        // A mark stays once it is set, so every case needs its own Groups.
        Groups g;
        Body {g, false}.str (code, text);
        EXPECT_EQ (g.refused, fault::control) << code << " " << text;
      }
  Groups g;
  Body b {g, false};
  for (int code : {1, 2, 3, 6, 7, 8})
    b.str (code, "plain, caf\xC3\xA9 ~");
  // Codes 4 and 1000 are outside the checked set, so their control characters leave no mark.
  b.str (4, "tab\t");
  b.str (1000, "two\nlines");
  EXPECT_EQ (g.refused, fault::none);
  b.str (7, "x\ny");
  b.str (7, "\xFF");
  EXPECT_EQ (g.refused, fault::control);  // the first one met
  // Code 1 text is escaped by text (), so its bytes are checked before.
  for (bool carets : {false, true})
    {
      Groups t;
      Body {t, false}.text ("caf\xE9", carets);
      EXPECT_EQ (t.refused, fault::notutf8);
    }
  Groups t;
  Body o {t, false};
  // With carets on, the newline becomes ^J and a literal caret gets a blank after it, so the two
  // stay distinct.
  o.text ("a\nb^c\xC3\xA9", true);  // as TEXT holds it
  EXPECT_EQ (t.refused, fault::none);
  o.text ("a\nb", false);  // as a dimension's text, which no reader decodes carets in
  EXPECT_EQ (t.refused, fault::control);
  // The refused text is still appended, with its newline raw; the mark alone records the refusal.
  EXPECT_EQ (t.text, "  1\na^Jb^ c\\U+00E9\n  1\na\nb\n");
}

TEST (writer, refuses_names_dxf_does_not_allow)
{
  const struct
  {
    const char *name;
    bool block;
    nameflaw flaw;
  } rows[] = {
    {"Walls 2", false, nameflaw::none},
    {"caf\xC3\xA9-#$%&'()+,.@[]^_{}~!", false, nameflaw::none},
    {"*D12", true, nameflaw::none},  // anonymous blocks
    {"*D12", false, nameflaw::forbidden},
    {"a*b", true, nameflaw::forbidden},
    {" lead", false, nameflaw::blanks},
    {"trail ", true, nameflaw::blanks},
    {"two\nlines", false, nameflaw::none},  // put's to refuse
    {"\xFF/", false, nameflaw::none},
    {"", false, nameflaw::none},
  };
  for (const auto &r : rows)
    EXPECT_EQ (flawof (r.name, r.block), r.flaw) << r.name;
  // The character follows an "a" because a leading * is accepted in block names.
  for (char c : std::string ("<>/\\\":;?*|=`"))
    for (bool block : {false, true})
      EXPECT_EQ (flawof (std::string ("a") + c, block), nameflaw::forbidden) << c;
  // Refused under the caller's name when the text is composed; the first
  // name met is named.
  const struct
  {
    // Each function brings in a bad name by a different route without throwing; the refusal comes
    // from the later call to text.
    void (*use) (Writer &w);
    const char *message;
  } writers[] = {
    {[] (Writer &w) {
       w.line (w.entities, {"a|b", "BYLAYER", 256, -1}, {}, {1, 0, 0});
     },
     "draw.Drawing.write: the name 'a|b' holds a character that DXF does not allow in names (< > / "
     "\\ \" : ; ? * | = `)."},
    {[] (Writer &w) {
       w.deflayer ("ok", {7, "dash?", -3, true, true});
     },
     "the name 'dash?'"},
    {[] (Writer &w) {
       w.insert (w.entities, {"0", "BYLAYER", 256, -1}, "door ", {}, 1, 0);
     },
     "draw.Drawing.write: the name 'door ' starts or ends with a blank, which DXF does not keep."},
    {[] (Writer &w) {
       // This block is pushed straight into the list, so its name must be checked when the text is
       // composed.
       w.blocks.push_back ({"x=y", 0, {}, "", "", ""});
     },
     "the name 'x=y'"},
    {[] (Writer &w) {
       w.line (w.entities, {"1:2", "BYLAYER", 256, -1}, {}, {1, 0, 0});
       w.line (w.entities, {"3;4", "BYLAYER", 256, -1}, {}, {1, 0, 0});
     },
     "the name '1:2'"},
  };
  for (const auto &r : writers)
    for (bool r12 : {false, true})
      {
        WOpts o;
        o.r12 = r12;
        Writer w (o);
        r.use (w);
        try
          {
            w.text ("draw.Drawing.write");
            ADD_FAILURE () << r.message;
          }
        catch (const failure &f)
          {
            // A substring search, since some rows give only part of the message.
            EXPECT_NE (std::string (f.what ()).find (r.message), std::string::npos) << f.what ();
          }
      }
}

// An empty name leaves out the 1000 group and a missing frame leaves out the coordinates.
TEST (writer, package_extended_data)
{
  Writer w (WOpts {true});
  EXPECT_EQ (show (w.xdataframe ("", std::nullopt, true)), "1001 TAVORINE\n");
  EXPECT_EQ (show (w.xdataframe ("geom.Polyline", std::nullopt, false)),
             "1001 TAVORINE\n1000 geom.Polyline\n");
  // The origin goes to 1011 and the first axis to 1013. The flag adds the last axis as a second
  // 1013. The middle axis is not written, but it follows from the others: (0, 0, 1) x (0, 1, 0) =
  // (-1, 0, 0).
  const Frame f {{1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  EXPECT_EQ (show (w.xdataframe ("geom.Path", f, true)), "1001 TAVORINE\n1000 geom.Path\n"
                                                         "1011 1.0\n1021 2.0\n1031 3.0\n"
                                                         "1013 0.0\n1023 1.0\n1033 0.0\n"
                                                         "1013 0.0\n1023 0.0\n1033 1.0\n");
  EXPECT_EQ (show (w.xdataframe ("", f, false)),
             "1001 TAVORINE\n1011 1.0\n1021 2.0\n1031 3.0\n1013 0.0\n1023 1.0\n1033 0.0\n");
}

}

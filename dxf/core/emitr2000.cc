// The R2000 file: a fixed skeleton of tables, block records, layouts and
// dictionaries around the writer's layers, linetypes, blocks, entities and
// groups, every object with its handle and owner.
#include <string>
#include <vector>

#include "frames.h"
#include "writer.h"

namespace dxf {

namespace {

void putint (std::string &out, int code, long long n)
{
  put (out, code, std::to_string (n));
}

void putnum (std::string &out, int code, double x)
{
  put (out, code, fmtnum (x));
}

// The owner is "0" since a table belongs to no other object. The count is taken as given, so a
// caller that adds a record must raise it too.
void tablehead (std::string &out, const char *name, std::string_view handle, std::size_t count)
{
  put (out, 0, "TABLE");
  put (out, 2, name);
  put (out, 5, handle);
  put (out, 330, "0");
  put (out, 100, "AcDbSymbolTable");
  putint (out, 70, count);
}

// Ends after the second subclass marker; the caller goes on with the name in group 2 and the
// record's own fields.
void recordhead (std::string &out, const char *type, std::string_view handle,
                 std::string_view owner, const char *subclass)
{
  put (out, 0, type);
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbSymbolTableRecord");
  put (out, 100, subclass);
}

// The owner is the block's BLOCK_RECORD, not the table. A matching blockend with the same owner
// and paper flag must follow the block's items.
void blockbegin (std::string &out, std::string_view handle, std::string_view owner,
                 std::string_view name, int flags, bool paper)
{
  put (out, 0, "BLOCK");
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbEntity");
  // Group 67 marks paper space; leaving it out means model space.
  if (paper)
    putint (out, 67, 1);
  put (out, 8, "0");
  put (out, 100, "AcDbBlockBegin");
  put (out, 2, name);
  putint (out, 70, flags);
  putp (out, 10, {0, 0, 0});
  put (out, 3, name);
  put (out, 1, "");
}

void blockend (std::string &out, std::string_view handle, std::string_view owner, bool paper)
{
  put (out, 0, "ENDBLK");
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbEntity");
  if (paper)
    putint (out, 67, 1);
  put (out, 8, "0");
  put (out, 100, "AcDbBlockEnd");
}

// The type is a parameter so that the dictionary with a default can share this head. Its entries
// must follow before any other object starts.
void dicthead (std::string &out, const char *type, std::string_view handle,
               std::string_view owner)
{
  put (out, 0, type);
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbDictionary");
  putint (out, 281, 1);
}

void entry (std::string &out, std::string_view name, std::string_view handle)
{
  put (out, 3, name);
  put (out, 350, handle);
}

// Codes such as 1 and 70 occur twice with different meanings, told apart only by the subclass
// marker above them: the first 70 holds plot flags (1024 or 0), the second belongs to the layout.
// Groups must therefore stay under their own marker.
void layout (std::string &out, std::string_view handle, std::string_view owner,
             const char *name, int taborder, std::string_view record, bool model)
{
  put (out, 0, "LAYOUT");
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbPlotSettings");
  put (out, 1, "");
  put (out, 4, "A3");
  put (out, 6, "");
  // Only the first element names the pair type; the others convert to the same pair of int and
  // double.
  for (auto [code, x] : {std::pair {40, 7.5}, {41, 20.0}, {42, 7.5}, {43, 20.0},
                         {44, 420.0}, {45, 297.0}, {46, 0.0}, {47, 0.0}, {48, 0.0},
                         {49, 0.0}, {140, 0.0}, {141, 0.0}, {142, 1.0}, {143, 1.0}})
    putnum (out, code, x);
  putint (out, 70, model ? 1024 : 0);
  putint (out, 72, 1);
  putint (out, 73, 0);
  putint (out, 74, 5);
  put (out, 7, "");
  putint (out, 75, 16);
  putnum (out, 147, 1.0);
  putnum (out, 148, 0.0);
  putnum (out, 149, 0.0);
  put (out, 100, "AcDbLayout");
  put (out, 1, name);
  putint (out, 70, 1);
  putint (out, 71, taborder);
  putnum (out, 10, 0.0);
  putnum (out, 20, 0.0);
  putnum (out, 11, 420.0);
  putnum (out, 21, 297.0);
  putp (out, 12, {0, 0, 0});
  // The minimum lies above the maximum, which stands for empty extents.
  putp (out, 14, {1e20, 1e20, 1e20});
  putp (out, 15, {-1e20, -1e20, -1e20});
  putnum (out, 146, 0.0);
  putp (out, 13, {0, 0, 0});
  putp (out, 16, {1, 0, 0});
  putp (out, 17, {0, 1, 0});
  putint (out, 76, 1);
  // This 330 is not the owner written at the top but the block record the layout shows; that
  // record points back with its 340.
  put (out, 330, record);
}

}

// Takes handles, then writes HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS. A new object
// needs its handle taken in the first part, before the seed, and its owner's handle at hand when
// it is written.
void Writer::emitr2000 (std::string &out)
{
  // Every handle is taken before the first line, so the header can name the
  // seed and forward references are known when written.
  const std::string tvport = hnew (), tltype = hnew (), tlayer = hnew (), tstyle = hnew (),
                    tview = hnew (), tucs = hnew (), tappid = hnew (), tdimstyle = hnew (),
                    tblockrecord = hnew ();
  const std::string active = hnew ();
  std::vector<std::string> hltype;
  // The first three are for ByBlock, ByLayer and Continuous, so ltypes[i] has handle hltype[3 +
  // i].
  for (std::size_t i = 0; i < 3 + ltypes.size (); i++)
    hltype.push_back (hnew ());
  std::vector<std::string> hlayer;
  for (std::size_t i = 0; i < layers.size (); i++)
    hlayer.push_back (hnew ());
  const std::string style = hnew (), appacad = hnew (), apptavorine = hnew (),
                    dimstandard = hnew (), dimtavorine = hnew (), modelrecord = hnew (),
                    paperrecord = hnew ();
  for (Block &b : blocks)
    b.recordhandle = hnew ();
  const std::string root = hnew (), dgroup = hnew (), dlayout = hnew (), dmline = hnew (),
                    dplotsettings = hnew (), dplotstyle = hnew (), placeholder = hnew (),
                    mlinestyle = hnew (), layoutmodel = hnew (), layoutpaper = hnew (),
                    modelbegin = hnew (), modelend = hnew (), paperbegin = hnew (),
                    paperend = hnew ();
  for (Block &b : blocks)
    {
      b.beginhandle = hnew ();
      // Only the items get handles; emititem writes their children without any.
      for (Item &it : b.items)
        it.handle = hnew ();
      b.endhandle = hnew ();
    }
  // Groups list their members by these handles later, and each entity names its group's handle, so
  // both sets must exist before ENTITIES is written.
  for (Item &it : entities)
    it.handle = hnew ();
  for (std::size_t i = 0; i < groups.size (); i++)
    {
      groups[i].handle = hnew ();
      // Names run *A1, *A2 and so on; the leading asterisk marks an anonymous group.
      groups[i].name = "*A" + std::to_string (i + 1);
    }
  // Taken after every handle the file uses, because $HANDSEED must name one that is still free.
  const std::string seed = hnew ();

  put (out, 0, "SECTION");
  put (out, 2, "HEADER");
  put (out, 9, "$ACADVER");
  put (out, 1, "AC1015");
  put (out, 9, "$DWGCODEPAGE");
  put (out, 3, "ANSI_1252");
  put (out, 9, "$INSBASE");
  putp (out, 10, {0, 0, 0});
  put (out, 9, "$LTSCALE");
  putnum (out, 40, opts.ltscale);
  put (out, 9, "$HANDSEED");
  put (out, 5, seed);
  put (out, 9, "$INSUNITS");
  putint (out, 70, 4);
  put (out, 9, "$MEASUREMENT");
  putint (out, 70, 1);
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "CLASSES");
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "TABLES");

  tablehead (out, "VPORT", tvport, 1);
  recordhead (out, "VPORT", active, tvport, "AcDbViewportTableRecord");
  // A reserved name: it denotes the viewport configuration in use.
  put (out, 2, "*Active");
  putint (out, 70, 0);
  for (auto [code, x] : {std::pair {10, 0.0}, {20, 0.0}, {11, 1.0}, {21, 1.0}, {12, 0.0},
                         {22, 0.0}, {13, 0.0}, {23, 0.0}, {14, 10.0}, {24, 10.0},
                         {15, 10.0}, {25, 10.0}})
    putnum (out, code, x);
  putp (out, 16, {0, 0, 1});
  putp (out, 17, {0, 0, 0});
  for (auto [code, x] : {std::pair {40, 1000.0}, {41, 1.34}, {42, 50.0}, {43, 0.0},
                         {44, 0.0}, {50, 0.0}, {51, 0.0}})
    putnum (out, code, x);
  for (auto [code, n] : {std::pair {71, 0}, {72, 1000}, {73, 1}, {74, 3}, {75, 0},
                         {76, 0}, {77, 0}, {78, 0}})
    putint (out, code, n);
  put (out, 0, "ENDTAB");

  tablehead (out, "LTYPE", tltype, 3 + ltypes.size ());
  ltyperecord (out, "ByBlock", false, hltype[0], tltype);
  ltyperecord (out, "ByLayer", false, hltype[1], tltype);
  ltyperecord (out, "Continuous", false, hltype[2], tltype);
  for (std::size_t i = 0; i < ltypes.size (); i++)
    ltyperecord (out, ltypes[i], false, hltype[3 + i], tltype);
  put (out, 0, "ENDTAB");

  tablehead (out, "LAYER", tlayer, layers.size ());
  for (std::size_t i = 0; i < layers.size (); i++)
    {
      const LayRec rec = layerof (layers[i]);
      recordhead (out, "LAYER", hlayer[i], tlayer, "AcDbLayerTableRecord");
      put (out, 2, layers[i]);
      putint (out, 70, 0);
      // Negative means the layer is off, as in the R12 file.
      putint (out, 62, rec.visible ? rec.colour : -rec.colour);
      // Spelled as in the LTYPE record above; other names pass unchanged.
      put (out, 6, upper (rec.ltype) == "CONTINUOUS" ? std::string ("Continuous") : rec.ltype);
      // Layers plot unless told otherwise, so only a 0 is ever written.
      if (! rec.plot)
        putint (out, 290, 0);
      putint (out, 370, rec.lineweight);
      // Every layer shares the one plot style, the placeholder entered as "Normal" in the OBJECTS
      // section.
      put (out, 390, placeholder);
    }
  put (out, 0, "ENDTAB");

  tablehead (out, "STYLE", tstyle, 1);
  recordhead (out, "STYLE", style, tstyle, "AcDbTextStyleTableRecord");
  put (out, 2, "Standard");
  putint (out, 70, 0);
  putnum (out, 40, 0.0);
  putnum (out, 41, 1.0);
  putnum (out, 50, 0.0);
  putint (out, 71, 0);
  putnum (out, 42, 2.5);
  put (out, 3, "txt");
  put (out, 4, "");
  put (out, 0, "ENDTAB");

  // Tables without records still get their head and ENDTAB.
  tablehead (out, "VIEW", tview, 0);
  put (out, 0, "ENDTAB");
  tablehead (out, "UCS", tucs, 0);
  put (out, 0, "ENDTAB");

  tablehead (out, "APPID", tappid, 2);
  recordhead (out, "APPID", appacad, tappid, "AcDbRegAppTableRecord");
  put (out, 2, "ACAD");
  putint (out, 70, 0);
  recordhead (out, "APPID", apptavorine, tappid, "AcDbRegAppTableRecord");
  put (out, 2, "TAVORINE");
  putint (out, 70, 0);
  put (out, 0, "ENDTAB");

  tablehead (out, "DIMSTYLE", tdimstyle, 2);
  put (out, 100, "AcDbDimStyleTable");
  // Standard comes first, then the package's style, which differs in its name, its handle and the
  // extra groups dimstylebody adds.
  for (bool package : {false, true})
    {
      // DIMSTYLE records carry their handle under 105.
      put (out, 0, "DIMSTYLE");
      put (out, 105, package ? dimtavorine : dimstandard);
      put (out, 330, tdimstyle);
      put (out, 100, "AcDbSymbolTableRecord");
      put (out, 100, "AcDbDimStyleTableRecord");
      put (out, 2, package ? "TAVORINE" : "Standard");
      putint (out, 70, 0);
      dimstylebody (out, package);
    }
  put (out, 0, "ENDTAB");

  // The two added are model space and paper space, which are not in blocks.
  tablehead (out, "BLOCK_RECORD", tblockrecord, blocks.size () + 2);
  recordhead (out, "BLOCK_RECORD", modelrecord, tblockrecord, "AcDbBlockTableRecord");
  put (out, 2, "*Model_Space");
  // Ties the space to its layout; ordinary block records have no layout and so no 340.
  put (out, 340, layoutmodel);
  recordhead (out, "BLOCK_RECORD", paperrecord, tblockrecord, "AcDbBlockTableRecord");
  put (out, 2, "*Paper_Space");
  put (out, 340, layoutpaper);
  for (const Block &b : blocks)
    {
      recordhead (out, "BLOCK_RECORD", b.recordhandle, tblockrecord, "AcDbBlockTableRecord");
      put (out, 2, b.name);
    }
  put (out, 0, "ENDTAB");
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "BLOCKS");
  // Both space blocks stay empty here: the drawing's entities go into the ENTITIES section and are
  // tied to model space by naming modelrecord as owner.
  blockbegin (out, modelbegin, modelrecord, "*Model_Space", 0, false);
  blockend (out, modelend, modelrecord, false);
  blockbegin (out, paperbegin, paperrecord, "*Paper_Space", 0, true);
  blockend (out, paperend, paperrecord, true);
  for (const Block &b : blocks)
    {
      // BLOCK, items and ENDBLK all name the block's record as owner.
      blockbegin (out, b.beginhandle, b.recordhandle, b.name, b.flags, false);
      for (const Item &it : b.items)
        emititem (out, it, false, b.recordhandle, "");
      blockend (out, b.endhandle, b.recordhandle, false);
    }
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "ENTITIES");
  // A negative group means none; otherwise it is an index into groups, whose handle becomes the
  // entity's reactor.
  for (const Item &it : entities)
    emititem (out, it, false, modelrecord,
              it.group >= 0 ? std::string_view (groups[it.group].handle) : std::string_view ());
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "OBJECTS");
  // The root dictionary must be the first object of the section. It has no owner, and the named
  // dictionaries below hang from it.
  dicthead (out, "DICTIONARY", root, "0");
  entry (out, "ACAD_GROUP", dgroup);
  entry (out, "ACAD_LAYOUT", dlayout);
  entry (out, "ACAD_MLINESTYLE", dmline);
  entry (out, "ACAD_PLOTSETTINGS", dplotsettings);
  entry (out, "ACAD_PLOTSTYLENAME", dplotstyle);
  dicthead (out, "DICTIONARY", dgroup, root);
  for (const Group &g : groups)
    entry (out, g.name, g.handle);
  dicthead (out, "DICTIONARY", dlayout, root);
  entry (out, "Model", layoutmodel);
  entry (out, "Layout1", layoutpaper);
  dicthead (out, "DICTIONARY", dmline, root);
  entry (out, "Standard", mlinestyle);
  dicthead (out, "DICTIONARY", dplotsettings, root);
  dicthead (out, "ACDBDICTIONARYWDFLT", dplotstyle, root);
  // The entry must precede the next subclass marker, since the 340 after that marker names the
  // default object, here the same placeholder.
  entry (out, "Normal", placeholder);
  put (out, 100, "AcDbDictionaryWithDefault");
  put (out, 340, placeholder);

  put (out, 0, "ACDBPLACEHOLDER");
  put (out, 5, placeholder);
  put (out, 330, dplotstyle);

  put (out, 0, "MLINESTYLE");
  put (out, 5, mlinestyle);
  put (out, 330, dmline);
  put (out, 100, "AcDbMlineStyle");
  put (out, 2, "Standard");
  putint (out, 70, 0);
  put (out, 3, "");
  putint (out, 62, 256);
  putnum (out, 51, 90.0);
  putnum (out, 52, 90.0);
  // The number of elements, which must match the offsets in the loop below.
  putint (out, 71, 2);
  for (double offset : {0.5, -0.5})
    {
      putnum (out, 49, offset);
      putint (out, 62, 256);
      put (out, 6, "BYLAYER");
    }

  // The tab orders 0 and 1 put Model before Layout1; the names repeat those entered in the layout
  // dictionary.
  layout (out, layoutmodel, dlayout, "Model", 0, modelrecord, true);
  layout (out, layoutpaper, dlayout, "Layout1", 1, paperrecord, false);

  for (const Group &g : groups)
    {
      put (out, 0, "GROUP");
      put (out, 5, g.handle);
      // The group dictionary is both reactor and owner of each group.
      put (out, 102, "{ACAD_REACTORS");
      put (out, 330, dgroup);
      put (out, 102, "}");
      put (out, 330, dgroup);
      put (out, 100, "AcDbGroup");
      put (out, 300, "");
      // 70 marks the group as unnamed, in keeping with its *A name, and 71 makes it selectable as
      // a whole.
      putint (out, 70, 1);
      putint (out, 71, 1);
      // Members are indices into entities. The link runs both ways, so this list and each entity's
      // group index have to agree.
      for (int m : g.members)
        put (out, 340, entities[m].handle);
      // Qualified because plain Group means the writer's own group type here, while its extended
      // data consists of code and value pairs.
      for (const dxf::Group &x : g.xdata)
        put (out, x.code, x.value);
    }
  put (out, 0, "ENDSEC");
  put (out, 0, "EOF");
}

}

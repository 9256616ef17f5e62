// The R2000 file: a fixed skeleton of tables, block records, layouts and
// dictionaries around the writer's layers, linetypes, blocks, entities and
// groups, every object with its handle and owner.
#include <string>
#include <vector>

#include "emitting.h"

namespace dxf {

namespace {

// Writes a dictionary only as far as its entries: the caller adds them with entry straight after,
// and the next group 0 ends the object. The owner "0" marks the root dictionary.
void dicthead (std::string &out, const char *type, std::string_view handle, std::string_view owner)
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

// The object has two parts, and the 100 marker before each decides what its codes mean. Codes 1
// and 70 occur in both, so no group may move across the AcDbLayout marker.
void layout (std::string &out, std::string_view handle, std::string_view owner, const char *name,
             int taborder, std::string_view record, bool model)
{
  put (out, 0, "LAYOUT");
  put (out, 5, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbPlotSettings");
  put (out, 1, "");
  put (out, 4, "A3");
  put (out, 6, "");
  for (auto [code, x] : {std::pair {40, 7.5},
                         {41, 20.0},
                         {42, 7.5},
                         {43, 20.0},
                         {44, 420.0},
                         {45, 297.0},
                         {46, 0.0},
                         {47, 0.0},
                         {48, 0.0},
                         {49, 0.0},
                         {140, 0.0},
                         {141, 0.0},
                         {142, 1.0},
                         {143, 1.0}})
    putnum (out, code, x);
  // This 70 holds the plot flags, where 1024 marks the model layout; the 70 after the second
  // marker belongs to the layout itself.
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
  // Extents with a minimum above the maximum stand for an empty box, so nothing has to be measured
  // here.
  putp (out, 14, {1e20, 1e20, 1e20});
  putp (out, 15, {-1e20, -1e20, -1e20});
  putnum (out, 146, 0.0);
  putp (out, 13, {0, 0, 0});
  putp (out, 16, {1, 0, 0});
  putp (out, 17, {0, 1, 0});
  putint (out, 76, 1);
  // The second 330 is no owner but the block record this layout shows; blockrecords writes the
  // opposite link under 340.
  put (out, 330, record);
}

// Every handle is taken before the first line, so the header can name the
// seed and forward references are known when written.
Handles takehandles (Writer &w)
{
  Handles h;
  tablehandles (w, h);
  h.active = w.hnew ();
  // The 3 is for ByBlock, ByLayer and Continuous and must agree with fixedltypes, since
  // ltyperecords finds the writer's first linetype at index 3.
  for (std::size_t i = 0; i < 3 + w.ltypes.size (); i++)
    h.ltypes.push_back (w.hnew ());
  for (std::size_t i = 0; i < w.layers.size (); i++)
    h.layers.push_back (w.hnew ());
  for (std::string *s : {&h.textstyle, &h.appacad, &h.apptavorine, &h.dimstandard, &h.dimtavorine,
                         &h.modelrecord, &h.paperrecord})
    *s = w.hnew ();
  for (Writer::Block &b : w.blocks)
    b.recordhandle = w.hnew ();
  for (std::string *s : {&h.root, &h.dgroup, &h.dlayout, &h.dmline, &h.dplotsettings, &h.dplotstyle,
                         &h.placeholder, &h.mlinestyle, &h.layoutmodel, &h.layoutpaper,
                         &h.modelbegin, &h.modelend, &h.paperbegin, &h.paperend})
    *s = w.hnew ();
  for (Writer::Block &b : w.blocks)
    {
      b.beginhandle = w.hnew ();
      for (Item &it : b.items)
        it.handle = w.hnew ();
      b.endhandle = w.hnew ();
    }
  for (Item &it : w.entities)
    it.handle = w.hnew ();
  // The names come from the position, so the first group is "*A1" and the second "*A2"; objects
  // uses them as the keys of the group dictionary.
  for (std::size_t i = 0; i < w.groups.size (); i++)
    {
      w.groups[i].handle = w.hnew ();
      w.groups[i].name = "*A" + std::to_string (i + 1);
    }
  // Taken last, so the seed lies above every handle in the file. A handle taken after this point
  // would collide with the ones a reader gives out from the seed.
  h.seed = w.hnew ();
  return h;
}

void header (const Emit &e, std::string &out)
{
  put (out, 9, "$ACADVER");
  put (out, 1, "AC1015");
  put (out, 9, "$DWGCODEPAGE");
  put (out, 3, "ANSI_1252");
  put (out, 9, "$INSBASE");
  putp (out, 10, {0, 0, 0});
  put (out, 9, "$LTSCALE");
  putnum (out, 40, e.w.opts.ltscale);
  put (out, 9, "$HANDSEED");
  put (out, 5, e.h.seed);
  // Unit 4 is the millimetre, and $MEASUREMENT 1 below selects the metric defaults.
  put (out, 9, "$INSUNITS");
  putint (out, 70, 4);
  put (out, 9, "$MEASUREMENT");
  putint (out, 70, 1);
}

// Writes nothing, but the row in r2000sections still makes putsections emit an empty CLASSES
// section.
void classes (const Emit &, std::string &) { }

// Writes the root dictionary first, then the dictionaries it names, then the objects those name.
// Each handle stands twice, in its owner's entry and at the object's own head, and the two must
// stay the same member of h.
void objects (const Emit &e, std::string &out)
{
  const Handles &h = e.h;
  dicthead (out, "DICTIONARY", h.root, "0");
  entry (out, "ACAD_GROUP", h.dgroup);
  entry (out, "ACAD_LAYOUT", h.dlayout);
  entry (out, "ACAD_MLINESTYLE", h.dmline);
  entry (out, "ACAD_PLOTSETTINGS", h.dplotsettings);
  entry (out, "ACAD_PLOTSTYLENAME", h.dplotstyle);
  dicthead (out, "DICTIONARY", h.dgroup, h.root);
  for (const Writer::Group &g : e.w.groups)
    entry (out, g.name, g.handle);
  dicthead (out, "DICTIONARY", h.dlayout, h.root);
  entry (out, "Model", h.layoutmodel);
  entry (out, "Layout1", h.layoutpaper);
  dicthead (out, "DICTIONARY", h.dmline, h.root);
  entry (out, "Standard", h.mlinestyle);
  dicthead (out, "DICTIONARY", h.dplotsettings, h.root);
  // The entry must come before the AcDbDictionaryWithDefault marker, as it belongs to the plain
  // dictionary part; the 340 after the marker names the default object, here the only entry.
  dicthead (out, "ACDBDICTIONARYWDFLT", h.dplotstyle, h.root);
  entry (out, "Normal", h.placeholder);
  put (out, 100, "AcDbDictionaryWithDefault");
  put (out, 340, h.placeholder);

  put (out, 0, "ACDBPLACEHOLDER");
  put (out, 5, h.placeholder);
  put (out, 330, h.dplotstyle);

  put (out, 0, "MLINESTYLE");
  put (out, 5, h.mlinestyle);
  put (out, 330, h.dmline);
  put (out, 100, "AcDbMlineStyle");
  put (out, 2, "Standard");
  putint (out, 70, 0);
  put (out, 3, "");
  putint (out, 62, 256);
  putnum (out, 51, 90.0);
  putnum (out, 52, 90.0);
  // The element count, which must match the number of offsets in the loop below.
  putint (out, 71, 2);
  for (double offset : {0.5, -0.5})
    {
      putnum (out, 49, offset);
      putint (out, 62, 256);
      put (out, 6, "BYLAYER");
    }

  layout (out, h.layoutmodel, h.dlayout, "Model", 0, h.modelrecord, true);
  layout (out, h.layoutpaper, h.dlayout, "Layout1", 1, h.paperrecord, false);

  for (const Writer::Group &g : e.w.groups)
    {
      put (out, 0, "GROUP");
      put (out, 5, g.handle);
      put (out, 102, "{ACAD_REACTORS");
      put (out, 330, h.dgroup);
      put (out, 102, "}");
      put (out, 330, h.dgroup);
      put (out, 100, "AcDbGroup");
      put (out, 300, "");
      putint (out, 70, 1);
      putint (out, 71, 1);
      // Members are indexes into the writer's entities, not handles, so they hold only while that
      // list keeps its order. The entities got their handles in takehandles.
      for (int m : g.members)
        put (out, 340, e.w.entities[m].handle);
      putall (out, g.xdata);
    }
}

const Section r2000sections[] = {
  {"HEADER", header},    {"CLASSES", classes},      {"TABLES", puttables},
  {"BLOCKS", putblocks}, {"ENTITIES", putentities}, {"OBJECTS", objects},
};

}

// The handles are taken while the Emit is built, before putsections appends anything; the steps
// then see the writer as const. If a step throws, out keeps what was already appended.
void Writer::emitr2000 (std::string &out)
{
  putsections ({*this, false, takehandles (*this)}, out, r2000sections);
}

}

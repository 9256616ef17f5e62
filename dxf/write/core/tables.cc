// The TABLES section of both versions: one row per table, and the records
// that R12 and R2000 files share (LTYPE, LAYER, APPID, DIMSTYLE) written by
// one routine each.
#include <cmath>
#include <string>
#include <vector>

#include "ascii.h"
#include "emitting.h"

namespace dxf {

namespace {

// The one record of the VPORT table: a viewport over the whole screen, from (0, 0) to (1, 1),
// looking straight down the z axis at the origin.
void vportrecords (const Emit &e, std::string &out)
{
  recordhead (out, e.r12, "VPORT", e.h.active, e.h.vport, "AcDbViewportTableRecord");
  put (out, 2, "*Active");
  putint (out, 70, 0);
  for (auto [code, x] : {std::pair {10, 0.0},
                         {20, 0.0},
                         {11, 1.0},
                         {21, 1.0},
                         {12, 0.0},
                         {22, 0.0},
                         {13, 0.0},
                         {23, 0.0},
                         {14, 10.0},
                         {24, 10.0},
                         {15, 10.0},
                         {25, 10.0}})
    putnum (out, code, x);
  putp (out, 16, {0, 0, 1});
  putp (out, 17, {0, 0, 0});
  for (auto [code, x] :
       {std::pair {40, 1000.0}, {41, 1.34}, {42, 50.0}, {43, 0.0}, {44, 0.0}, {50, 0.0}, {51, 0.0}})
    putnum (out, code, x);
  for (auto [code, n] :
       {std::pair {71, 0}, {72, 1000}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
    putint (out, code, n);
}

// R12 knows the one continuous linetype; R2000 has the by-block and
// by-layer pseudo types before it.
std::size_t fixedltypes (const Emit &e)
{
  // Three places rely on this number: the record count in tables, the two name lists in
  // ltyperecords, and the 3 in takehandles. Change them together.
  return e.r12 ? 1 : 3;
}

void ltyperecords (const Emit &e, std::string &out)
{
  static const char *const fixed12[] = {"CONTINUOUS"};
  static const char *const fixed2000[] = {"ByBlock", "ByLayer", "Continuous"};
  // The handle list has the fixed linetypes first, so the writer's linetype i has its handle at
  // nfixed + i. In R12 the list is empty and handleat gives none.
  const std::size_t nfixed = fixedltypes (e);
  for (std::size_t i = 0; i < nfixed; i++)
    e.w.ltyperecord (out, e.r12 ? fixed12[i] : fixed2000[i], e.r12, handleat (e.h.ltypes, i),
                     e.h.ltype);
  for (std::size_t i = 0; i < e.w.ltypes.size (); i++)
    e.w.ltyperecord (out, e.w.ltypes[i], e.r12, handleat (e.h.ltypes, nfixed + i), e.h.ltype);
}

void layerrecords (const Emit &e, std::string &out)
{
  for (std::size_t i = 0; i < e.w.layers.size (); i++)
    {
      // A layer that was used but never declared gets the defaults of LayRec.
      const LayRec rec = e.w.layerof (e.w.layers[i]);
      recordhead (out, e.r12, "LAYER", handleat (e.h.layers, i), e.h.layer, "AcDbLayerTableRecord");
      put (out, 2, e.w.layers[i]);
      putint (out, 70, 0);
      // A negative colour number switches the layer off and still keeps its colour: 7 becomes -7.
      putint (out, 62, rec.visible ? rec.colour : -rec.colour);
      // R2000 spells its fixed record "Continuous", so the reference is written in the same
      // spelling; R12 keeps the layer's own.
      put (out, 6,
           ! e.r12 && sameword (rec.ltype, "CONTINUOUS") ? std::string ("Continuous") : rec.ltype);
      if (e.r12)
        continue;
      // Written only to turn plotting off; a layer without the group is plotted.
      if (! rec.plot)
        putint (out, 290, 0);
      putint (out, 370, rec.lineweight);
      // The plot style is the placeholder that stands much later, in the OBJECTS section. This
      // works because all handles are taken before writing starts.
      put (out, 390, e.h.placeholder);
    }
}

// A height of 0.0 under code 40 leaves the text height open, so each text brings its own.
void stylerecords (const Emit &e, std::string &out)
{
  recordhead (out, e.r12, "STYLE", e.h.textstyle, e.h.style, "AcDbTextStyleTableRecord");
  put (out, 2, "Standard");
  putint (out, 70, 0);
  putnum (out, 40, 0.0);
  putnum (out, 41, 1.0);
  putnum (out, 50, 0.0);
  putint (out, 71, 0);
  putnum (out, 42, 2.5);
  put (out, 3, "txt");
  put (out, 4, "");
}

// For tables that must be present but hold nothing: VIEW and UCS still get their head, with a
// count of 0, and their ENDTAB.
void norecords (const Emit &, std::string &) { }

void appidrecords (const Emit &e, std::string &out)
{
  // Extended data may only stand under a registered application name, and Writer::xdataframe
  // writes its groups under "TAVORINE"; the two spellings must agree.
  for (auto [app, handle] : {std::pair {"ACAD", &e.h.appacad}, {"TAVORINE", &e.h.apptavorine}})
    {
      recordhead (out, e.r12, "APPID", *handle, e.h.appid, "AcDbRegAppTableRecord");
      put (out, 2, app);
      putint (out, 70, 0);
    }
}

// R12 files hold the package's style only; R2000 the standard one before it.
void dimstylerecords (const Emit &e, std::string &out)
{
  // This marker belongs to the table, not to a record, so it has to come after the table head and
  // before the first record.
  if (! e.r12)
    put (out, 100, "AcDbDimStyleTable");
  for (bool package : {false, true})
    {
      if (e.r12 && ! package)
        continue;
      // DIMSTYLE records carry their handle under 105.
      recordhead (out, e.r12, "DIMSTYLE", package ? e.h.dimtavorine : e.h.dimstandard, e.h.dimstyle,
                  "AcDbDimStyleTableRecord", 105);
      put (out, 2, package ? "TAVORINE" : "Standard");
      putint (out, 70, 0);
      dimstylebody (out, package);
    }
}

// The order is model space, paper space, then the writer's blocks, which makes the blocks.size ()
// + 2 of the tables row. Only the two spaces have a layout to point to; each layout names its
// record in return.
void blockrecords (const Emit &e, std::string &out)
{
  recordhead (out, e.r12, "BLOCK_RECORD", e.h.modelrecord, e.h.blockrecord, "AcDbBlockTableRecord");
  put (out, 2, "*Model_Space");
  put (out, 340, e.h.layoutmodel);
  recordhead (out, e.r12, "BLOCK_RECORD", e.h.paperrecord, e.h.blockrecord, "AcDbBlockTableRecord");
  put (out, 2, "*Paper_Space");
  put (out, 340, e.h.layoutpaper);
  for (const Writer::Block &b : e.w.blocks)
    {
      recordhead (out, e.r12, "BLOCK_RECORD", b.recordhandle, e.h.blockrecord,
                  "AcDbBlockTableRecord");
      put (out, 2, b.name);
    }
}

// One table of the TABLES section: its name, the handle it is known by, the
// number of its records and the records themselves.
struct Table
{
  const char *name;
  // A pointer to member, so that one row serves both for storing the handle in tablehandles and
  // for reading it in tablehead.
  std::string Handles::*handle;
  // The count goes into the table head before any record is written, so it must be worked out
  // separately and agree with what records will write for the same version.
  std::size_t (*count) (const Emit &e);
  stepfn records;
  bool r12;  // R12 files hold it too
};

// The table head: outside R12 with its handle, no owner and its marker.
void tablehead (const Emit &e, std::string &out, const Table &t)
{
  put (out, 0, "TABLE");
  put (out, 2, t.name);
  if (! e.r12)
    {
      put (out, 5, e.h.*t.handle);
      put (out, 330, "0");
      put (out, 100, "AcDbSymbolTable");
    }
  putint (out, 70, t.count (e));
}

// The tables of an R2000 file in order; R12 files hold those so marked.
const Table tables[] = {
  {"VPORT", &Handles::vport, [] (const Emit &) -> std::size_t { return 1; }, vportrecords, false},
  {"LTYPE", &Handles::ltype, [] (const Emit &e) { return fixedltypes (e) + e.w.ltypes.size (); },
   ltyperecords, true},
  {"LAYER", &Handles::layer, [] (const Emit &e) { return e.w.layers.size (); }, layerrecords, true},
  {"STYLE", &Handles::style, [] (const Emit &) -> std::size_t { return 1; }, stylerecords, false},
  {"VIEW", &Handles::view, [] (const Emit &) -> std::size_t { return 0; }, norecords, false},
  {"UCS", &Handles::ucs, [] (const Emit &) -> std::size_t { return 0; }, norecords, false},
  {"APPID", &Handles::appid, [] (const Emit &) -> std::size_t { return 2; }, appidrecords, true},
  {"DIMSTYLE", &Handles::dimstyle, [] (const Emit &e) -> std::size_t { return e.r12 ? 1 : 2; },
   dimstylerecords, true},
  {"BLOCK_RECORD", &Handles::blockrecord, [] (const Emit &e) { return e.w.blocks.size () + 2; },
   blockrecords, false},
};

}

// Walks the same rows as puttables, so a new row gets its handle without a change here, provided
// Handles has a member for it.
void tablehandles (Writer &w, Handles &h)
{
  for (const Table &t : tables)
    h.*t.handle = w.hnew ();
}

void recordhead (std::string &out, bool r12, std::string_view type, std::string_view handle,
                 std::string_view owner, std::string_view subclass, int handlecode)
{
  put (out, 0, type);
  if (r12)
    return;
  // DIMSTYLE passes 105 because code 5 has another use in that record.
  put (out, handlecode, handle);
  put (out, 330, owner);
  put (out, 100, "AcDbSymbolTableRecord");
  put (out, 100, subclass);
}

void puttables (const Emit &e, std::string &out)
{
  for (const Table &t : tables)
    {
      if (e.r12 && ! t.r12)
        continue;
      tablehead (e, out, t);
      t.records (e, out);
      put (out, 0, "ENDTAB");
    }
}

void Writer::ltyperecord (std::string &out, std::string_view name, bool r12,
                          std::string_view handle, std::string_view owner) const
{
  recordhead (out, r12, "LTYPE", handle, owner, "AcDbLinetypeTableRecord");
  put (out, 2, name);
  putint (out, 70, 0);
  // There are three cases: the continuous linetype has a fixed description and no dashes, the
  // by-layer and by-block ones have neither, and any other asks dashlookup.
  std::string description;
  std::vector<double> dashes;
  if (sameword (name, "CONTINUOUS"))
    description = "Solid line";
  else if (! sameword (name, "BYLAYER") && ! sameword (name, "BYBLOCK"))
    {
      // The name is the description unless the lookup sets another. Without a lookup, or when it
      // adds no dashes, the record is written with a count of 0 and a length of 0.0.
      description = name;
      if (dashlookup)
        dashlookup (std::string (name), dashes, description);
    }
  double length = 0;
  // Gaps are negative, so the pattern length is the sum of the magnitudes: {5, -2.5} gives 7.5.
  // The dashes themselves are written below with their signs.
  for (double d : dashes)
    length += std::fabs (d);
  put (out, 3, description);
  putint (out, 72, 65);
  putint (out, 73, dashes.size ());
  putnum (out, 40, length);
  for (double d : dashes)
    {
      putnum (out, 49, d);
      if (! r12)
        putint (out, 74, 0);
    }
}

// Writes only the values, after the caller's head, name and flags. The standard style gets seven
// of the eight numbers; the package's style gets all eight and the text position.
void dimstylebody (std::string &out, bool package)
{
  // Overall scale, arrow size, extension line offset and extension, text
  // height, centre mark size, tick size (the package's style only: ticks
  // replace arrows), gap around the text.
  static const struct
  {
    int code;
    double x;
    bool packageonly;
  } values[] = {
    {40, 1.0, false},  {41, 2.5, false},  {42, 0.625, false}, {44, 1.25, false},
    {140, 2.5, false}, {141, 2.5, false}, {142, 1.25, true},  {147, 0.625, false},
  };
  for (const auto &v : values)
    if (package || ! v.packageonly)
      putnum (out, v.code, v.x);
  if (package)
    putint (out, 77, 1);  // text above the dimension line
}

}

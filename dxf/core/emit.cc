// The file composer, the R12 file, and the record writers that the R2000
// file shares with it: an entity's head, LTYPE records, the dimension style.
#include <cmath>
#include <string>

#include "frames.h"
#include "writer.h"

namespace dxf {

namespace {

void putall (std::string &out, const Groups &groups)
{
  for (const Group &g : groups)
    put (out, g.code, g.value);
}

void putint (std::string &out, int code, long long n)
{
  put (out, code, std::to_string (n));
}

// Layer, linetype unless by layer, colour unless by layer.
void puthead (std::string &out, const Item &item)
{
  // A missing group 6 or 62 is how DXF says "by layer", so both are left out in that case; the
  // name is compared in upper case, so "ByLayer" is left out too.
  put (out, 8, item.layer);
  if (upper (item.ltype) != "BYLAYER")
    put (out, 6, item.ltype);
  if (item.colour != 256)
    putint (out, 62, item.colour);
}

}

// The two versions differ only in the head: R2000 adds handle, reactor, owner and marker, while
// R12 callers pass an empty owner and reactor. The body is copied unchanged either way, so it must
// already suit the version being written.
void emititem (std::string &out, const Item &item, bool r12, std::string_view owner,
               std::string_view reactor)
{
  put (out, 0, item.type);
  if (! r12)
    {
      put (out, 5, item.handle);
      // An empty reactor means the entity is in no group; otherwise it is the handle of the GROUP
      // object that lists this entity.
      if (! reactor.empty ())
        {
          put (out, 102, "{ACAD_REACTORS");
          put (out, 330, reactor);
          put (out, 102, "}");
        }
      put (out, 330, owner);
      put (out, 100, "AcDbEntity");
    }
  puthead (out, item);
  // A lineweight of -1 means by layer and is left out, as R12 has no such group.
  if (! r12 && item.lineweight != -1)
    putint (out, 370, item.lineweight);
  putall (out, item.body);
  // Extended data has to close a record, so it follows the body.
  putall (out, item.xdata);
  // Children (VERTEX, SEQEND) carry no handle, marker, lineweight or xdata.
  for (const Item &c : item.children)
    {
      put (out, 0, c.type);
      puthead (out, c);
      putall (out, c.body);
    }
}

void Writer::ltyperecord (std::string &out, std::string_view name, bool r12,
                          std::string_view handle, std::string_view owner) const
{
  put (out, 0, "LTYPE");
  if (! r12)
    {
      put (out, 5, handle);
      put (out, 330, owner);
      put (out, 100, "AcDbSymbolTableRecord");
      put (out, 100, "AcDbLinetypeTableRecord");
    }
  put (out, 2, name);
  putint (out, 70, 0);
  const std::string key = upper (name);
  std::string description;
  std::vector<double> dashes;
  // ByLayer and ByBlock stand for another object's linetype, so they get neither description nor
  // dashes.
  if (key == "CONTINUOUS")
    description = "Solid line";
  else if (key != "BYLAYER" && key != "BYBLOCK")
    {
      // Set before the lookup, so a name stays as description when the hook is empty.
      description = name;
      if (dashlookup)
        dashlookup (std::string (name), dashes, description);
    }
  // Gaps are negative in a dash list, so the pattern length sums absolute values: 12, -3 gives 15,
  // and no dashes give 0.
  double length = 0;
  for (double d : dashes)
    length += std::fabs (d);
  put (out, 3, description);
  putint (out, 72, 65);
  putint (out, 73, dashes.size ());
  put (out, 40, fmtnum (length));
  for (double d : dashes)
    {
      // In R2000 each dash is followed by a 74; 0 says it holds no shape or text.
      put (out, 49, fmtnum (d));
      if (! r12)
        putint (out, 74, 0);
    }
}

void dimstylebody (std::string &out, bool package)
{
  put (out, 40, fmtnum (1.0));
  put (out, 41, fmtnum (2.5));
  put (out, 42, fmtnum (0.625));
  put (out, 44, fmtnum (1.25));
  put (out, 140, fmtnum (2.5));
  put (out, 141, fmtnum (2.5));
  // The package's own style draws ticks of 1.25 instead of arrowheads and, through 77, puts the
  // text above the dimension line.
  if (package)
    put (out, 142, fmtnum (1.25));
  put (out, 147, fmtnum (0.625));
  if (package)
    putint (out, 77, 1);
}

// Not const, because emitr2000 stores the handles it hands out in the blocks, entities and groups.
std::string Writer::text ()
{
  std::string out;
  // About 25 bytes a group; entities dominate large files.
  out.reserve (8192 + 64 * 25 * entities.size ());
  if (opts.r12)
    emitr12 (out);
  else
    emitr2000 (out);
  return out;
}

void Writer::emitr12 (std::string &out) const
{
  put (out, 0, "SECTION");
  put (out, 2, "HEADER");
  put (out, 9, "$ACADVER");
  put (out, 1, "AC1009");
  put (out, 9, "$INSUNITS");
  // Code 4 is millimetres.
  putint (out, 70, 4);
  put (out, 9, "$LTSCALE");
  put (out, 40, fmtnum (opts.ltscale));
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "TABLES");
  auto table = [&] (const char *name, std::size_t count) {
    put (out, 0, "TABLE");
    put (out, 2, name);
    putint (out, 70, count);
  };
  // CONTINUOUS is written apart from ltypes, hence the extra one: two names in ltypes give a count
  // of 3.
  table ("LTYPE", 1 + ltypes.size ());
  ltyperecord (out, "CONTINUOUS", true, "", "");
  for (const std::string &l : ltypes)
    ltyperecord (out, l, true, "", "");
  put (out, 0, "ENDTAB");

  table ("LAYER", layers.size ());
  for (const std::string &l : layers)
    {
      const LayRec rec = layerof (l);
      put (out, 0, "LAYER");
      put (out, 2, l);
      putint (out, 70, 0);
      // A negative colour switches a layer off while keeping its colour: a hidden layer of colour
      // 7 gets -7.
      putint (out, 62, rec.visible ? rec.colour : -rec.colour);
      put (out, 6, rec.ltype);
    }
  put (out, 0, "ENDTAB");

  table ("APPID", 2);
  // Extended data may only name a registered application, and TAVORINE is the name the record
  // reader picks its own data by.
  for (const char *app : {"ACAD", "TAVORINE"})
    {
      put (out, 0, "APPID");
      put (out, 2, app);
      putint (out, 70, 0);
    }
  put (out, 0, "ENDTAB");

  table ("DIMSTYLE", 1);
  put (out, 0, "DIMSTYLE");
  put (out, 2, "TAVORINE");
  putint (out, 70, 0);
  dimstylebody (out, true);
  put (out, 0, "ENDTAB");
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "BLOCKS");
  for (const Block &b : blocks)
    {
      put (out, 0, "BLOCK");
      put (out, 8, "0");
      put (out, 2, b.name);
      putint (out, 70, b.flags);
      putp (out, 10, {0, 0, 0});
      put (out, 3, b.name);
      // R12 items carry no handles, so owner and reactor stay empty.
      for (const Item &it : b.items)
        emititem (out, it, true, "", "");
      put (out, 0, "ENDBLK");
      put (out, 8, "0");
    }
  put (out, 0, "ENDSEC");

  put (out, 0, "SECTION");
  put (out, 2, "ENTITIES");
  for (const Item &it : entities)
    emititem (out, it, true, "", "");
  put (out, 0, "ENDSEC");
  put (out, 0, "EOF");
}

}

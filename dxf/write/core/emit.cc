// The file composer, the R12 file, and the steps that the R2000 file shares
// with it: an entity's head, the BLOCKS and ENTITIES sections.
#include <string>

#include "ascii.h"
#include "emitting.h"
#include "failure.h"
#include "hugepages.h"

namespace dxf {

namespace {

// Layer, linetype unless by layer, colour unless by layer.
void puthead (std::string &out, const Item &item)
{
  put (out, 8, item.layer);
  if (! sameword (item.ltype, "BYLAYER"))
    put (out, 6, item.ltype);
  if (item.colour != 256)
    putint (out, 62, item.colour);
}

// The head of BLOCK and ENDBLK: outside R12 with handle, owner and subclass
// markers; those of paper space marked so.
void blockhead (const Emit &e, std::string &out, const char *type, std::string_view handle,
                std::string_view owner, bool paper, const char *marker)
{
  put (out, 0, type);
  if (! e.r12)
    {
      put (out, 5, handle);
      put (out, 330, owner);
      put (out, 100, "AcDbEntity");
    }
  if (paper)
    putint (out, 67, 1);
  put (out, 8, "0");
  if (! e.r12)
    put (out, 100, marker);
}

void blockbegin (const Emit &e, std::string &out, std::string_view handle, std::string_view owner,
                 std::string_view name, int flags, bool paper)
{
  blockhead (e, out, "BLOCK", handle, owner, paper, "AcDbBlockBegin");
  put (out, 2, name);
  putint (out, 70, flags);
  putp (out, 10, {0, 0, 0});
  put (out, 3, name);
  if (! e.r12)
    put (out, 1, "");
}

void blockend (const Emit &e, std::string &out, std::string_view handle, std::string_view owner,
               bool paper)
{
  blockhead (e, out, "ENDBLK", handle, owner, paper, "AcDbBlockEnd");
}

void headerr12 (const Emit &e, std::string &out)
{
  put (out, 9, "$ACADVER");
  put (out, 1, "AC1009");
  put (out, 9, "$INSUNITS");
  putint (out, 70, 4);
  put (out, 9, "$LTSCALE");
  putnum (out, 40, e.w.opts.ltscale);
}

// An item as it is written: its bodies, and for its head and each child's
// at most 100 characters besides the names (handles, owners, reactors and
// markers are short).
std::size_t itemsize (const Item &it)
{
  std::size_t n =
    100 + it.layer.size () + it.ltype.size () + it.body.text.size () + it.xdata.text.size ();
  for (const Item &c : it.children)
    n += 100 + c.layer.size () + c.ltype.size () + c.body.text.size ();
  return n;
}

// A little more than the whole text will take, should the package's dashes
// be few: the fixed records of R2000 take about 5 000 characters, each table
// record, block and group less than 200 besides its names and extended data,
// and each entity its own size.
std::size_t textsize (const Writer &w)
{
  std::size_t n = 16384 + 200 * (w.layers.size () + w.ltypes.size () + w.blocks.size ());
  for (const std::string &l : w.layers)
    n += l.size ();
  for (const std::string &l : w.ltypes)
    n += 100 + l.size ();  // the dashes: at most a few dozen numbers
  for (const Writer::Block &b : w.blocks)
    {
      n += 3 * b.name.size ();
      for (const Item &it : b.items)
        n += itemsize (it);
    }
  for (const Item &it : w.entities)
    n += itemsize (it);
  for (const Writer::Group &g : w.groups)
    n += 200 + 16 * g.members.size () + g.xdata.text.size ();
  return n;
}

const Section r12sections[] = {
  {"HEADER", headerr12},
  {"TABLES", puttables},
  {"BLOCKS", putblocks},
  {"ENTITIES", putentities},
};

}

void putint (std::string &out, int code, long long n)
{
  put (out, code, std::to_string (n));
}

void putnum (std::string &out, int code, double x)
{
  char buf[numroom];
  put (out, code, std::string_view (buf, numtext (buf, x)));
}

void putall (std::string &out, const Groups &groups)
{
  if (groups.refused != fault::none)
    throw unwritable {groups.refused};
  out += groups.text;
}

std::string_view handleat (const std::vector<std::string> &list, std::size_t i)
{
  return i < list.size () ? std::string_view (list[i]) : std::string_view ();
}

void emititem (std::string &out, const Item &item, bool r12, std::string_view owner,
               std::string_view reactor)
{
  put (out, 0, item.type);
  if (! r12)
    {
      put (out, 5, item.handle);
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
  if (! r12 && item.lineweight != -1)
    putint (out, 370, item.lineweight);
  putall (out, item.body);
  putall (out, item.xdata);
  // Children (VERTEX, SEQEND) carry no handle, marker, lineweight or xdata.
  for (const Item &c : item.children)
    {
      put (out, 0, c.type);
      puthead (out, c);
      putall (out, c.body);
    }
}

void putblocks (const Emit &e, std::string &out)
{
  if (! e.r12)
    {
      blockbegin (e, out, e.h.modelbegin, e.h.modelrecord, "*Model_Space", 0, false);
      blockend (e, out, e.h.modelend, e.h.modelrecord, false);
      blockbegin (e, out, e.h.paperbegin, e.h.paperrecord, "*Paper_Space", 0, true);
      blockend (e, out, e.h.paperend, e.h.paperrecord, true);
    }
  for (const Writer::Block &b : e.w.blocks)
    {
      blockbegin (e, out, b.beginhandle, b.recordhandle, b.name, b.flags, false);
      for (const Item &it : b.items)
        emititem (out, it, e.r12, b.recordhandle, "");
      blockend (e, out, b.endhandle, b.recordhandle, false);
    }
}

void putentities (const Emit &e, std::string &out)
{
  for (const Item &it : e.w.entities)
    emititem (out, it, e.r12, e.h.modelrecord,
              it.group >= 0 ? std::string_view (e.w.groups[it.group].handle) : std::string_view ());
}

std::string Writer::text (const std::string &caller)
{
  for (const Block &b : blocks)
    usename (b.name, true);
  switch (flaw)
    {
    case nameflaw::forbidden:
      fail (caller, "the name '" + flawed
                      + "' holds a character that DXF does not allow in names (< > / \\ \" : ; "
                        "? * | = `).");
    case nameflaw::blanks:
      fail (caller,
            "the name '" + flawed + "' starts or ends with a blank, which DXF does not keep.");
    case nameflaw::none:
      break;
    }
  std::string out;
  // Grown by doubling, a large text would be copied and its fresh pages
  // touched again and again; it is made once, a little larger than needed.
  out.reserve (textsize (*this));
  hugepages (out.data (), out.capacity ());
  try
    {
      if (opts.r12)
        emitr12 (out);
      else
        emitr2000 (out);
    }
  catch (const unwritable &u)
    {
      if (u.why == fault::notutf8)
        fail (caller, "a text or name holds bytes that are not UTF-8, which DXF cannot store.");
      fail (caller, "a text or name holds a line break or another control character, which DXF "
                    "cannot store.");
    }
  catch (const nonfinite &)
    {
      throw failure (said (caller, nonfinitetext));
    }
  return out;
}

void Writer::emitr12 (std::string &out) const
{
  putsections ({*this, true, {}}, out, r12sections);
}

}

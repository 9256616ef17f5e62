/*
 * Collects what a drawing uses and composes the groups of its objects ahead of writing. Body
 * appends to a Groups list and only marks a text that cannot be written, so the refusal comes when
 * the list is put out. Writer registers each layer and linetype on first use, through start or
 * deflayer, and remembers the first flawed name. The emitters later read these lists, and hnew
 * hands out the handles.
 */
#include "writer.h"

#include <charconv>

#include "ascii.h"
#include "utf8.h"

namespace dxf {

void Body::marker (std::string_view name)
{
  if (! r12)
    compose (list.text, 100, name);
}

void Body::num (int code, double x)
{
  char buf[numroom];
  compose (list.text, code, std::string_view (buf, numtext (buf, x)));
}

void Body::integ (int code, long long n)
{
  char buf[24];
  compose (list.text, code,
           std::string_view (buf, std::to_chars (buf, buf + sizeof buf, n).ptr - buf));
}

// Only the first refusal is kept; the text is composed all the same, so a list with a mark must
// not be written.
void Body::str (int code, std::string_view text)
{
  if (list.refused == fault::none)
    list.refused = refused (code, text);
  compose (list.text, code, text);
}

void Body::text (std::string_view value, bool carets)
{
  // Escaped below, so checked first: escaping makes any bytes ASCII.
  if (list.refused == fault::none && ! validutf8 (value))
    list.refused = fault::notutf8;
  str (1, encodetext (carets ? caretcoded (value) : value));
}

void Body::pt (int code, V3 p)
{
  num (code, p.x);
  num (code + 10, p.y);
  num (code + 20, p.z);
}

// Empty and unwritable names are passed over here, as this check is about form only. For a block
// one leading star is allowed: "*U1" passes, "A*1" does not.
nameflaw flawof (std::string_view name, bool block)
{
  if (name.empty () || refused (2, name) != fault::none)
    return nameflaw::none;
  if (name.front () == ' ' || name.back () == ' ')
    return nameflaw::blanks;
  const std::size_t from = block && name.front () == '*' ? 1 : 0;
  return name.find_first_of ("<>/\\\":;?*|=`", from) == std::string_view::npos
           ? nameflaw::none
           : nameflaw::forbidden;
}

// Layer "0" is registered first, so it heads the layer table even if nothing uses it.
Writer::Writer (const WOpts &o) : opts (o)
{
  uselayer ("0");
}

void Writer::usename (std::string_view name, bool block)
{
  if (flaw != nameflaw::none)
    return;
  flaw = flawof (name, block);
  if (flaw != nameflaw::none)
    flawed = name;
}

// Keys are upper-cased, so "Walls" and "WALLS" are one layer, written in the spelling that came
// first.
void Writer::uselayer (std::string_view name)
{
  if (! layerkeys.insert (uppered (name)).second)
    return;
  usename (name, false);
  layers.emplace_back (name);
}

void Writer::useltype (std::string_view name)
{
  // These have no entry in the list because ltyperecords writes its own fixed ones.
  if (sameword (name, "BYLAYER") || sameword (name, "BYBLOCK") || sameword (name, "CONTINUOUS"))
    return;
  if (! ltypekeys.insert (uppered (name)).second)
    return;
  usename (name, false);
  ltypes.emplace_back (name);
}

void Writer::deflayer (std::string_view name, const LayRec &rec)
{
  uselayer (name);
  // A later declaration replaces the earlier one, but a linetype the earlier one registered stays
  // in the table.
  declared[uppered (name)] = rec;
  useltype (rec.ltype);
}

LayRec Writer::layerof (std::string_view name) const
{
  auto it = declared.find (uppered (name));
  return it == declared.end () ? LayRec () : it->second;
}

std::string Writer::hnew ()
{
  char buf[20];
  auto r = std::to_chars (buf, buf + sizeof buf, nexthandle++, 16);
  return uppered (std::string_view (buf, r.ptr - buf));
}

Item Writer::start (std::string_view type, const Attr &attr)
{
  Item it;
  it.type = type;
  it.layer = attr.layer;
  it.ltype = attr.ltype;
  it.colour = attr.colour;
  it.lineweight = attr.lineweight;
  uselayer (attr.layer);
  useltype (attr.ltype);
  return it;
}

Groups Writer::xdataframe (std::string_view cls, const std::optional<Frame> &frame,
                           bool withnormal) const
{
  Groups g;
  // As a polyline's body, composed with room for the longest numbers and
  // then cut to its size: one frame goes with every object written.
  g.text.reserve (32 + cls.size () + (frame ? 9 * 28 : 0));
  Body b {g, false};
  b.str (1001, "TAVORINE");
  if (! cls.empty ())
    b.str (1000, cls);
  // Code 1011 holds a position and 1013 a direction, which readers transform differently along
  // with the object. The normal reuses 1013, so only the order tells it from the x axis.
  if (frame)
    {
      b.pt (1011, frame->origin);
      b.pt (1013, frame->xaxis);
      if (withnormal)
        b.pt (1013, frame->normal);
    }
  g.text.shrink_to_fit ();
  return g;
}

}

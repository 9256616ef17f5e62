// Drawings to writer items. The struct arrays of a drawing (Entities,
// Layers, Blocks) are read field by field, with a default where a value is
// absent or unusable; what an entity cannot do without (its points, an
// arc's two angles, an ellipse's two radii, its shape) and a dimension's
// definition are checked before they are read, and refused under the
// caller's name. Every dimension becomes an anonymous "*D" block beside its
// DIMENSION entity, or plain graphics.
#include "drawings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ascii.h"
#include "codes.h"
#include "failure.h"
#include "items.h"
#include "package.h"

using dxf::Attr;
using dxf::fail;
using dxf::V3;
using dxf::Writer;

namespace {

const V3 upz {0, 0, 1};

// A character row, or an empty character value, as text.
bool astext (const octave_value &v, std::string &s)
{
  if (! v.is_string () || v.ndims () != 2 || v.rows () > 1)
    return false;
  s = v.string_value ();
  return true;
}

// A non-empty real matrix of numbers or logical values.
bool isnumbers (const octave_value &v)
{
  return v.is_defined () && (v.isnumeric () || v.islogical ()) && v.isreal () && v.ndims () == 2
         && ! v.isempty ();
}

// A lineweight value to its DXF code: text is by block when it reads
// ByBlock, else by layer; so is an empty value or one that is no number.
int lwcodeof (const octave_value &v)
{
  std::string s;
  if (v.is_string ())
    return astext (v, s) && sameword (s, "BYBLOCK") ? -2 : -1;
  return isnumbers (v) ? dxf::lwcode (v.matrix_value () (0)) : -1;
}

// The elements of a struct array read field by field; a field the struct
// lacks reads as an undefined value.
class Rows
{
public:
  explicit Rows (const octave_value &v) : map (v.map_value ()) { }

  octave_idx_type size () const { return map.numel (); }
  bool has (const char *field) const { return map.isfield (field); }

  octave_value at (const char *field, octave_idx_type i) const
  {
    if (! has (field))
      return octave_value ();
    // Indexed as const: a non-const index of the shared column would copy
    // all of it first, once per element read.
    const Cell column = map.contents (field);
    return column (i);
  }

  // The text of a character value, else def.
  std::string str (const char *field, octave_idx_type i, const std::string &def) const
  {
    std::string s;
    return astext (at (field, i), s) ? s : def;
  }

  // A non-empty numeric or logical value as a matrix, else an empty one.
  Matrix mat (const char *field, octave_idx_type i) const
  {
    const octave_value v = at (field, i);
    return isnumbers (v) ? v.matrix_value () : Matrix ();
  }

  // The first element of mat, else def.
  double num (const char *field, octave_idx_type i, double def) const
  {
    const Matrix m = mat (field, i);
    return m.isempty () ? def : m (0);
  }

private:
  octave_map map;
};

// A struct array property of a drawing that has every one of fields.
Rows table (const octave_value &d, const char *name, std::initializer_list<const char *> fields,
            const std::string &caller, const std::string &refusal)
{
  const octave_value v = prop (d, name);
  if (! v.isstruct ())
    fail (caller, refusal);
  Rows r (v);
  for (const char *f : fields)
    if (! r.has (f))
      fail (caller, refusal);
  return r;
}

[[noreturn]] void lacks (const std::string &caller, octave_idx_type i, const std::string &type,
                         const std::string &what)
{
  fail (caller, "drawing entity " + std::to_string (i + 1) + " (" + type + ") needs " + what + ".");
}

V3 rowpoint (const Matrix &p, octave_idx_type k)
{
  return {p (k, 0), p (k, 1), 0};
}

// One drawing's entities on their way into a list of items.
struct Drawn
{
  Writer &w;
  const std::string &caller;
  const octave_value &d;
  const Rows &e;
  bool grouped;   // paths and regions form groups
  bool graphics;  // the drawing is a dimension's graphics
};

void drawingitems (Writer &w, Items &items, const octave_value &d, bool nested, bool graphics,
                   const std::string &caller);

// pts of entity i with at least n rows of x and y.
Matrix points (const Drawn &s, octave_idx_type i, const std::string &type, octave_idx_type n)
{
  const Matrix p = s.e.mat ("pts", i);
  if (p.rows () < n || (p.rows () > 0 && p.columns () < 2))
    lacks (s.caller, i, type, n == 0 ? "points of x and y" : n == 1 ? "a point" : "two points");
  return p;
}

// The shape of entity i, an object of class cls.
octave_value shape (const Drawn &s, octave_idx_type i, const std::string &type, const char *cls)
{
  const octave_value v = s.e.at ("shape", i);
  if (v.class_name () != cls)
    lacks (s.caller, i, type, std::string ("a ") + cls + " shape");
  return v;
}

Attr attrof (const Rows &e, octave_idx_type i)
{
  Attr a;
  a.layer = e.str ("layer", i, "0");
  a.ltype = e.str ("linetype", i, "byLayer");
  if (sameword (a.ltype, "BYLAYER") || sameword (a.ltype, "BYBLOCK"))
    a.ltype = uppered (a.ltype);
  a.colour = dxf::colourcode (e.num ("colour", i, 256));
  a.lineweight = lwcodeof (e.at ("lineweight", i));
  return a;
}

// What __ornament__ defines a dimension by, checked.
struct Definition
{
  dxf::DimPts pts;
  int type = 0;
  std::string text;
  double rotation = 0;
};

Definition definition (const octave_value &def, octave_idx_type i, const std::string &caller)
{
  const std::string refusal = "the definition of dimension entity " + std::to_string (i + 1)
                              + " must be a struct of pts (six points of x and y), angles, "
                                "text and rotation.";
  if (! def.isstruct ())
    fail (caller, refusal);
  const Rows r (def);
  if (r.size () < 1 || ! r.has ("pts") || ! r.has ("angles") || ! r.has ("text")
      || ! r.has ("rotation"))
    fail (caller, refusal);
  const Matrix p = r.mat ("pts", 0);
  // The type goes into a group 70 as type + 32.
  const double type = r.num ("angles", 0, NAN);
  const octave_value tv = r.at ("text", 0);
  Definition k;
  if (p.rows () < 6 || p.columns () < 2 || ! (std::fabs (type) < 1e9)
      || ! (astext (tv, k.text) || tv.isempty ()))
    fail (caller, refusal);
  for (int row = 0; row < 6; row++)
    k.pts[row] = {p (row, 0), p (row, 1)};
  k.type = static_cast<int> (std::trunc (type));
  k.rotation = r.num ("rotation", 0, 0);
  return k;
}

// Dimension entity i: its graphics from __ornament__, as a "*D" block with a
// DIMENSION, or as plain entities when it has no definition or dimensions
// are exploded.
void dimension (const Drawn &s, Items &items, octave_idx_type i, const Attr &attr)
{
  if (s.graphics)
    fail (s.caller, "the graphics of a dimension hold another dimension.");
  Writer &w = s.w;
  const octave_value_list r = calls ("__ornament__", ovl (s.d, double (i + 1), w.opts.dimscale), 2);
  const octave_value g = r.length () > 0 ? r (0) : octave_value ();
  const octave_value def = r.length () > 1 ? r (1) : octave_value ();
  if (g.class_name () != "draw.Drawing")
    fail (s.caller, "the graphics of dimension entity " + std::to_string (i + 1)
                      + " are not a draw.Drawing.");
  if (! def.is_defined () || def.isempty () || w.opts.dimexplode)
    {
      drawingitems (w, items, g, true, true, s.caller);
      return;
    }
  const Definition k = definition (def, i, s.caller);
  Items block;
  drawingitems (w, block, g, true, true, s.caller);
  // The graphics take the DIMENSION's attributes wherever it is inserted.
  for (dxf::Item &it : block)
    {
      it.layer = "0";
      it.ltype = "BYBLOCK";
      it.colour = 0;
      it.lineweight = -2;
      for (dxf::Item &c : it.children)
        {
          c.layer = "0";
          c.ltype = "BYBLOCK";
          c.colour = 0;
        }
    }
  const std::string name = "*D" + std::to_string (++w.lastdim);
  w.blocks.push_back ({name, 1, std::move (block), "", "", ""});
  w.dimension (items, attr, k.pts, k.type, k.text, k.rotation, name);
}

bool isdimension (const std::string &type)
{
  for (const char *kind : {"dim", "diam", "radius", "angdim", "ordinate", "centremark", "leader"})
    if (type == kind)
      return true;
  return false;
}

// Entity i as items; an unknown kind gives none.
void entityitems (const Drawn &s, Items &items, octave_idx_type i)
{
  Writer &w = s.w;
  const std::string type = s.e.str ("type", i, "");
  const Attr a = attrof (s.e, i);
  const Rows &e = s.e;
  auto refused = [&] () {
    if (w.opts.r12)
      refuser12 (s.caller, type);
  };
  if (type == "point")
    w.point (items, a, rowpoint (points (s, i, type, 1), 0));
  else if (type == "line")
    {
      const Matrix p = points (s, i, type, 2);
      w.line (items, a, rowpoint (p, 0), rowpoint (p, 1));
    }
  else if (type == "circle")
    w.circle (items, a, rowpoint (points (s, i, type, 1), 0), e.num ("radius", i, 0), upz);
  else if (type == "arc")
    {
      const Matrix p = points (s, i, type, 1);
      const Matrix an = e.mat ("angles", i);
      if (an.numel () < 2)
        lacks (s.caller, i, type, "two angles");
      w.arc (items, a, rowpoint (p, 0), e.num ("radius", i, 0), an (0), an (1), upz);
    }
  else if (type == "ellipse")
    {
      refused ();
      const Matrix p = points (s, i, type, 1);
      const Matrix r = e.mat ("radius", i);
      if (r.numel () < 2)
        lacks (s.caller, i, type, "two radii");
      const double ra = r (0), rb = r (1), t = e.num ("angle", i, 0) * M_PI / 180;
      // The longer of the two is the major axis.
      if (ra >= rb)
        w.ellipse (items, a, rowpoint (p, 0), {ra * std::cos (t), ra * std::sin (t), 0}, rb / ra, 0,
                   2 * M_PI, upz);
      else
        w.ellipse (items, a, rowpoint (p, 0), {-rb * std::sin (t), rb * std::cos (t), 0}, ra / rb,
                   0, 2 * M_PI, upz);
    }
  else if (type == "polyline")
    {
      const Matrix p = points (s, i, type, 0);
      const Matrix b = e.mat ("bulge", i);
      const double closed = e.num ("closed", i, 0);
      std::vector<dxf::PV> v;
      v.reserve (p.rows ());
      for (octave_idx_type k = 0; k < p.rows (); k++)
        v.push_back ({p (k, 0), p (k, 1), k < b.numel () ? b (k) : 0});
      // The last vertex of an open polyline starts no segment.
      if (closed == 0 && ! v.empty ())
        v.back ().bulge = 0;
      w.lwpoly (items, a, v, closed != 0, 0, upz);
    }
  else if (type == "text")
    w.text (items, a, rowpoint (points (s, i, type, 1), 0), e.num ("height", i, 2.5),
            e.str ("text", i, ""), e.num ("angle", i, 0));
  else if (type == "insert")
    w.insert (items, a, e.str ("block", i, ""), rowpoint (points (s, i, type, 1), 0),
              e.num ("scale", i, 1), e.num ("angle", i, 0));
  else if (type == "spline")
    {
      refused ();
      splineobjitem (w, items, shape (s, i, type, "geom.Spline"), a, false);
    }
  else if (type == "path")
    {
      refused ();
      const std::vector<int> list = pathitems (w, items, shape (s, i, type, "geom.Path"), a);
      if (s.grouped)
        groupof (w, list, w.xdataframe ("geom.Path", std::nullopt, false));
    }
  else if (type == "region" || type == "hatch")
    {
      refused ();
      const bool hatch = type == "hatch";
      const std::vector<int> list = regionitems (
        w, items, shape (s, i, type, "geom.Region"), a, hatch, ! hatch,
        e.str ("pattern", i, "ANSI31"), e.num ("angle", i, 0), e.num ("spacing", i, 2.5), false);
      if (! hatch && s.grouped)
        groupof (w, list, w.xdataframe ("geom.Region", std::nullopt, false));
    }
  else if (isdimension (type))
    dimension (s, items, i, a);
}

// The entities of drawing d appended to items. nested is false only for
// the drawing written itself; graphics marks a dimension's graphics.
void drawingitems (Writer &w, Items &items, const octave_value &d, bool nested, bool graphics,
                   const std::string &caller)
{
  const Rows e = table (d, "Entities", {"lineweight"}, caller,
                        "a drawing's Entities must be a struct array with a lineweight field.");
  const Drawn s {w, caller, d, e, ! nested && &items == &w.entities, graphics};
  for (octave_idx_type i = 0; i < e.size (); i++)
    entityitems (s, items, i);
}

// One element of a drawing's Blocks.
struct Blk
{
  std::string name;
  octave_value drawing;
};

std::vector<Blk> blocksof (const octave_value &d, const std::string &caller)
{
  const std::string refusal = "a drawing's Blocks must be a struct array of name (a character "
                              "vector) and drawing (a draw.Drawing).";
  const Rows r = table (d, "Blocks", {"name", "drawing"}, caller, refusal);
  std::vector<Blk> list;
  for (octave_idx_type k = 0; k < r.size (); k++)
    {
      Blk b {"", r.at ("drawing", k)};
      if (! astext (r.at ("name", k), b.name) || b.name.empty ()
          || b.drawing.class_name () != "draw.Drawing")
        fail (caller, refusal);
      list.push_back (std::move (b));
    }
  return list;
}

// A block as the walk meets it: the first of its name, or a later one
// (again) with the drawing taken for the name.
struct Met
{
  Blk block;
  bool again = false;
  octave_value taken;
};

// The blocks of d and, below each, of the blocks' drawings, in the order a
// file holds them: the blocks of one drawing before those nested in them.
// Each upper-cased name is taken once, with its first drawing; a later block
// of a name taken is met again, and its drawings are not walked.
// Blocks that share nested blocks are so visited once, not once per path.
std::vector<Met> walkblocks (const octave_value &d, const std::string &caller)
{
  std::vector<Met> met;
  std::map<std::string, octave_value> names;
  auto level = [&] (const octave_value &dr) {
    std::vector<octave_value> taken;
    for (Blk &b : blocksof (dr, caller))
      {
        const auto [at, isnew] = names.emplace (uppered (b.name), b.drawing);
        if (isnew)
          taken.push_back (b.drawing);
        met.push_back ({std::move (b), ! isnew, isnew ? octave_value () : at->second});
      }
    return taken;
  };
  // A stack of levels rather than recursion: blocks may nest deeper than
  // the C++ stack reaches.
  std::vector<std::pair<std::vector<octave_value>, std::size_t>> stack;
  stack.emplace_back (level (d), 0);
  while (! stack.empty ())
    {
      auto &top = stack.back ();
      if (top.second == top.first.size ())
        {
          stack.pop_back ();
          continue;
        }
      const octave_value dr = top.first[top.second++];
      std::vector<octave_value> below = level (dr);
      if (! below.empty ())
        stack.emplace_back (std::move (below), 0);
    }
  return met;
}

// The highest N of a "*D" block among the blocks met.
int lastdim (const std::vector<Met> &met)
{
  int n = 0;
  for (const Met &m : met)
    if (! m.again)
      n = std::max (n, dxf::dimblocknumber (m.block.name));
  return n;
}

void drawingblocks (Writer &w, const std::vector<Met> &met, const std::string &caller)
{
  for (const Met &m : met)
    {
      const Blk &b = m.block;
      if (! m.again)
        {
          Items list;
          drawingitems (w, list, b.drawing, true, false, caller);
          w.blocks.push_back ({b.name, 0, std::move (list), "", "", ""});
          continue;
        }
      const octave_value_list r = calls ("isequal", ovl (m.taken, b.drawing), 1);
      if (r.length () == 0 || ! r (0).is_true ())
        fail (caller, "two different blocks are named '" + b.name
                        + "', and a file holds one block of a name.");
    }
}

void declarelayers (Writer &w, const octave_value &d, const std::string &caller)
{
  const std::string refusal = "a drawing's Layers must be a struct array of name (a character "
                              "vector), colour, linetype, lineweight, visible and plot.";
  const Rows r = table (
    d, "Layers", {"name", "colour", "linetype", "lineweight", "visible", "plot"}, caller, refusal);
  for (octave_idx_type k = 0; k < r.size (); k++)
    {
      std::string name;
      if (! astext (r.at ("name", k), name) || name.empty ())
        fail (caller, refusal);
      dxf::LayRec rec;
      rec.colour = dxf::colourcode (r.num ("colour", k, rec.colour));
      rec.ltype = r.str ("linetype", k, rec.ltype);
      const octave_value lw = r.at ("lineweight", k);
      rec.lineweight = lw.isempty () ? -3 : lwcodeof (lw);
      rec.visible = r.num ("visible", k, 1) != 0;
      rec.plot = r.num ("plot", k, 1) != 0;
      w.deflayer (name, rec);
    }
}

}

void drawingwrite (Writer &w, const octave_value &drawing, const std::string &caller)
{
  octave_value d = drawing;
  if (w.opts.blocksexpand)
    {
      const octave_value_list r = calls ("expand", ovl (d), 1);
      d = r.length () > 0 ? r (0) : octave_value ();
      if (d.class_name () != "draw.Drawing")
        fail (caller, "the expanded drawing is not a draw.Drawing.");
    }
  declarelayers (w, d, caller);
  // One walk: the nested drawings' Blocks are read once.
  const std::vector<Met> met = walkblocks (d, caller);
  w.lastdim = lastdim (met);
  drawingitems (w, w.entities, d, false, false, caller);
  if (! w.opts.blocksexpand)
    drawingblocks (w, met, caller);
}

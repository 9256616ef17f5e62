// __dxf__ ("readdraw", FILE, CALLER): an ASCII DXF file drawn again on a
// draw.Drawing: its layers, its blocks as attached block drawings, every
// entity through the drawing's own methods, and what was left out.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <octave/interpreter.h>
#include <octave/quit.h>

#include "ascii.h"
#include "buildorder.h"
#include "commands.h"
#include "entities.h"
#include "package.h"
#include "readfile.h"
#include "reading.h"
#include "replay.h"
#include "scan.h"

using namespace dxf;

namespace {

std::string label (const Rec &r, const std::string &reason)
{
  if (reason == "skip")
    return r.type;
  if (reason == "type")
    return "DIMENSION of a type not drawn";
  if (reason == "tilted")
    return r.type + " off the xy plane";
  if (reason == "undefined")
    return "INSERT of an undefined block";
  if (reason == "mirrored")
    return "mirrored INSERT";
  if (reason == "unequal")
    return "INSERT scaled unequally in x and y";
  return skiplabel (r, reason);
}

octave_value weight (int code)
{
  if (code == -2)
    return octave_value ("byBlock");
  if (code < 0)
    return octave_value ("byLayer");
  return octave_value (code / 100.0);
}

}

void Replay::attrs (octave_value &d, const Rec &r)
{
  const std::string lay = r.layer.empty () ? "0" : r.layer;
  std::string lt = trim (r.linetype);
  const std::string up = uppered (lt);
  if (up.empty () || up == "BYLAYER")
    lt = "byLayer";
  else if (up == "BYBLOCK")
    lt = "byBlock";
  // In 64 bits: the absolute value of the smallest int does not fit one.
  std::int64_t c = std::llabs (static_cast<long long> (r.colour));
  if (c > 256)
    c = 256;
  const int lw = r.lineweight == -3 ? -1 : r.lineweight;
  if (lw != lineweight)
    {
      d = setprop (d, "LineWeight", weight (lw));
      lineweight = lw;
    }
  if (lay != layer)
    {
      d = setprop (d, "Layer", lay);
      layer = lay;
    }
  if (lt != linetype)
    {
      d = setprop (d, "Linetype", lt);
      linetype = lt;
    }
  if (c != colour)
    {
      d = setprop (d, "Colour", static_cast<double> (c));
      colour = static_cast<int> (c);
    }
}

octave_value Replay::aside (octave_value d, std::vector<octave_value> &pieces,
                            const octave_value &empty)
{
  const octave_value e = prop (d, "Entities");
  if (e.numel () < 1)
    return d;
  pieces.push_back (e);
  return drawcall ("__entities__", d, ovl (empty));
}

octave_value Replay::run (octave_value d, const Recs &records, const std::set<std::string> &names,
                          const GroupHit *groups)
{
  layer = "0";
  linetype = "byLayer";
  colour = 256;
  lineweight = -1;
  std::vector<octave_value> pieces {prop (d, "Entities")};
  octave_value empty = pieces[0];
  empty = empty.resize (dim_vector (0, 0));
  d = drawcall ("__entities__", d, ovl (empty));
  for (std::uint64_t i = 0; i < records.size (); i++)
    {
      octave_quit ();
      const Rec &r = records[i];
      if (r.paperspace)
        {
          skips.add (r.type + " in paper space");
          continue;
        }
      if (groups)
        {
          const auto g = groups->objects.find (i);
          if (g != groups->objects.end ())
            {
              attrs (d, r);
              try
                {
                  const std::string cls = g->second.class_name ();
                  const octave_value next =
                    drawcall (cls == "geom.Path" ? "path" : "region", d, ovl (g->second));
                  d = aside (next, pieces, empty);
                }
              catch (const octave::execution_exception &)
                {
                  recover ();
                  skips.add ("invalid GROUP");
                }
              continue;
            }
          if (groups->members.count (i))
            continue;
        }
      // The attributes set stand when the drawing fails; only the record's
      // own drawing calls are dropped.
      try
        {
          attrs (d, r);
          const octave_value next = one (d, r, names);
          d = aside (next, pieces, empty);
        }
      catch (const Bad &b)
        {
          skips.add (label (r, b.reason));
        }
      catch (const octave::execution_exception &)
        {
          recover ();
          skips.add ("invalid " + r.type);
        }
    }
  d = setprop (d, "Layer", "0");
  d = setprop (d, "Linetype", "byLayer");
  d = setprop (d, "Colour", 256.0);
  d = setprop (d, "LineWeight", "byLayer");
  octave_value_list all (pieces.size ());
  for (std::size_t k = 0; k < pieces.size (); k++)
    all (k) = pieces[k];
  const octave_value joined = call ("horzcat", all);
  return drawcall ("__entities__", d, ovl (joined));
}

octave_value_list cmdreaddraw (const arglist &args, const std::string &caller)
{
  Reader r;
  readfile (r, args (1), caller);

  const std::vector<std::size_t> chosen = chosenblocks (r);
  Skips skips;
  Replay rp {r, skips};
  std::map<std::string, octave_value> built;
  std::map<std::string, std::string> spelled;
  for (std::size_t b : buildorder (r, chosen))
    {
      const Reader::Blk &blk = r.blocks[b];
      octave_value d = call ("draw.Drawing", ovl (blk.name));
      std::set<std::string> attached;
      for (const std::string &n : insertnames (blk.entities))
        {
          const auto f = built.find (n);
          if (f == built.end () || attached.count (n))
            continue;
          d = drawcall ("block", d, ovl (spelled[n], f->second));
          attached.insert (n);
        }
      d = rp.run (d, blk.entities, attached, nullptr);
      const double bx = blk.x * r.scale, by = blk.y * r.scale;
      if (bx != 0 || by != 0)
        {
          Matrix t (1, 2);
          t (0) = -bx;
          t (1) = -by;
          d = drawcall ("transform", d, ovl ("translate", t));
        }
      const std::string key = uppered (blk.name);
      built[key] = d;
      spelled[key] = blk.name;
    }

  octave_value d = call ("draw.Drawing", ovl ("imported"));
  for (const Reader::Lay &l : r.layers)
    {
      const octave_value w =
        l.lineweight < 0 ? octave_value (Matrix ()) : octave_value (l.lineweight / 100.0);
      d = drawcall ("layer", d,
                    ovl (l.name, "Colour", static_cast<double> (l.colour), "Linetype", l.linetype,
                         "LineWeight", w, "Visible", l.visible, "Plot", l.plot));
    }
  std::set<std::string> names;
  for (std::size_t b : chosen)
    {
      const std::string key = uppered (r.blocks[b].name);
      const auto f = built.find (key);
      if (f == built.end ())
        continue;
      d = drawcall ("block", d, ovl (r.blocks[b].name, f->second));
      names.insert (key);
    }
  const GroupHit groups = restoregroups (r, false);
  d = rp.run (d, r.entities, names, &groups);
  return ovl (d, labelcell (skips), countrow (skips));
}

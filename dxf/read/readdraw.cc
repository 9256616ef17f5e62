// __dxf__ ("readdraw", FILE, CALLER): an ASCII DXF file drawn again on a
// draw.Drawing: its layers, its blocks as attached block drawings, every
// entity through the drawing's own methods, and what was left out.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ascii.h"
#include "buildorder.h"
#include "commands.h"
#include "package.h"
#include "reading.h"
#include "replay.h"

using namespace dxf;

// Builds the blocks first, each as a drawing of its own, then the main drawing with its layers,
// attached blocks and entities. One Replay serves them all, so skips from blocks and main list end
// in the same summary.
octave_value_list cmdreaddraw (const arglist &args, const std::string &caller)
{
  Reader r;
  readfile (r, args (1), caller);

  const std::vector<std::size_t> chosen = chosenblocks (r);
  Skips skips;
  Replay rp {r, skips};
  std::map<std::string, octave_value> built;
  std::map<std::string, std::string> spelled;
  // A block can attach just those blocks already in built, so the order matters. An INSERT of a
  // name not attached is skipped as undefined.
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
      // Moves the block's base point to the origin, in scaled units: base (10, 5) at scale 2
      // translates by (-20, -10).
      const double bx = blk.x * r.scale, by = blk.y * r.scale;
      if (bx != 0 || by != 0)
        {
          Matrix t (1, 2);
          t (0) = -bx;
          t (1) = -by;
          d = drawcall ("transform", d, ovl ("translate", t));
        }
      // Upper-case keys make the lookup ignore case, while spelled keeps the name as the block
      // gives it.
      const std::string key = uppered (blk.name);
      built[key] = d;
      spelled[key] = blk.name;
    }

  octave_value d = call ("draw.Drawing", ovl ("imported"));
  for (const Reader::Lay &l : r.layers)
    {
      // The file counts in hundredths, so 25 becomes 0.25; a negative code gives an empty value.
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
  // Groups are restored for the main list; the block runs above pass null.
  const GroupHit groups = restoregroups (r, false);
  d = rp.run (d, r.entities, names, &groups);
  return ovl (d, labelcell (skips), countrow (skips));
}

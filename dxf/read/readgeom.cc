// __dxf__ ("readgeom", FILE, CALLER): the geometry objects of an ASCII DXF
// file, each with its layer and entity type, and what was left out.
#include <string>
#include <vector>

#include <octave/quit.h>

#include "commands.h"
#include "entities.h"
#include "natural.h"
#include "package.h"
#include "reading.h"
#include "restore.h"

using namespace dxf;

// The objects, layers and types grow in step, so entry i of each describes the same object. A
// refusal or an Octave error costs just the record concerned, which is counted in skips.
octave_value_list cmdreadgeom (const arglist &args, const std::string &caller)
{
  Reader r;
  readfile (r, args (1), caller);
  const Sharing sharing;
  const GroupHit groups = restoregroups (r, true);

  std::vector<octave_value> objects;
  std::vector<std::string> layers, types;
  Skips skips;
  for (std::uint64_t i = 0; i < r.entities.size (); i++)
    {
      octave_quit ();
      const Rec &e = r.entities[i];
      if (e.paperspace)
        {
          skips.add (e.type + " in paper space");
          continue;
        }
      const auto g = groups.objects.find (i);
      // Groups are keyed by record index: the restored object takes the place and layer of the
      // record at its key, and the other members are dropped because the object stands for them.
      if (g != groups.objects.end ())
        {
          objects.push_back (g->second);
          layers.push_back (e.layer);
          types.push_back ("GROUP");
          continue;
        }
      if (groups.members.count (i))
        continue;
      try
        {
          // natural finishes before the first push, so a record that fails leaves no partial
          // results behind.
          for (octave_value &v : natural (e, r.scale, true))
            {
              objects.push_back (std::move (v));
              layers.push_back (e.layer);
              types.push_back (e.type);
            }
          // The object is kept; the label records that its width was lost.
          if (haswidth (e))
            skips.add (e.type + " width");
        }
      catch (const Bad &b)
        {
          skips.add (skiplabel (e, b.reason));
        }
      catch (const octave::execution_exception &)
        {
          recover ();
          skips.add ("invalid " + e.type);
        }
    }
  return ovl (cellof (objects), textcell (layers), textcell (types), labelcell (skips),
              countrow (skips));
}

// "extrude", "revolve", "loft", "sweep" and "helix": solids from region
// arguments, returned as shape data.
#include <vector>

#include "args.h"
#include "commands.h"
#include "planarinput.h"
#include "shapevalue.h"
#include "sweeps.h"

namespace cmd {

// The declarations run from left to right, so the region and then the numbers are read in argument
// order, and the first bad one is the one reported.
octave_value_list extrude (const arglist &a, const std::string &caller)
{
  const solid::region r = toregion (a (2), caller);
  const double up = num (a, 3), down = num (a, 4);
  const double taperup = num (a, 5), taperdown = num (a, 6);
  return ovl (todata (solid::extrusion (r, up, down, taperup, taperdown, caller)));
}

octave_value_list revolve (const arglist &a, const std::string &caller)
{
  const solid::region r = toregion (a (2), caller);
  return ovl (todata (solid::revolution (r, num (a, 3), caller)));
}

// The sections reach solid::loft in the order of the cell. The solid:: is needed here, since a
// plain loft would find this command first.
octave_value_list loft (const arglist &a, const std::string &caller)
{
  const Cell c = a (2).cell_value ();
  std::vector<solid::region> regions;
  regions.reserve (c.numel ());
  for (octave_idx_type i = 0; i < c.numel (); i++)
    regions.push_back (toregion (c (i), caller));
  const bool isruled = a (3).bool_value ();
  return ovl (todata (solid::loft (regions, isruled, caller)));
}

octave_value_list sweep (const arglist &a, const std::string &caller)
{
  const solid::region r = toregion (a (2), caller);
  // The region is already read, so its errors come before those of the path in argument 3.
  return ovl (todata (solid::sweep (r, chain (a (3), caller), caller)));
}

octave_value_list helix (const arglist &a, const std::string &caller)
{
  const solid::region r = toregion (a (2), caller);
  const double pitch = num (a, 3), turns = num (a, 4), radius = num (a, 5);
  return ovl (todata (solid::helix (r, pitch, turns, radius, caller)));
}

}

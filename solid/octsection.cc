// The "section" command: a shape cut by the plane of a frame, as regions in
// the frame's own coordinates.
#include "occtcommands.h"
#include "octregions.h"
#include "shapesection.h"

namespace cmd {

octave_value_list section (const arglist &a, const std::string &caller)
{
  // Nothing to move, nothing to cut.
  return ovl (framedregions (a, caller, solid::sectionof));
}

}

// The "section" command: a shape cut by the plane of a frame, as regions in
// the frame's own coordinates.
#include "commands.h"
#include "projection.h"
#include "regionvalues.h"
#include "shapes.h"
#include "shapesection.h"

namespace cmd {

octave_value_list section (const arglist &a, const std::string &caller)
{
  // Nothing to move, nothing to cut; the plane cut around a shape too far
  // out would reach Open CASCADE's infinity.
  return ovl (framedregions (a, caller, [] (const TopoDS_Shape &s, const std::string &c) {
    if (const std::optional<Bnd_Box> box = solid::tolerantbox (s))
      solid::checkreach (*box, c);
    return solid::sectionof (s, c);
  }));
}

}

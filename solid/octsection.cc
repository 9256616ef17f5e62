// The "section" command: a shape cut by the plane of a frame, as regions in
// the frame's own coordinates.
#include "commands.h"
#include "octplanar.h"
#include "octregions.h"
#include "octshape.h"
#include "section.h"
#include "transforms.h"

namespace cmd {

octave_value_list section (const arglist &a, const std::string &caller)
{
  const gp_Trsf t = intoframe (a (3).matrix_value (), caller);
  const TopoDS_Shape shape = toshape (a (2), caller);
  // Nothing to move, nothing to cut.
  if (shape.IsNull ())
    return ovl (Cell (1, 0));
  return ovl (toregions (solid::sectionof (solid::transform (shape, t), caller)));
}

}

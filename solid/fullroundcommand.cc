// "fullround": reads the shape and the rows of face numbers; the round
// itself is the core's.
#include <array>
#include <vector>

#include "args.h"
#include "commands.h"
#include "fullround.h"
#include "shapevalue.h"
#include "traced.h"

namespace cmd {

octave_value_list fullround (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const Matrix f = a (3).matrix_value ();
  if (f.columns () < 3)
    callererror (caller, "F needs three face numbers in each row.");
  std::vector<std::array<double, 3>> rows;
  for (octave_idx_type i = 0; i < f.rows (); i++)
    rows.push_back ({f (i, 0), f (i, 1), f (i, 2)});
  return ovl (traced (solid::fullround (shape, rows, caller)));
}

}

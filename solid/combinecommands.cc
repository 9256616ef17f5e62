// "fuse", "cut", "common" and "compound": the Octave side of combining.
#include <vector>

#include "combine.h"
#include "commands.h"
#include "shapevalue.h"
#include "traced.h"

namespace {

// Decodes the arguments from position first to the last one. If there are none that far, the list
// comes back empty and the calling command passes it on as it is.
std::vector<TopoDS_Shape> shapesfrom (const arglist &a, int first, const std::string &caller)
{
  std::vector<TopoDS_Shape> shapes;
  for (octave_idx_type i = first; i < a.length (); i++)
    shapes.push_back (toshape (a (i), caller));
  return shapes;
}

}

namespace cmd {

octave_value_list fuse (const arglist &a, const std::string &caller)
{
  return ovl (traced (solid::fusion (shapesfrom (a, 2, caller), caller)));
}

// The target is decoded before the shapes to take away, so its errors are reported first.
octave_value_list cut (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape target = toshape (a (2), caller);
  return ovl (traced (solid::difference (target, shapesfrom (a, 3, caller), caller)));
}

// Works as a running result: the shape at position 2 starts it and each later one is combined with
// what is left so far.
octave_value_list common (const arglist &a, const std::string &caller)
{
  solid::commonrun run (toshape (a (2), caller));
  // Once nothing is left the remaining arguments are not even read.
  for (octave_idx_type k = 3; k < a.length () && ! run.empty (); k++)
    run.with (toshape (a (k), caller), caller);
  return ovl (traced ({run.shape, run.sets}));
}

octave_value_list compound (const arglist &a, const std::string &caller)
{
  return ovl (traced (solid::compounded (shapesfrom (a, 2, caller))));
}

}

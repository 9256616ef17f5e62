// The two commands that build solids from point sets, "polyhedron" and
// "surface".
#include "args.h"
#include "commands.h"
#include "gridsurface.h"
#include "octview.h"
#include "polyhedron.h"
#include "shapevalue.h"

namespace cmd {

// Separate statements fix the order in which operands are read, and so which bad one is reported
// first; C++ leaves the order of a call's own arguments open. The matrices also outlive the views
// made of them.
octave_value_list polyhedron (const arglist &a, const std::string &caller)
{
  const Matrix v = a (2).matrix_value ();
  const Matrix t = a (3).matrix_value ();
  const bool unify = a (4).bool_value ();
  return ovl (todata (solid::polyhedron (view (v), view (t), unify, caller)));
}

octave_value_list surface (const arglist &a, const std::string &caller)
{
  const Matrix x = a (2).matrix_value ();
  const Matrix y = a (3).matrix_value ();
  const Matrix z = a (4).matrix_value ();
  const double t1 = a (5).double_value ();
  const double t2 = a (6).double_value ();
  return ovl (todata (solid::gridsurface (view (x), view (y), view (z), t1, t2, caller)));
}

}

// "fillet", "chamfer" and "shell": the Octave side of rounding and hollowing.
#include <vector>

#include "commands.h"
#include "octshape.h"
#include "rounding.h"
#include "traced.h"

namespace {

// The numbers go to solid::picked as a plain array of doubles and its length, for edges and faces
// alike. The array stays in a named local because data () points into it for the length of the
// call.
TopTools_ListOfShape pick (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind,
                           const octave_value &numbers, const std::string &caller)
{
  const NDArray n = numbers.array_value ();
  return solid::picked (shape, kind, n.data (), n.numel (), caller);
}

std::vector<double> numbers (const octave_value &v)
{
  const NDArray n = v.array_value ();
  return std::vector<double> (n.data (), n.data () + n.numel ());
}

}

namespace cmd {

octave_value_list fillet (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const TopTools_ListOfShape edges = pick (shape, TopAbs_EDGE, a (3), caller);
  const std::vector<double> r = numbers (a (4));
  // Only r[0] is used below, so this test guards that read; further radii are ignored.
  if (r.empty ())
    error ("%s: the radius is missing.", caller.c_str ());
  const solid::outcome p = solid::fillet (shape, edges, r[0], caller);
  return ovl (traced (p.shape, p.sets));
}

octave_value_list chamfer (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const TopTools_ListOfShape edges = pick (shape, TopAbs_EDGE, a (3), caller);
  const std::vector<double> d = numbers (a (4));
  if (d.empty ())
    error ("%s: the distance is missing.", caller.c_str ());
  // The angle is operand 6, present only in a call of seven or more; without it, 0 stands for no
  // angle.
  const double angle = a.length () >= 7 ? a (6).double_value () : 0;
  TopoDS_Shape face;
  // A face is looked up only for an angle or for exactly two distances. With one distance and no
  // angle, operand 5 is not read and face stays null.
  if (angle > 0 || d.size () == 2)
    {
      const double f = a (5).double_value ();
      face = solid::picked (shape, TopAbs_FACE, &f, 1, caller).First ();
    }
  const solid::outcome p = solid::chamfer (shape, edges, d, angle, face, caller);
  return ovl (traced (p.shape, p.sets));
}

octave_value_list shell (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const TopTools_ListOfShape open = pick (shape, TopAbs_FACE, a (3), caller);
  const bool outward = a.length () >= 6 && a (5).bool_value ();
  const double t = a (4).double_value ();
  TopTools_ListOfShape faces;
  std::vector<double> thicknesses;
  // The face numbers and their thicknesses come as a pair, operands 6 and 7. A call that ends
  // after operand 6 leaves both lists empty.
  if (a.length () >= 8)
    {
      faces = pick (shape, TopAbs_FACE, a (6), caller);
      thicknesses = numbers (a (7));
    }
  const solid::outcome p = solid::hollow (shape, open, t, outward, faces, thicknesses, caller);
  return ovl (traced (p.shape, p.sets));
}

}

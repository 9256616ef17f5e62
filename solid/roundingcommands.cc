// "fillet", "chamfer" and "shell": the Octave side of rounding and hollowing.
#include <vector>

#include "args.h"
#include "commands.h"
#include "rounding.h"
#include "shapevalue.h"
#include "traced.h"

namespace {

// The numbers go on as doubles, unrounded, so solid::picked decides what a fraction or NaN means.
// The array n owns the buffer and lives until the call returns.
TopTools_ListOfShape pick (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind,
                           const octave_value &numbers, const std::string &caller)
{
  const NDArray n = numbers.array_value ();
  return solid::picked (shape, kind, n.data (), n.numel (), caller);
}

// Copies the values out, since the array that owns them ends with this function.
std::vector<double> numbers (const octave_value &v)
{
  const NDArray n = v.array_value ();
  return std::vector<double> (n.data (), n.data () + n.numel ());
}

// What fillet and chamfer read first: the shape, its edges by number, and
// their sizes, of which there must be one ("the radius is missing.").
struct edgesizes
{
  TopoDS_Shape shape;
  TopTools_ListOfShape edges;
  std::vector<double> sizes;
};

// The shape is decoded first because the edge numbers refer to it. The word in size only completes
// the error text.
edgesizes edgesof (const arglist &a, const std::string &caller, const char *size)
{
  edgesizes e;
  e.shape = toshape (a (2), caller);
  e.edges = pick (e.shape, TopAbs_EDGE, a (3), caller);
  e.sizes = numbers (a (4));
  if (e.sizes.empty ())
    callererror (caller, "the %s is missing.", size);
  return e;
}

}

namespace cmd {

octave_value_list fillet (const arglist &a, const std::string &caller)
{
  const edgesizes e = edgesof (a, caller, "radius");
  // edgesof has made sure that there is a first size; any further ones are ignored here.
  return ovl (traced (solid::fillet (e.shape, e.edges, e.sizes[0], caller)));
}

octave_value_list chamfer (const arglist &a, const std::string &caller)
{
  const edgesizes e = edgesof (a, caller, "distance");
  const double angle = a.length () >= 7 ? a (6).double_value () : 0;
  TopoDS_Shape face;
  // A reference face matters only with an angle or with two distances. Sizes {1, 2} make argument
  // 5 be read; size {1} with angle 0 leaves it unread and the face null.
  if (angle > 0 || e.sizes.size () == 2)
    {
      const double f = a (5).double_value ();
      face = solid::picked (e.shape, TopAbs_FACE, &f, 1, caller).First ();
    }
  return ovl (traced (solid::chamfer (e.shape, e.edges, e.sizes, angle, face, caller)));
}

octave_value_list shell (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const TopTools_ListOfShape open = pick (shape, TopAbs_FACE, a (3), caller);
  const bool outward = a.length () >= 6 && a (5).bool_value ();
  const double t = a (4).double_value ();
  TopTools_ListOfShape faces;
  std::vector<double> thicknesses;
  // The further faces and their thicknesses come as a pair, so both are read or neither: with
  // seven arguments both lists stay empty and t alone sets the walls.
  if (a.length () >= 8)
    {
      faces = pick (shape, TopAbs_FACE, a (6), caller);
      thicknesses = numbers (a (7));
    }
  for (double x : thicknesses)
    checkfinite (x, caller, "the thicknesses");
  checkfinite (t, caller, "the thicknesses");
  return ovl (traced (solid::hollow (shape, open, t, outward, faces, thicknesses, caller)));
}

}

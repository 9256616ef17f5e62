// The primitive solids.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <gp_Ax2.hxx>

#include "args.h"
#include "commands.h"
#include "shapevalue.h"

namespace {

// Gives each dimension in this file the same wording, "sizes", when measure refuses it.
double size (const arglist &a, int i, const std::string &caller)
{
  return measure (a, i, caller, "sizes");
}

}

namespace cmd {

// Declarators run from left to right, so dx is read and refused before dy, and dy before dz. The
// box has one corner at the origin.
octave_value_list box (const arglist &a, const std::string &caller)
{
  const double dx = size (a, 2, caller), dy = size (a, 3, caller), dz = size (a, 4, caller);
  return ovl (todata (BRepPrimAPI_MakeBox (dx, dy, dz).Shape ()));
}

// r1 is the radius at z = 0 and r2 the one at z = h.
octave_value_list cone (const arglist &a, const std::string &caller)
{
  const double r1 = size (a, 2, caller), r2 = size (a, 3, caller), h = size (a, 4, caller);
  return ovl (todata (BRepPrimAPI_MakeCone (r1, r2, h).Shape ()));
}

octave_value_list wedge (const arglist &a, const std::string &caller)
{
  const double dx = size (a, 2, caller), dy = size (a, 3, caller), dz = size (a, 4, caller);
  const NDArray t = a (5).array_value ();
  // Tested before t (0) to t (3) are read; numbers after the fourth are ignored.
  if (t.numel () < 4)
    callererror (caller, "the top rectangle needs four numbers.");
  const double x1 = t (0), y1 = t (1), x2 = t (2), y2 = t (3);
  for (double x : {x1, y1, x2, y2})
    checkfinite (x, caller, "sizes");
  // The wedge's own y axis is world z and its z axis runs from y = dy to 0.
  const gp_Ax2 axes (gp_Pnt (0, dy, 0), gp_Dir (0, -1, 0), gp_Dir (1, 0, 0));
  // The wedge's local z is dy - y, so the top's y range is turned round and its ends swap to keep
  // the lower one first. With dy = 10, y1 = 2 and y2 = 5, it runs from 5 to 8. Height dz goes
  // second because local y is the world's z.
  return ovl (todata (BRepPrimAPI_MakeWedge (axes, dx, dz, dy, x1, dy - y2, x2, dy - y1).Shape ()));
}

// r1 runs from the z axis to the middle of the tube, and r2 is the radius of the tube itself.
octave_value_list torus (const arglist &a, const std::string &caller)
{
  const double r1 = size (a, 2, caller), r2 = size (a, 3, caller);
  return ovl (todata (BRepPrimAPI_MakeTorus (r1, r2).Shape ()));
}

octave_value_list sphere (const arglist &a, const std::string &caller)
{
  return ovl (todata (BRepPrimAPI_MakeSphere (size (a, 2, caller)).Shape ()));
}

octave_value_list cylinder (const arglist &a, const std::string &caller)
{
  const double r = size (a, 2, caller), h = size (a, 3, caller);
  return ovl (todata (BRepPrimAPI_MakeCylinder (r, h).Shape ()));
}

}

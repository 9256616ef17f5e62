// Rigid and scaling placements of a shape.
#include <cmath>

#include <BRepBuilderAPI_GTransform.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include "args.h"
#include "commands.h"
#include "planarinput.h"
#include "shapes.h"
#include "shapevalue.h"
#include "transforms.h"

namespace {

// The shape is read here, after the caller has built t, so a bad vector, angle or factor is
// reported before a bad shape.
octave_value_list moved (const arglist &a, const std::string &caller, const gp_Trsf &t)
{
  return ovl (todata (solid::transform (toshape (a (2), caller), t)));
}

}

namespace cmd {

octave_value_list place (const arglist &a, const std::string &caller)
{
  const Matrix m = a (3).matrix_value ();
  checkframe (m, caller);
  for (int c = 0; c < 3; c++)
    checkfinite (m (0, c), caller, "positions");
  // Row 3 is the main direction and row 1 the x direction. gp_Ax3 derives y from these two, so row
  // 2 of the matrix is not used.
  const gp_Ax3 frame (gp_Pnt (xyzrow (m, 0)), solid::unitdir (xyzrow (m, 3)),
                      solid::unitdir (xyzrow (m, 1)));
  gp_Trsf t;
  // Maps the world axes onto the frame: with origin (1, 2, 3) and the world's own directions, the
  // point (0, 0, 0) goes to (1, 2, 3).
  t.SetDisplacement (gp_Ax3 (), frame);
  return moved (a, caller, t);
}

octave_value_list translate (const arglist &a, const std::string &caller)
{
  gp_Trsf t;
  t.SetTranslation (gp_Vec (topoint (a (3), caller).XYZ ()));
  return moved (a, caller, t);
}

octave_value_list rotate (const arglist &a, const std::string &caller)
{
  const gp_Pnt p = topoint (a (5), caller);
  const gp_Dir d = todir (a (4), caller);
  // Degrees come in and SetRotation takes radians: 90 becomes about 1.5708.
  const double angle = measure (a, 3, caller, "angles") * M_PI / 180;
  gp_Trsf t;
  t.SetRotation (gp_Ax1 (p, d), angle);
  return moved (a, caller, t);
}

octave_value_list mirror (const arglist &a, const std::string &caller)
{
  const gp_Pnt p = topoint (a (4), caller);
  const gp_Dir n = todir (a (3), caller);
  gp_Trsf t;
  // With a gp_Ax2 the mirror is the plane through p whose normal is n; a gp_Ax1 would give a half
  // turn about an axis instead.
  t.SetMirror (gp_Ax2 (p, n));
  return moved (a, caller, t);
}

octave_value_list scale (const arglist &a, const std::string &caller)
{
  const gp_Pnt c = topoint (a (4), caller);
  const double f = measure (a, 3, caller, "sizes");
  gp_Trsf t;
  t.SetScale (c, f);
  return moved (a, caller, t);
}

octave_value_list gscale (const arglist &a, const std::string &caller)
{
  double f[3];
  triple (a (3), caller, f);
  for (double x : f)
    checkfinite (x, caller, "sizes");
  const gp_Pnt c = topoint (a (4), caller);
  const TopoDS_Shape shape = toshape (a (2), caller);
  gp_GTrsf g;
  // A gp_Trsf can only scale by one factor, so three separate factors need the general gp_GTrsf.
  g.SetVectorialPart (gp_Mat (f[0], 0, 0, 0, f[1], 0, 0, 0, f[2]));
  // This shift keeps c where it is, since x becomes f x + (1 - f) c. With f = 3 and c = 2, the
  // point 2 goes to 6 - 4 = 2.
  g.SetTranslationPart (gp_XYZ ((1 - f[0]) * c.X (), (1 - f[1]) * c.Y (), (1 - f[2]) * c.Z ()));
  BRepBuilderAPI_GTransform make (shape, g, true);
  if (! make.IsDone ())
    callererror (caller, "Open CASCADE could not scale the shape.");
  return ovl (todata (solid::planarize (make.Shape ())));
}

}

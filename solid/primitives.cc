// Primitive solids, rigid and scaling placements, and the simple queries.
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Version.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include "args.h"
#include "occtcommands.h"
#include "octplanar.h"
#include "octshape.h"
#include "shapes.h"
#include "transforms.h"

namespace {

double size (const arglist &a, int i, const std::string &caller)
{
  return measure (a, i, caller, "sizes");
}

octave_value_list moved (const arglist &a, const std::string &caller, const gp_Trsf &t)
{
  return ovl (todata (solid::transform (toshape (a (2), caller), t)));
}

}

namespace cmd {

octave_value_list box (const arglist &a, const std::string &caller)
{
  const double dx = size (a, 2, caller), dy = size (a, 3, caller), dz = size (a, 4, caller);
  return ovl (todata (BRepPrimAPI_MakeBox (dx, dy, dz).Shape ()));
}

octave_value_list cone (const arglist &a, const std::string &caller)
{
  const double r1 = size (a, 2, caller), r2 = size (a, 3, caller), h = size (a, 4, caller);
  return ovl (todata (BRepPrimAPI_MakeCone (r1, r2, h).Shape ()));
}

octave_value_list wedge (const arglist &a, const std::string &caller)
{
  const double dx = size (a, 2, caller), dy = size (a, 3, caller), dz = size (a, 4, caller);
  const NDArray t = a (5).array_value ();
  if (t.numel () < 4)
    callererror (caller, "the top rectangle needs four numbers.");
  const double x1 = t (0), y1 = t (1), x2 = t (2), y2 = t (3);
  for (double x : {x1, y1, x2, y2})
    checkfinite (x, caller, "sizes");
  // The wedge's own y axis is world z and its z axis runs from y = dy to 0.
  const gp_Ax2 axes (gp_Pnt (0, dy, 0), gp_Dir (0, -1, 0), gp_Dir (1, 0, 0));
  return ovl (todata (BRepPrimAPI_MakeWedge (axes, dx, dz, dy, x1, dy - y2, x2, dy - y1).Shape ()));
}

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

octave_value_list place (const arglist &a, const std::string &caller)
{
  const Matrix m = a (3).matrix_value ();
  checkframe (m, caller);
  for (int c = 0; c < 3; c++)
    checkfinite (m (0, c), caller, "positions");
  const gp_Ax3 frame (gp_Pnt (xyzrow (m, 0)), solid::unitdir (xyzrow (m, 3)),
                      solid::unitdir (xyzrow (m, 1)));
  gp_Trsf t;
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
  t.SetMirror (gp_Ax2 (p, n));
  return moved (a, caller, t);
}

octave_value_list scale (const arglist &a, const std::string &caller)
{
  const gp_Pnt c = topoint (a (4), caller);
  const double f = size (a, 3, caller);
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
  g.SetVectorialPart (gp_Mat (f[0], 0, 0, 0, f[1], 0, 0, 0, f[2]));
  g.SetTranslationPart (gp_XYZ ((1 - f[0]) * c.X (), (1 - f[1]) * c.Y (), (1 - f[2]) * c.Z ()));
  BRepBuilderAPI_GTransform make (shape, g, true);
  if (! make.IsDone ())
    callererror (caller, "Open CASCADE could not scale the shape.");
  return ovl (todata (solid::planarize (make.Shape ())));
}

octave_value_list valid (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  // Empty shape data holds nothing that could be at fault, as an empty
  // compound; the analyzer itself throws on a null shape.
  if (shape.IsNull ())
    return ovl (true);
  return ovl (BRepCheck_Analyzer (shape, true, false).IsValid () == Standard_True);
}

octave_value_list count (const arglist &a, const std::string &caller)
{
  const std::string kind = a (3).string_value ();
  const TopoDS_Shape shape = toshape (a (2), caller);
  TopAbs_ShapeEnum k = TopAbs_SOLID;
  if (kind == "face")
    k = TopAbs_FACE;
  else if (kind == "edge")
    k = TopAbs_EDGE;
  else if (kind == "vertex")
    k = TopAbs_VERTEX;
  return ovl (double (solid::count (shape, k)));
}

octave_value_list bbox (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  Bnd_Box b;
  BRepBndLib::AddOptimal (shape, b, false, false);
  // Open CASCADE would refuse to read the empty box in its own words.
  if (b.IsVoid ())
    callererror (caller, "the shape has no geometry to bound.");
  double x0, y0, z0, x1, y1, z1;
  b.Get (x0, y0, z0, x1, y1, z1);
  RowVector r (6);
  r (0) = x0;
  r (1) = y0;
  r (2) = z0;
  r (3) = x1;
  r (4) = y1;
  r (5) = z1;
  return ovl (r);
}

octave_value_list version (const arglist &, const std::string &)
{
  return ovl (OCC_VERSION_COMPLETE);
}

}

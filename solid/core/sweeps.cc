#include "sweeps.h"

#include <cmath>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Trsf.hxx>

#include "boolean.h"
#include "finite.h"
#include "reporting.h"
#include "taper.h"
#include "transforms.h"

namespace solid {

namespace {

const double degree = M_PI / 180;

[[noreturn]] void nosweep (const std::string &caller)
{
  throw failure (caller + ": Open CASCADE could not compute the sweep.");
}

// The region on wires of its own. The two sides of an extrusion must not
// share edges: a planar face built on one side adds its curves to the
// other's edges, and the fuse of the two then comes out invalid.
region apart (const region &r)
{
  region c = r;
  c.outline = TopoDS::Wire (BRepBuilderAPI_Copy (r.outline).Shape ());
  for (TopoDS_Wire &w : c.holes)
    w = TopoDS::Wire (BRepBuilderAPI_Copy (w).Shape ());
  return c;
}

// The wire a region gives to a loft: its outline (hole < 0) or one hole;
// null when the region has no such hole.
const TopoDS_Wire *wireof (const region &r, int hole)
{
  if (hole < 0)
    return &r.outline;
  if (hole < (int)r.holes.size ())
    return &r.holes[hole];
  return nullptr;
}

TopoDS_Shape loftthrough (const std::vector<region> &regions, int hole, bool isruled,
                          const std::string &caller)
{
  const std::string failed = caller + ": Open CASCADE could not compute the loft.";
  // One section alone makes Open CASCADE throw about a void box.
  if (regions.size () < 2)
    throw failure (failed);
  BRepOffsetAPI_ThruSections loft (true, isruled, 1e-6);
  for (const region &r : regions)
    {
      const TopoDS_Wire *w = wireof (r, hole);
      if (! w)
        throw failure (failed);
      loft.AddWire (*w);
    }
  loft.Build ();
  if (! loft.IsDone ())
    throw failure (failed);
  return loft.Shape ();
}

// Hole solids first, so that a failing hole is the one reported.
TopoDS_Shape piped (const region &r, const TopoDS_Wire &spine, bool frenet,
                    const std::string &caller)
{
  std::vector<TopoDS_Shape> holes;
  for (const TopoDS_Wire &hole : r.holes)
    holes.push_back (pipe (spine, hole, frenet, caller));
  return cutall (pipe (spine, r.outline, frenet, caller), holes, caller);
}

}

TopoDS_Shape extrusion (const region &r, double up, double down, double taperup, double taperdown,
                        const std::string &caller)
{
  finite ({up, down}, caller, "the heights");
  const double a = taperup * degree, b = taperdown * degree;
  const gp_Vec n (r.normal);
  if (a == 0 && b == 0)
    {
      gp_Trsf drop;
      drop.SetTranslation (-down * n);
      const TopoDS_Shape face = transform (planarface (r), drop);
      return BRepPrimAPI_MakePrism (face, (up + down) * n, false, true).Shape ();
    }
  TopoDS_Shape upper, lower;
  if (up > 0)
    upper = taperedside (r, up, a, caller);
  if (down > 0)
    {
      gp_Trsf flip;
      flip.SetMirror (gp_Ax2 (r.origin, r.normal));
      lower = transform (taperedside (apart (r), down, b, caller), flip);
    }
  if (upper.IsNull () && lower.IsNull ())
    throw failure (caller + ": Open CASCADE could not compute the extrusion.");
  if (lower.IsNull ())
    return upper;
  if (upper.IsNull ())
    return lower;
  return booleanof<BRepAlgoAPI_Fuse> (upper, {lower}, caller, "extrusion");
}

TopoDS_Shape revolution (const region &r, double angle, const std::string &caller)
{
  finite ({angle}, caller, "the angle");
  const gp_Ax1 axis (r.origin, r.y);
  const TopoDS_Face face = planarface (r);
  if (angle >= 360)
    return BRepPrimAPI_MakeRevol (face, axis, false).Shape ();
  return BRepPrimAPI_MakeRevol (face, axis, angle * degree, false).Shape ();
}

TopoDS_Shape loft (const std::vector<region> &regions, bool isruled, const std::string &caller)
{
  const TopoDS_Shape body = loftthrough (regions, -1, isruled, caller);
  std::vector<TopoDS_Shape> holes;
  // The body's loft has refused fewer than two regions.
  const int n = regions[0].holes.size ();
  for (int k = 0; k < n; k++)
    holes.push_back (loftthrough (regions, k, isruled, caller));
  return cutall (body, holes, caller);
}

TopoDS_Shape pipe (const TopoDS_Wire &spine, const TopoDS_Wire &profile, bool frenet,
                   const std::string &caller)
{
  BRepOffsetAPI_MakePipeShell ps (spine);
  if (frenet)
    ps.SetMode (true);
  else
    ps.SetTransitionMode (BRepBuilderAPI_RightCorner);
  ps.Add (profile, false, false);
  ps.Build ();
  if (! ps.IsDone () || ! ps.MakeSolid ())
    nosweep (caller);
  return ps.Shape ();
}

TopoDS_Shape sweep (const region &r, const TopoDS_Wire &spine, const std::string &caller)
{
  return piped (r, spine, false, caller);
}

TopoDS_Shape helix (const region &r, double pitch, double turns, double radius,
                    const std::string &caller)
{
  finite ({pitch, turns, radius}, caller, "the pitch, turns and radius");
  // Unrolled, the cylinder is the (angle, height) plane and the helix the
  // line rising pitch per full turn.
  Handle (Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface (gp::XOY (), radius);
  Handle (Geom2d_Line) line =
    new Geom2d_Line (gp_Lin2d (gp_Pnt2d (0, 0), gp_Dir2d (2 * M_PI, pitch)));
  const double length = turns * std::hypot (2 * M_PI, pitch);
  TopoDS_Edge edge = BRepBuilderAPI_MakeEdge (line, cylinder, 0, length).Edge ();
  // Without its 3D curve (no length: zero turns) the pipe would crash.
  if (! BRepLib::BuildCurves3d (edge))
    nosweep (caller);
  gp_Trsf place;
  place.SetDisplacement (gp_Ax3 (gp::XOY ()), gp_Ax3 (r.origin, r.y, r.x));
  const TopoDS_Wire spine =
    TopoDS::Wire (transform (BRepBuilderAPI_MakeWire (edge).Wire (), place));
  return piped (r, spine, true, caller);
}

}

#include "gridsurface.h"
#include "interrupt.h"

#include "finite.h"

#include <algorithm>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <StdFail_NotDone.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Vec.hxx>

#include "reporting.h"

namespace solid {

namespace {

std::string tight (const std::string &caller, const char *side, double radius)
{
  return callersays (caller,
                     "the surface curves more tightly than the thickness %s allows; its tightest"
                     " radius on that side is %.3g.",
                     side, radius);
}

// Whether every point lies within Open CASCADE's tolerance of one line.
bool onaline (const TColgp_Array2OfPnt &grid)
{
  std::vector<gp_Pnt> points;
  for (int i = grid.LowerRow (); i <= grid.UpperRow (); i++)
    for (int j = grid.LowerCol (); j <= grid.UpperCol (); j++)
      points.push_back (grid.Value (i, j));
  const gp_Pnt o = points.front ();
  gp_Pnt far = o;
  for (const gp_Pnt &p : points)
    if (p.SquareDistance (o) > far.SquareDistance (o))
      far = p;
  const double length = far.Distance (o);
  if (length <= Precision::Confusion ())
    return true;
  const gp_Vec along = gp_Vec (o, far) / length;
  for (const gp_Pnt &p : points)
    if (gp_Vec (o, p).Crossed (along).Magnitude () > Precision::Confusion ())
      return false;
  return true;
}

}

TopoDS_Shape gridsurface (const matview &x, const matview &y, const matview &z, double t1,
                          double t2, const std::string &caller)
{
  const std::size_t r = x.rows, c = x.cols;
  if (y.rows != r || y.cols != c || z.rows != r || z.cols != c)
    callerfails (caller, "X, Y and Z must have the same size.");
  const std::string unfit =
    callersays (caller, "Open CASCADE could not fit a surface through the grid.");
  if (r == 0 || c == 0)
    throw failure (unfit);
  // A NaN point fits a face of no area, an infinite thickness a solid of
  // NaN volume.
  finite ({t1, t2}, caller, "the thicknesses");
  TColgp_Array2OfPnt grid (1, int (c), 1, int (r));
  for (std::size_t i = 0; i < r; i++)
    for (std::size_t j = 0; j < c; j++)
      {
        finite ({x (i, j), y (i, j), z (i, j)}, caller, "X, Y and Z");
        grid.SetValue (int (j) + 1, int (i) + 1, gp_Pnt (x (i, j), y (i, j), z (i, j)));
      }
  // Points all on one line (or all in one place) fit a surface without
  // area: a face of none, and a normal Open CASCADE cannot thicken along.
  if (r >= 2 && c >= 2 && onaline (grid))
    callerfails (caller, "the grid's points must not all lie on one line.");
  GeomAPI_PointsToBSplineSurface fit;
  Handle (Geom_BSplineSurface) surface;
  // The approximation raises "not done" itself for a grid one point wide.
  try
    {
      fit.Init (grid, Approx_IsoParametric, 3, 8, GeomAbs_C2, 0.001, false);
      if (fit.IsDone ())
        surface = fit.Surface ();
    }
  catch (const StdFail_NotDone &)
    { }
  if (surface.IsNull ())
    throw failure (unfit);
  // A single row or column fits a surface without area: no face.
  BRepBuilderAPI_MakeFace make (surface, 1e-7);
  if (! make.IsDone ())
    throw failure (unfit);
  const TopoDS_Face face = make.Face ();
  if (t1 == 0 && t2 == 0)
    return face;
  // The scan below needs two samples each way; the face above already
  // refuses such a grid, this keeps the scan safe should it not.
  if (r < 2 || c < 2)
    callerfails (caller, "a grid of a single row or column cannot be thickened.");

  double u1, u2, v1, v2;
  surface->Bounds (u1, u2, v1, v2);
  const std::size_t nu = 4 * c - 3, nv = 4 * r - 3;
  double kpos = 0, kneg = 0;
  GeomLProp_SLProps props (surface, 2, 1e-7);
  for (std::size_t i = 0; i < nu; i++)
    for (std::size_t j = 0; j < nv; j++)
      {
        props.SetParameters (u1 + i * (u2 - u1) / (nu - 1), v1 + j * (v2 - v1) / (nv - 1));
        if (! props.IsCurvatureDefined ())
          continue;
        for (double k : {props.MaxCurvature (), props.MinCurvature ()})
          {
            kpos = std::max (kpos, k);
            kneg = std::max (kneg, -k);
          }
      }
  if (t1 > 0 && kpos * t1 >= 1)
    throw failure (tight (caller, "along its normal", 1 / kpos));
  if (t2 > 0 && kneg * t2 >= 1)
    throw failure (tight (caller, "against its normal", 1 / kneg));

  TopoDS_Shape base = face;
  if (t1 > 0 && t2 > 0)
    {
      BRepOffsetAPI_MakeOffsetShape moved;
      moved.PerformBySimple (face, -t2);
      if (! moved.IsDone ())
        callerfails (caller, "Open CASCADE could not thicken the surface.");
      base = moved.Shape ();
    }
  BRepOffsetAPI_MakeThickSolid thick;
  thick.MakeThickSolidBySimple (base, t1 > 0 ? t1 + t2 : -t2);
  buildstoppably (thick);
  if (! thick.IsDone () || thick.Shape ().IsNull () || thick.Shape ().ShapeType () != TopAbs_SOLID)
    callerfails (caller, "Open CASCADE could not thicken the surface.");
  TopoDS_Solid solid = TopoDS::Solid (thick.Shape ());
  BRepLib::OrientClosedSolid (solid);
  return solid;
}

}

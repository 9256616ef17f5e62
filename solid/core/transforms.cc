/*
 * Makes unit directions, moves shapes and puts flat spline faces onto real planes. The functions
 * share no state and can be called in any order. In planarize, each face that passes the flatness
 * test gets a replacement recorded, and all replacements are applied together after the walk; a
 * face that can't be rebuilt stays as it was.
 */
#include "transforms.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

namespace solid {

gp_Dir unitdir (const gp_XYZ &row)
{
  const double s = row.SquareModulus ();
  if (s == 1)
    return gp_Dir (row);
  // Negated so that a NaN sum, for which s > 0 is false, is refused along with zero.
  if (! (s > 0) || std::isinf (s))
    throw Standard_ConstructionError ("gp_Dir() - input vector has zero norm");
  // For example, (3, 4, 0) has s = 25 and becomes (0.6, 0.8, 0).
  return gp_Dir (row / std::sqrt (s));
}

TopoDS_Shape transform (const TopoDS_Shape &shape, const gp_Trsf &trsf)
{
  return BRepBuilderAPI_Transform (shape, trsf, true).Shape ();
}

TopoDS_Shape planarize (const TopoDS_Shape &shape)
{
  Handle (BRepTools_ReShape) reshape = new BRepTools_ReShape;
  bool changed = false;
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    {
      const TopoDS_Face face = TopoDS::Face (ex.Current ());
      BRepAdaptor_Surface whole (face, false);
      if (whole.GetType () != GeomAbs_BezierSurface && whole.GetType () != GeomAbs_BSplineSurface)
        continue;
      GeomLib_IsPlanarSurface test (BRep_Tool::Surface (face), 1e-7);
      if (! test.IsPlanar ())
        continue;
      gp_Pln plane = test.Plan ();

      // Keep the face's side: the plane's normal must follow the surface's.
      const double u = 0.5 * (whole.FirstUParameter () + whole.LastUParameter ());
      const double v = 0.5 * (whole.FirstVParameter () + whole.LastVParameter ());
      BRepAdaptor_Surface bounded (face, true);
      // This normal comes from the surface alone, without the face's orientation flag, which is
      // copied to the new face separately below.
      BRepLProp_SLProps props (bounded, u, v, 1, 1e-9);
      if (props.IsNormalDefined () && plane.Axis ().Direction ().Dot (props.Normal ()) < 0)
        plane = gp_Pln (plane.Location (), plane.Axis ().Direction ().Reversed ());

      const TopoDS_Wire outer = BRepTools::OuterWire (face);
      if (outer.IsNull ())
        continue;
      BRepBuilderAPI_MakeFace make (plane, outer, true);
      // The remaining wires are the holes; without them the flat face would cover its openings.
      for (TopExp_Explorer w (face, TopAbs_WIRE); w.More (); w.Next ())
        if (! w.Current ().IsSame (outer))
          make.Add (TopoDS::Wire (w.Current ()));
      if (! make.IsDone ())
        continue;
      TopoDS_Face flat = make.Face ();
      flat.Orientation (face.Orientation ());
      reshape->Replace (face, flat);
      changed = true;
    }
  // With nothing recorded, the caller gets the very shape it passed in, not a rebuilt one.
  return changed ? reshape->Apply (shape) : shape;
}

}

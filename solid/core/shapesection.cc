/*
 * Cuts a shape with a large face in the plane z = 0 and hands the resulting faces on as regions.
 * The box of the shape serves three times: to skip shapes away from the plane, to size the cutting
 * face and to scale the probe distance. The search for lost pieces must come before
 * SimplifyResult, since it looks up section edges by identity and merging replaces edges.
 */
#include "shapesection.h"

#include <cfloat>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Message_Report.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Vec.hxx>

#include "reporting.h"
#include "shapes.h"

namespace solid {

bool cutbroken (const TopoDS_Shape &shape, BRepAlgoAPI_BuilderAlgo &common, double tolerance)
{
  TopTools_IndexedMapOfShape kept;
  TopExp::MapShapes (common.Shape (), TopAbs_EDGE, kept);
  BRepClass3d_SolidClassifier inside (shape);
  for (const TopoDS_Shape &s : common.SectionEdges ())
    {
      if (kept.Contains (s))
        continue;
      const BRepAdaptor_Curve c (TopoDS::Edge (s));
      gp_Pnt p;
      gp_Vec v;
      c.D1 ((c.FirstParameter () + c.LastParameter ()) / 2, p, v);
      // The tangent turned a quarter turn within the plane: (1, 0, 0) gives (0, 1, 0).
      gp_Vec side (-v.Y (), v.X (), 0);
      const double length = side.Magnitude ();
      // Without a direction in the plane there is no side to probe, and the division below would
      // fail.
      if (length <= DBL_MIN)
        continue;
      side *= tolerance / length;
      inside.Perform (p.Translated (-side), 1e-7);
      const bool left = inside.State () == TopAbs_IN;
      inside.Perform (p.Translated (side), 1e-7);
      const bool right = inside.State () == TopAbs_IN;
      // Material on both sides means the edge runs through the inside, on neither that the plane
      // only touches there.
      if (left != right)
        return true;
    }
  return false;
}

std::vector<regionout> sectionof (const TopoDS_Shape &shape, const std::string &caller)
{
  // Empty shape data is a shape the plane cannot meet.
  const std::optional<Bnd_Box> box = tolerantbox (shape);
  if (! box)
    return {};
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box->Get (xmin, ymin, zmin, xmax, ymax, zmax);
  const double gap = box->GetGap ();
  // Get has already widened the box by its gap. With a gap of 0.001, zmin must exceed 0.0010001 to
  // count as a miss.
  if (zmin > gap + 1e-7 || zmax < -(gap + 1e-7))
    return {};

  BRepAlgoAPI_Common common (shape, coverface (*box));
  if (! common.GetReport ()->GetAlerts (Message_Fail).IsEmpty () || ! common.IsDone ())
    callerfails (caller, "Open CASCADE could not compute the section.");
  // The probe distance follows the box diagonal: 0.001 for a diagonal of 100.
  if (cutbroken (shape, common, 1e-5 * std::sqrt (box->SquareExtent ())))
    callerfails (caller, "Open CASCADE returned the cut with a piece missing.");
  common.SimplifyResult (true, true, 1e-12);

  BRep_Builder builder;
  TopoDS_Compound faces;
  builder.MakeCompound (faces);
  for (TopExp_Explorer ex (common.Shape (), TopAbs_FACE); ex.More (); ex.Next ())
    builder.Add (faces, withoutinternal (TopoDS::Face (ex.Current ())));
  return facesout (faces, (xmax - xmin) * (ymax - ymin) + 1, caller);
}

}

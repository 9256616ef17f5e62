/*
 * Integrates volume, centre of mass and area with BRepGProp, after cutting swept faces where their
 * basis curve loses smoothness. Volume and centroid work on a copy of the whole shape split by
 * divided, while area goes face by face through facearea and splitarea. Both routes hand knotsplit
 * to Open CASCADE's dividing tools, which call its Compute for the split parameters. A division
 * that fails falls back to the unsplit geometry.
 */
#include "massprops.h"

#include <limits>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeExtend.hxx>
#include <ShapeUpgrade_FaceDivide.hxx>
#include <ShapeUpgrade_ShapeDivide.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HSequenceOfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace solid {

namespace {

bool sweptkind (GeomAbs_SurfaceType t)
{
  return t == GeomAbs_SurfaceOfRevolution || t == GeomAbs_SurfaceOfExtrusion;
}

// Inserts the interior bounds t(2..n) that lie strictly inside the current
// split range, each before the range's last value.
void insertbreaks (const TColStd_Array1OfReal &t, const Handle (TColStd_HSequenceOfReal) &seq)
{
  // The first and last bounds are skipped because they are the surface's own ends. With seq (0, 1)
  // and t (0, 0.4, 1), only 0.4 goes in, giving (0, 0.4, 1). Since t ascends, inserting before the
  // last value keeps seq ascending.
  for (int k = t.Lower () + 1; k < t.Upper (); k++)
    {
      const double first = seq->Value (1), last = seq->Value (seq->Length ());
      if (t (k) > first + 1e-9 && t (k) < last - 1e-9)
        seq->InsertBefore (seq->Length (), t (k));
    }
}

}

void knotsplit::Compute (const Standard_Boolean)
{
  GeomAdaptor_Surface s (mySurface);
  if (! sweptkind (s.GetType ()))
    {
      myStatus = ShapeExtend::EncodeStatus (ShapeExtend_OK);
      return;
    }
  // n intervals have n + 1 bounds, hence the array sizes here and for v.
  const int nu = s.NbUIntervals (GeomAbs_CN);
  TColStd_Array1OfReal tu (1, nu + 1);
  s.UIntervals (tu, GeomAbs_CN);
  insertbreaks (tu, myUSplitValues);
  const int nv = s.NbVIntervals (GeomAbs_CN);
  TColStd_Array1OfReal tv (1, nv + 1);
  s.VIntervals (tv, GeomAbs_CN);
  insertbreaks (tv, myVSplitValues);
  myStatus = ShapeExtend::EncodeStatus (ShapeExtend_DONE1);
}

bool swept (const TopoDS_Face &face)
{
  // The adaptor is restricted to the face's own parameter range, so a break elsewhere on the
  // underlying surface does not count.
  const BRepAdaptor_Surface s (face, true);
  if (! sweptkind (s.GetType ()))
    return false;
  const GeomAdaptor_Surface &g = s.Surface ();
  return g.NbUIntervals (GeomAbs_CN) > 1 || g.NbVIntervals (GeomAbs_CN) > 1;
}

namespace {

// The shape with its swept faces split, or the shape itself when there are
// none or the division fails: a failed split must never cost the result.
TopoDS_Shape divided (const TopoDS_Shape &shape)
{
  // Looks only for a first swept face that has a break; without one the shape comes back untouched
  // and no division is run.
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    {
      if (! swept (TopoDS::Face (ex.Current ())))
        continue;
      try
        {
          OCC_CATCH_SIGNALS
          ShapeUpgrade_ShapeDivide divide (shape);
          Handle (ShapeUpgrade_FaceDivide) faces = new ShapeUpgrade_FaceDivide;
          faces->SetSplitSurfaceTool (new knotsplit);
          divide.SetSplitFaceTool (faces);
          if (divide.Perform (true) && ! divide.Status (ShapeExtend_FAIL))
            return divide.Result ();
        }
      catch (const Standard_Failure &)
        { }
      // One division covers every swept face of the shape.
      return shape;
    }
  return shape;
}

// Area of one face on a swept surface, split at its breaks; false when the
// division failed.
bool splitarea (const TopoDS_Face &face, double &result)
{
  try
    {
      OCC_CATCH_SIGNALS
      ShapeUpgrade_FaceDivide divide (face);
      divide.SetSplitSurfaceTool (new knotsplit);
      // ShapeUpgrade_ShapeDivide is not in play here to supply a context, so the face's division
      // gets one of its own.
      divide.SetContext (new ShapeBuild_ReShape);
      divide.Perform ();
      if (divide.Status (ShapeExtend_FAIL))
        return false;
      double sum = 0;
      for (TopExp_Explorer ex (divide.Result (), TopAbs_FACE); ex.More (); ex.Next ())
        {
          GProp_GProps p;
          BRepGProp::SurfaceProperties (ex.Current (), p, false, false);
          sum += p.Mass ();
        }
      result = sum;
      return true;
    }
  catch (const Standard_Failure &)
    {
      return false;
    }
}

double facearea (const TopoDS_Face &face)
{
  const BRepAdaptor_Surface s (face, true);
  if (s.GetType () == GeomAbs_Plane)
    {
      GProp_GProps p;
      // A negative return counts as failure; control then falls through to the fixed integration
      // below, which starts from fresh properties.
      if (BRepGProp::SurfaceProperties (face, p, 1e-9, false) >= 0)
        return p.Mass ();
    }
  // a is set only when splitarea returns true, so it is never read unset.
  double a;
  if (swept (face) && splitarea (face, a))
    return a;
  GProp_GProps p;
  BRepGProp::SurfaceProperties (face, p, false, false);
  return p.Mass ();
}

}

GProp_GProps volumeprops (const TopoDS_Shape &shape, bool centre, double tolerance)
{
  const TopoDS_Shape w = divided (shape);
  GProp_GProps props;
  const double error =
    BRepGProp::VolumePropertiesGK (w, props, tolerance, false, true, centre, false, false);
  // BRepGProp adds to the properties it is given, so they are emptied before the fixed Gauss
  // integration replaces the failed adaptive one.
  if (error < 0)
    {
      props = GProp_GProps ();
      BRepGProp::VolumeProperties (w, props, false, false, false);
    }
  return props;
}

std::array<double, 3> centroid (const TopoDS_Shape &shape, double tolerance)
{
  const GProp_GProps p = volumeprops (shape, true, tolerance);
  // Written as a negation so that a NaN volume also ends here; no centre is asked for unless the
  // mass is positive.
  if (! (p.Mass () > 0))
    return {std::numeric_limits<double>::quiet_NaN (), std::numeric_limits<double>::quiet_NaN (),
            std::numeric_limits<double>::quiet_NaN ()};
  const gp_Pnt c = p.CentreOfMass ();
  return {c.X (), c.Y (), c.Z ()};
}

double area (const TopoDS_Shape &shape)
{
  double total = 0;
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    total += facearea (TopoDS::Face (ex.Current ()));
  return total;
}

}

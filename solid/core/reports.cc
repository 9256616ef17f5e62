/*
 * Describes the edges and faces of a shape in parallel arrays, one row each. Both reports number
 * sub-shapes with TopExp maps, which count from 1 and hold a shared sub-shape once, so row i
 * belongs to number i + 1. Each row starts without a direction, and the curve or surface type then
 * decides which fields are filled. The face numbers in an edge's row match the rows of faceinfo
 * for the same shape, because both build their face map alike.
 */
#include "reports.h"

#include <algorithm>
#include <limits>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Dir.hxx>

#include "shapes.h"

namespace solid {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN ();
constexpr triple none = {nan, nan, nan};

triple xyz (const gp_Dir &d)
{
  return {d.X (), d.Y (), d.Z ()};
}

// An edge's kind and direction from the curve the adaptor sees, located,
// whatever the edge's orientation.
void edgekind (const TopoDS_Edge &edge, std::string &kind, triple &dir)
{
  const BRepAdaptor_Curve c (edge);
  switch (c.GetType ())
    {
    case GeomAbs_Line:
      kind = "line";
      dir = xyz (c.Line ().Direction ());
      break;
    case GeomAbs_Circle:
      kind = "circle";
      dir = xyz (c.Circle ().Axis ().Direction ());
      break;
    case GeomAbs_Ellipse:
      kind = "ellipse";
      dir = xyz (c.Ellipse ().Axis ().Direction ());
      break;
    // Free-form curves have no single direction, so dir keeps the NaN it was given by edgeinfo.
    case GeomAbs_BezierCurve:
    case GeomAbs_BSplineCurve:
      kind = "bspline";
      break;
    default:
      kind = "other";
      break;
    }
}

}

edgereport edgeinfo (const TopoDS_Shape &shape)
{
  TopTools_IndexedMapOfShape edges, faces;
  TopTools_IndexedDataMapOfShapeListOfShape owners;
  // A null shape leaves the maps empty and gives a report with no rows.
  if (! shape.IsNull ())
    {
      TopExp::MapShapes (shape, TopAbs_EDGE, edges);
      TopExp::MapShapesAndAncestors (shape, TopAbs_EDGE, TopAbs_FACE, owners);
      TopExp::MapShapes (shape, TopAbs_FACE, faces);
    }
  const int n = edges.Extent ();
  edgereport r;
  r.kinds.resize (n);
  r.directions.assign (n, none);
  r.boxes.resize (n);
  r.flags.assign (n, false);
  r.faces.resize (n);
  for (int i = 0; i < n; i++)
    {
      const TopoDS_Edge &e = TopoDS::Edge (edges (i + 1));
      r.boxes[i] = bounds (e);
      if (BRep_Tool::Degenerated (e))
        {
          // There is no 3D curve to classify, so the row ends here: its box and flag are set, its
          // direction stays NaN and its face list stays empty.
          r.kinds[i] = "degenerate";
          r.flags[i] = true;
          continue;
        }
      edgekind (e, r.kinds[i], r.directions[i]);
      const TopTools_ListOfShape *list = owners.Seek (e);
      if (! list)
        continue;
      std::vector<int> &row = r.faces[i];
      for (const TopoDS_Shape &f : *list)
        {
          // True when the edge carries two curves on this face, as the seam of a cylinder's side
          // does. One such face is enough to set the flag.
          if (BRep_Tool::IsClosed (e, TopoDS::Face (f)))
            r.flags[i] = true;
          const int k = faces.FindIndex (f);
          // A seam is met twice in its face, so that face can be listed twice; the search keeps
          // one. The owners and the face map are filled in the same explorer order, so the numbers
          // ascend without sorting.
          if (std::find (row.begin (), row.end (), k) == row.end ())
            row.push_back (k);
        }
    }
  return r;
}

facereport faceinfo (const TopoDS_Shape &shape)
{
  TopTools_IndexedMapOfShape faces;
  if (! shape.IsNull ())
    TopExp::MapShapes (shape, TopAbs_FACE, faces);
  const int n = faces.Extent ();
  facereport r;
  r.kinds.resize (n);
  r.normals.assign (n, none);
  r.axes.assign (n, none);
  r.boxes.resize (n);
  for (int i = 0; i < n; i++)
    {
      // The map keeps each face with the orientation of its first occurrence.
      const TopoDS_Face &f = TopoDS::Face (faces (i + 1));
      r.boxes[i] = bounds (f);
      const BRepAdaptor_Surface s (f);
      switch (s.GetType ())
        {
        case GeomAbs_Plane:
          {
            r.kinds[i] = "plane";
            gp_Dir d = s.Plane ().Axis ().Direction ();
            // The plane's axis knows nothing of the face's orientation: an axis of (0, 0, 1) on a
            // reversed face is reported as (0, 0, -1). The axes of the other kinds below are not
            // turned.
            if (f.Orientation () == TopAbs_REVERSED)
              d.Reverse ();
            r.normals[i] = xyz (d);
            break;
          }
        case GeomAbs_Cylinder:
          r.kinds[i] = "cylinder";
          r.axes[i] = xyz (s.Cylinder ().Axis ().Direction ());
          break;
        case GeomAbs_Cone:
          r.kinds[i] = "cone";
          r.axes[i] = xyz (s.Cone ().Axis ().Direction ());
          break;
        case GeomAbs_Sphere:
          r.kinds[i] = "sphere";
          break;
        case GeomAbs_Torus:
          r.kinds[i] = "torus";
          r.axes[i] = xyz (s.Torus ().Axis ().Direction ());
          break;
        case GeomAbs_BezierSurface:
        case GeomAbs_BSplineSurface:
          r.kinds[i] = "bspline";
          break;
        case GeomAbs_SurfaceOfRevolution:
          r.kinds[i] = "revolution";
          r.axes[i] = xyz (s.AxeOfRevolution ().Direction ());
          break;
        // The direction of extrusion is not reported; normal and axis both stay NaN, as they do
        // for a sphere.
        case GeomAbs_SurfaceOfExtrusion:
          r.kinds[i] = "extrusion";
          break;
        default:
          r.kinds[i] = "other";
          break;
        }
    }
  return r;
}

}

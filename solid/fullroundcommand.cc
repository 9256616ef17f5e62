// "fullround": a planar face between two others replaced by one circular
// arc tangent to all three. Each row of F gives two prism tools that cover
// the material between the round and the middle face's corners; one cut
// takes all of them. The small plane systems are solved by liboctave.
#include <cmath>
#include <limits>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "boolean.h"
#include "commands.h"
#include "lineage.h"
#include "reporting.h"
#include "shapes.h"
#include "shapevalue.h"
#include "traced.h"

namespace {

// A face's plane with the normal out of the material.
struct plane
{
  gp_XYZ p, n;
};

plane planeof (const TopoDS_Face &f)
{
  const gp_Pln pl = BRepAdaptor_Surface (f, true).Plane ();
  gp_XYZ n = pl.Axis ().Direction ().XYZ ();
  if (f.Orientation () == TopAbs_REVERSED)
    n.Reverse ();
  return {pl.Location ().XYZ (), n};
}

void nothing (double) { }

// The point (and with radius, the distance r) for which every listed plane
// holds the point r inside it, in the plane d . X = lo. Empty when the
// system has no usable solution.
ColumnVector solveplanes (const std::vector<plane> &planes, const gp_XYZ &d, double lo,
                          bool withradius)
{
  const int rows = planes.size () + 1, cols = withradius ? 4 : 3;
  Matrix m (rows, cols, 0.0);
  ColumnVector rhs (rows, 0.0);
  for (int i = 0; i < rows - 1; i++)
    {
      for (int c = 0; c < 3; c++)
        m (i, c) = planes[i].n.Coord (c + 1);
      if (withradius)
        m (i, 3) = 1;
      rhs (i) = planes[i].n.Dot (planes[i].p);
    }
  for (int c = 0; c < 3; c++)
    m (rows - 1, c) = d.Coord (c + 1);
  rhs (rows - 1) = lo;
  MatrixType type;
  octave_idx_type info = 0;
  double rcond = 0;
  const Matrix x = m.solve (type, Matrix (rhs), info, rcond, nothing, false);
  // A NaN condition number fails this test too.
  if (info != 0 || ! (rcond >= 1e-12))
    return ColumnVector ();
  return ColumnVector (x.column (0));
}

gp_XYZ pointof (const ColumnVector &x)
{
  return gp_XYZ (x (0), x (1), x (2));
}

[[noreturn]] void notangent (const std::string &caller, int row)
{
  callerfails (caller, "no round is tangent to all three faces in row %d of F.", row);
}

std::vector<TopoDS_Shape> roundtools (const TopoDS_Face &f1, const TopoDS_Face &f2,
                                      const TopoDS_Face &f3, int row, const std::string &caller)
{
  const TopoDS_Face faces[3] = {f1, f2, f3};
  // A face named twice has no axis, and a face that is not a plane (a
  // round already made) has no plane to read: both end in Open CASCADE's
  // words otherwise.
  if (f1.IsSame (f2) || f2.IsSame (f3) || f3.IsSame (f1))
    callerfails (caller, "row %d of F must name three different faces.", row);
  for (const TopoDS_Face &f : faces)
    if (BRepAdaptor_Surface (f, false).GetType () != GeomAbs_Plane)
      callerfails (caller, "the faces in row %d of F must be planar.", row);
  const plane pl[3] = {planeof (f1), planeof (f2), planeof (f3)};

  // Cross refuses parallel faces 1 and 2 with Open CASCADE's own error.
  gp_Dir axis (pl[0].n);
  axis.Cross (gp_Dir (pl[1].n));
  gp_XYZ d = axis.XYZ ();
  for (int c = 1; c <= 3; c++)
    if (std::abs (d.Coord (c)) > 1e-9)
      {
        if (d.Coord (c) < 0)
          d.Reverse ();
        break;
      }

  double lo = std::numeric_limits<double>::infinity (), hi = -lo;
  for (TopExp_Explorer ex (f2, TopAbs_VERTEX); ex.More (); ex.Next ())
    {
      const double t = d.Dot (BRep_Tool::Pnt (TopoDS::Vertex (ex.Current ())).XYZ ());
      lo = std::min (lo, t);
      hi = std::max (hi, t);
    }

  const ColumnVector round = solveplanes ({pl[0], pl[1], pl[2]}, d, lo, true);
  if (round.numel () == 0 || ! (round (3) > 1e-7))
    notangent (caller, row);
  const gp_XYZ o = pointof (round);
  const double r = round (3);
  const gp_Vec e ((hi - lo) * d);

  gp_XYZ touch[3];
  for (int k = 0; k < 3; k++)
    {
      touch[k] = o + r * pl[k].n;
      const gp_Pnt mid (touch[k] + 0.5 * e.XYZ ());
      if (BRepClass_FaceClassifier (faces[k], mid, 1e-7, false, 0.1).State () == TopAbs_OUT)
        callerfails (caller, "the round in row %d of F reaches past its faces.", row);
    }

  const gp_Circ circle (gp_Ax2 (gp_Pnt (o), gp_Dir (d)), r);
  std::vector<TopoDS_Shape> tools;
  for (int k : {0, 2})
    {
      const ColumnVector corner = solveplanes ({pl[k], pl[1]}, d, lo, false);
      if (corner.numel () == 0)
        notangent (caller, row);
      gp_XYZ w = pl[k].n + pl[1].n;
      w.Normalize ();
      const gp_Pnt b (o + r * w), tk (touch[k]), t2 (touch[1]);

      const double ta = ElCLib::CircleParameter (circle.Position (), t2);
      const double tb =
        ElCLib::InPeriod (ElCLib::CircleParameter (circle.Position (), tk), ta, ta + 2 * M_PI);
      const double tm =
        ElCLib::InPeriod (ElCLib::CircleParameter (circle.Position (), b), ta, ta + 2 * M_PI);
      // The arc between the two tangent points that passes the corner's side.
      const TopoDS_Edge arc = tb > tm ? BRepBuilderAPI_MakeEdge (circle, ta, tb).Edge ()
                                      : BRepBuilderAPI_MakeEdge (circle, tb, ta + 2 * M_PI).Edge ();
      BRepBuilderAPI_MakeWire wire;
      wire.Add (BRepBuilderAPI_MakeEdge (tk, gp_Pnt (pointof (corner))).Edge ());
      wire.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (pointof (corner)), t2).Edge ());
      wire.Add (arc);
      const TopoDS_Face face = BRepBuilderAPI_MakeFace (wire.Wire (), true).Face ();
      tools.push_back (BRepPrimAPI_MakePrism (face, e, false, true).Shape ());
    }
  return tools;
}

}

namespace cmd {

octave_value_list fullround (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const Matrix f = a (3).matrix_value ();
  if (f.columns () < 3)
    callererror (caller, "F needs three face numbers in each row.");
  TopTools_ListOfShape tools;
  for (octave_idx_type i = 0; i < f.rows (); i++)
    {
      const double row[3] = {f (i, 0), f (i, 1), f (i, 2)};
      const TopTools_ListOfShape faces = solid::picked (shape, TopAbs_FACE, row, 3, caller);
      auto it = faces.cbegin ();
      const TopoDS_Face f1 = TopoDS::Face (*it++);
      const TopoDS_Face f2 = TopoDS::Face (*it++);
      const TopoDS_Face f3 = TopoDS::Face (*it);
      for (const TopoDS_Shape &t : roundtools (f1, f2, f3, i + 1, caller))
        tools.Append (t);
    }
  BRepAlgoAPI_Cut cut;
  TopTools_ListOfShape args;
  args.Append (shape);
  cut.SetArguments (args);
  cut.SetTools (tools);
  const TopoDS_Shape result = solid::boolean (cut, caller, "full round");
  if (! BRepCheck_Analyzer (result, true, false).IsValid ())
    callerfails (caller, "Open CASCADE could not round the faces.");
  return ovl (traced ({result, solid::lineage (cut, {shape}, result)}));
}

}

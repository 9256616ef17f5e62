// The full round: each row's tools cover the material between the round
// and the middle face's corners, and one cut takes all of them. The small
// plane systems are solved here, by elimination.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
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
#include "fullround.h"
#include "lineage.h"
#include "reporting.h"
#include "shapes.h"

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

// At most four unknowns: x, y, z and the radius.
constexpr int maxn = 4;
using square = std::array<std::array<double, maxn>, maxn>;
using column = std::array<double, maxn>;

// Factors the leading n x n block of lu in place by elimination with
// partial pivoting, perm taking the row order; false when a pivot is zero.
bool factor (square &lu, std::array<int, maxn> &perm, int n)
{
  for (int i = 0; i < n; i++)
    perm[i] = i;
  for (int k = 0; k < n; k++)
    {
      int p = k;
      for (int i = k + 1; i < n; i++)
        if (std::abs (lu[i][k]) > std::abs (lu[p][k]))
          p = i;
      if (! (lu[p][k] != 0))
        return false;
      std::swap (lu[p], lu[k]);
      std::swap (perm[p], perm[k]);
      for (int i = k + 1; i < n; i++)
        {
          lu[i][k] /= lu[k][k];
          for (int j = k + 1; j < n; j++)
            lu[i][j] -= lu[i][k] * lu[k][j];
        }
    }
  return true;
}

column backsolve (const square &lu, const std::array<int, maxn> &perm, const column &b, int n)
{
  column x {};
  for (int i = 0; i < n; i++)
    {
      x[i] = b[perm[i]];
      for (int j = 0; j < i; j++)
        x[i] -= lu[i][j] * x[j];
    }
  for (int i = n - 1; i >= 0; i--)
    {
      for (int j = i + 1; j < n; j++)
        x[i] -= lu[i][j] * x[j];
      x[i] /= lu[i][i];
    }
  return x;
}

double norm1 (const square &m, int n)
{
  double most = 0;
  for (int j = 0; j < n; j++)
    {
      double s = 0;
      for (int i = 0; i < n; i++)
        s += std::abs (m[i][j]);
      most = std::max (most, s);
    }
  return most;
}

// The solution of m x = b, or nothing when m is singular or so badly
// conditioned (reciprocal condition number in the 1-norm below 1e-12)
// that the point would mean nothing.
std::optional<column> solve (const square &m, const column &b, int n)
{
  square lu = m;
  std::array<int, maxn> perm {};
  if (! factor (lu, perm, n))
    return std::nullopt;
  square inverse {};
  for (int j = 0; j < n; j++)
    {
      column e {};
      e[j] = 1;
      const column c = backsolve (lu, perm, e, n);
      for (int i = 0; i < n; i++)
        inverse[i][j] = c[i];
    }
  // A NaN condition number fails this test too.
  const double rcond = 1 / (norm1 (m, n) * norm1 (inverse, n));
  if (! (rcond >= 1e-12))
    return std::nullopt;
  return backsolve (lu, perm, b, n);
}

// The point (and with radius, the distance r) for which every listed plane
// holds the point r inside it, in the plane d . X = lo. Empty when the
// system has no usable solution. Three planes come with the radius, two
// without, so the system is square.
std::optional<column> solveplanes (const std::vector<plane> &planes, const gp_XYZ &d, double lo,
                                   bool withradius)
{
  const int n = planes.size () + 1;
  square m {};
  column rhs {};
  for (int i = 0; i < n - 1; i++)
    {
      for (int c = 0; c < 3; c++)
        m[i][c] = planes[i].n.Coord (c + 1);
      if (withradius)
        m[i][3] = 1;
      rhs[i] = planes[i].n.Dot (planes[i].p);
    }
  for (int c = 0; c < 3; c++)
    m[n - 1][c] = d.Coord (c + 1);
  rhs[n - 1] = lo;
  return solve (m, rhs, n);
}

gp_XYZ pointof (const column &x)
{
  return gp_XYZ (x[0], x[1], x[2]);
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

  const std::optional<column> round = solveplanes ({pl[0], pl[1], pl[2]}, d, lo, true);
  if (! round || ! ((*round)[3] > 1e-7))
    notangent (caller, row);
  const gp_XYZ o = pointof (*round);
  const double r = (*round)[3];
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
      const std::optional<column> corner = solveplanes ({pl[k], pl[1]}, d, lo, false);
      if (! corner)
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
      wire.Add (BRepBuilderAPI_MakeEdge (tk, gp_Pnt (pointof (*corner))).Edge ());
      wire.Add (BRepBuilderAPI_MakeEdge (gp_Pnt (pointof (*corner)), t2).Edge ());
      wire.Add (arc);
      const TopoDS_Face face = BRepBuilderAPI_MakeFace (wire.Wire (), true).Face ();
      tools.push_back (BRepPrimAPI_MakePrism (face, e, false, true).Shape ());
    }
  return tools;
}

}

namespace solid {

outcome fullround (const TopoDS_Shape &shape, const std::vector<std::array<double, 3>> &rows,
                   const std::string &caller)
{
  TopTools_ListOfShape tools;
  for (std::size_t i = 0; i < rows.size (); i++)
    {
      const TopTools_ListOfShape faces = picked (shape, TopAbs_FACE, rows[i].data (), 3, caller);
      auto it = faces.cbegin ();
      const TopoDS_Face f1 = TopoDS::Face (*it++);
      const TopoDS_Face f2 = TopoDS::Face (*it++);
      const TopoDS_Face f3 = TopoDS::Face (*it);
      for (const TopoDS_Shape &t : roundtools (f1, f2, f3, static_cast<int> (i + 1), caller))
        tools.Append (t);
    }
  BRepAlgoAPI_Cut cut;
  TopTools_ListOfShape args;
  args.Append (shape);
  cut.SetArguments (args);
  cut.SetTools (tools);
  const TopoDS_Shape result = boolean (cut, caller, "full round");
  if (! BRepCheck_Analyzer (result, true, false).IsValid ())
    callerfails (caller, "Open CASCADE could not round the faces.");
  return {result, lineage (cut, {shape}, result)};
}

}

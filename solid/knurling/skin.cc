// The skin's faces: one surface per registered name (flanks fitted per
// patch), one face per merged patch with its edges given as curves in the
// surface's parameters, and the sewing that joins the faces. Every number
// comes from the layout; this file only hands it to Open CASCADE.
#include <cmath>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>

#include "knurl.h"
#include "interrupt.h"

namespace knurling {

namespace {

// Copies the values into the 1-based array that the interpolators below take, so entry i of v
// lands at i + 1.
Handle (TColStd_HArray1OfReal) reals (const std::vector<double> &v)
{
  Handle (TColStd_HArray1OfReal) a = new TColStd_HArray1OfReal (1, int (v.size ()));
  for (size_t i = 0; i < v.size (); i++)
    a->SetValue (int (i) + 1, v[i]);
  return a;
}

// Interpolates a curve that passes through pts[i] at parameter at[i]. The parameters must ascend
// strictly, one per point. Because they are imposed rather than derived from the distances, curves
// fitted with the same parameters share knots, multiplicities and degree, which gridsurface relies
// on.
Handle (Geom_BSplineCurve) through (const std::vector<gp_Pnt> &pts, const std::vector<double> &at)
{
  Handle (TColgp_HArray1OfPnt) p = new TColgp_HArray1OfPnt (1, int (pts.size ()));
  for (size_t i = 0; i < pts.size (); i++)
    p->SetValue (int (i) + 1, pts[i]);
  GeomAPI_Interpolate fit (p, reals (at), false, 1e-12);
  fit.Perform ();
  return fit.Curve ();
}

std::vector<gp_Pnt> points (const std::vector<point3> &row)
{
  std::vector<gp_Pnt> out;
  out.reserve (row.size ());
  for (const point3 &q : row)
    out.emplace_back (q.x, q.y, q.z);
  return out;
}

// A B-spline surface whose pole (k, m) is pole k of columns[m]: U as in
// the columns (all made alike), V as given.
Handle (Geom_BSplineSurface) gridsurface (const std::vector<Handle (Geom_BSplineCurve)> &columns,
                                          const TColStd_Array1OfReal &vknots,
                                          const TColStd_Array1OfInteger &vmults, int vdegree)
{
  // The first column alone supplies the U knots, multiplicities and degree. A column fitted at
  // other parameters would have its poles read against the wrong knots.
  const Handle (Geom_BSplineCurve) &u = columns.front ();
  TColgp_Array2OfPnt grid (1, u->NbPoles (), 1, int (columns.size ()));
  for (size_t m = 0; m < columns.size (); m++)
    for (int k = 1; k <= u->NbPoles (); k++)
      grid.SetValue (k, int (m) + 1, columns[m]->Pole (k));
  return new Geom_BSplineSurface (grid, u->Knots (), vknots, u->Multiplicities (), vmults,
                                  u->Degree (), vdegree, false, false);
}

// The flank of one patch: ruled between two rows along u in the (u, z)
// layout; in the helical one curves along the grooves, their poles
// interpolated across them.
Handle (Geom_BSplineSurface) flanksurface (const skinlayout &l, const patch &p)
{
  const flankgrid g = flanknodes (l, p);
  std::vector<Handle (Geom_BSplineCurve)> rows;
  for (const std::vector<point3> &row : g.rows)
    rows.push_back (through (points (row), g.params));
  if (! helical (l.settings))
    {
      // Two knots of multiplicity 2 at degree 1 make 2 + 2 - 1 - 1 = 2 poles in V, one per row, so
      // the surface runs straight from the first row to the second and V keeps the rows' own
      // parameters.
      TColStd_Array1OfReal vknots (1, 2);
      TColStd_Array1OfInteger vmults (1, 2);
      for (int i = 1; i <= 2; i++)
        {
          vknots.SetValue (i, g.rowparams[i - 1]);
          vmults.SetValue (i, 2);
        }
      return gridsurface (rows, vknots, vmults, 1);
    }
  // Pole m of every row is interpolated at the rows' parameters. Spline interpolation is linear in
  // its points, so at U = rowparams[i] the surface reproduces row i. U runs across the grooves
  // here and V along them, whereas in the branch above U follows the rows.
  std::vector<Handle (Geom_BSplineCurve)> across;
  for (int m = 1; m <= rows[0]->NbPoles (); m++)
    {
      std::vector<gp_Pnt> column;
      for (const Handle (Geom_BSplineCurve) &c : rows)
        column.push_back (c->Pole (m));
      across.push_back (through (column, g.rowparams));
    }
  return gridsurface (across, rows[0]->Knots (), rows[0]->Multiplicities (), rows[0]->Degree ());
}

// Makes one slot per registered index but fills just the cylinders and the treatments. The slots
// of flanks stay null, because sewskin fits a surface for each flank patch instead.
std::vector<Handle (Geom_Surface)> registrysurfaces (const skinlayout &l)
{
  std::vector<Handle (Geom_Surface)> out (l.surfaces.names.size ());
  const gp_Ax3 xoy (gp::XOY ());
  // Indices 0 and 1 are fixed: layout registers the two cylinders before any other name.
  out[0] = new Geom_CylindricalSurface (xoy, l.r);
  out[1] = new Geom_CylindricalSurface (xoy, l.r - l.depth);
  for (int e = 0; e < 2; e++)
    {
      const treatment &t = l.stock.treatments[e];
      if (t.surface < 0)
        continue;
      // The cone is given by its radius in the plane z = apex, which is not its tip. With R = 10,
      // size 2 and a high end at z = 30, the plane lies at 28 with radius 10, and the negative
      // angle narrows the cone to 8 at the face. At the low end the plane is the face itself, with
      // radius R - size.
      if (t.kind == filleted)
        out[t.surface] = new Geom_ToroidalSurface (
          gp_Ax3 (gp_Pnt (0, 0, t.centre), gp::DZ (), gp::DX ()), t.major, t.size);
      else
        out[t.surface] =
          new Geom_ConicalSurface (gp_Ax3 (gp_Pnt (0, 0, t.apex), gp::DZ (), gp::DX ()), t.angle,
                                   e == 0 ? l.r - t.size : l.r);
    }
  return out;
}

// The edge from vertex i to the next, as a curve in the surface's
// parameters: sampled where it follows a torus, a line elsewhere.
TopoDS_Edge edgeof (const skinlayout &l, const patch &p, int i,
                    const Handle (Geom_Surface) &surface, const TopoDS_Vertex &from,
                    const TopoDS_Vertex &to)
{
  const std::vector<std::pair<double, double>> pts = edgepoints (l, p, i);
  if (! pts.empty ())
    {
      Handle (TColgp_HArray1OfPnt2d) uv = new TColgp_HArray1OfPnt2d (1, int (pts.size ()));
      // The parameters run evenly from 0 to 1, matching the bounds given to the edge below; 33
      // points lie 1/32 apart.
      std::vector<double> at;
      for (size_t k = 0; k < pts.size (); k++)
        {
          uv->SetValue (int (k) + 1, gp_Pnt2d (pts[k].first, pts[k].second));
          at.push_back (double (k) / double (pts.size () - 1));
        }
      Geom2dAPI_Interpolate fit (uv, reals (at), false, 1e-12);
      fit.Perform ();
      return BRepBuilderAPI_MakeEdge (fit.Curve (), surface, from, to, 0, 1).Edge ();
    }
  const size_t j = (size_t (i) + 1) % p.u.size ();
  const std::pair<double, double> a = uvof (l, p, p.u[i], p.z[i]);
  const std::pair<double, double> b = uvof (l, p, p.u[j], p.z[j]);
  // The direction is normalised, so the line's parameter is length in the (U, V) plane and the
  // edge ends at d's magnitude. The two vertices must differ in their parameters, since a zero
  // vector has no direction.
  const gp_Vec2d d (b.first - a.first, b.second - a.second);
  Handle (Geom2d_Line) line = new Geom2d_Line (gp_Pnt2d (a.first, a.second), gp_Dir2d (d));
  return BRepBuilderAPI_MakeEdge (line, surface, from, to, 0, d.Magnitude ()).Edge ();
}

TopoDS_Face faceof (const skinlayout &l, const patch &p, const Handle (Geom_Surface) &surface)
{
  const int n = int (p.u.size ());
  // Vertices that meet in space (u = 0 and 2 pi of a full turn) are one
  // vertex, or the edge between them would be a closed curve with two.
  const std::vector<int> twin = twins (l, p);
  // A twin is the first vertex of its group and so never comes after i. Its vertex has therefore
  // been made by the time a later one copies it.
  std::vector<TopoDS_Vertex> vertices (n);
  for (int i = 0; i < n; i++)
    if (twin[i] == i)
      {
        // The point is evaluated on the surface the edges are drawn on, so for a fitted flank the
        // vertex lies on the fit rather than on the exact sheet.
        const std::pair<double, double> uv = uvof (l, p, p.u[i], p.z[i]);
        vertices[i] = BRepBuilderAPI_MakeVertex (surface->Value (uv.first, uv.second));
      }
    else
      vertices[i] = vertices[twin[i]];
  // Neighbouring edges are given the same vertex objects, which is how the wire connects them; the
  // index wraps so that the last edge closes on vertex 0.
  BRepBuilderAPI_MakeWire wire;
  for (int i = 0; i < n; i++)
    wire.Add (edgeof (l, p, i, surface, vertices[i], vertices[(i + 1) % n]));
  TopoDS_Face face = BRepBuilderAPI_MakeFace (surface, wire.Wire (), true).Face ();
  // Until here the edges have curves only in the surface's parameters. Their space curves must
  // exist before the face is sewn, since sewing compares edges in space.
  BRepLib::BuildCurves3d (face, 1e-7, GeomAbs_C1, 14, 0);
  return face;
}

}

// Gathers the free edges into wires, one for each set of edges connected through shared vertices.
// A wire is a connected collection, not necessarily an ordered or single loop. With edges A-B, B-C
// and D-E the first wire takes two edges and the second takes one.
void sewing::GetFreeWires (TopTools_IndexedMapOfShape &free, TopTools_SequenceOfShape &wires)
{
  // The edges at each vertex are listed once beforehand, so that finding neighbours needs no
  // search through all free edges.
  TopTools_IndexedDataMapOfShapeListOfShape atvertex;
  for (int i = 1; i <= free.Extent (); i++)
    for (TopoDS_Iterator v (free (i), false); v.More (); v.Next ())
      {
        if (! atvertex.Contains (v.Value ()))
          atvertex.Add (v.Value (), TopTools_ListOfShape ());
        atvertex.ChangeFromKey (v.Value ()).Append (free (i));
      }
  // The map counts from 1, hence the extra entry; taken[0] is not used.
  std::vector<char> taken (size_t (free.Extent ()) + 1, 0);
  std::vector<int> todo;
  BRep_Builder b;
  for (int i = 1; i <= free.Extent (); i++)
    {
      if (taken[i])
        continue;
      TopoDS_Wire wire;
      b.MakeWire (wire);
      taken[i] = 1;
      todo.push_back (i);
      // An explicit stack replaces recursion, so a long chain of edges cannot exhaust the call
      // stack. An edge is marked when it is pushed, not when it is popped, or one reached from
      // both of its vertices could enter the wire twice.
      while (! todo.empty ())
        {
          const int e = todo.back ();
          todo.pop_back ();
          b.Add (wire, free (e));
          for (TopoDS_Iterator v (free (e), false); v.More (); v.Next ())
            for (const TopoDS_Shape &next : atvertex.FindFromKey (v.Value ()))
              {
                const int k = free.FindIndex (next);
                if (k > 0 && ! taken[k])
                  {
                    taken[k] = 1;
                    todo.push_back (k);
                  }
              }
        }
      wires.Append (wire);
    }
  // Every edge now belongs to a wire, so the map is handed back empty.
  free.Clear ();
}

namespace {

// The faces of a laid-out skin, sewn.
TopoDS_Shape sewskin (const skinlayout &l)
{
  const std::vector<Handle (Geom_Surface)> surfaces = registrysurfaces (l);
  // The variable hides the type of the same name from here on, which is why the type is written
  // with its namespace.
  knurling::sewing sewing (1e-6, true, true, true, false);
  for (const patch &p : l.patches)
    {
      solid::breakpoint ();
      // Two patches with the same flank index still get separate surfaces. The explicit handle
      // type gives both branches of the conditional one common type.
      const Handle (Geom_Surface) surface =
        onflank (l, p) ? Handle (Geom_Surface) (flanksurface (l, p)) : surfaces[p.surface];
      sewing.Add (faceof (l, p, surface));
    }
  sewing.Perform (solid::stoppable ());
  solid::breakpoint ();
  return sewing.SewedShape ();
}

}

// The layout is completed before any surface is made, so settings it refuses fail before any Open
// CASCADE geometry is built.
TopoDS_Shape skin (double R, double za, double zb, const knurlsettings &settings,
                   const std::string &caller)
{
  return sewskin (layout (R, za, zb, settings, caller));
}

}

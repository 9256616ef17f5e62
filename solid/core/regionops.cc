#include "regionops.h"

#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Vec.hxx>

#include "apart.h"
#include "boolean.h"
#include "interrupt.h"
#include "planar.h"
#include "reporting.h"
#include "shapes.h"

namespace solid {

namespace {

// The first shape fused with the others.
TopoDS_Shape fuseall (const std::vector<TopoDS_Shape> &shapes, const std::string &caller,
                      const char *word)
{
  const std::vector<TopoDS_Shape> rest (shapes.begin () + 1, shapes.end ());
  return booleanof<BRepAlgoAPI_Fuse> (shapes.front (), rest, caller, word);
}

// Outlines fused, holes cut from them; a wire goes to the outlines when its
// area has the sign of the largest one.
struct sorted
{
  std::vector<TopoDS_Shape> outlines, holes;
};

void sortwires (const std::vector<TopoDS_Wire> &wires, sorted &into)
{
  std::vector<double> areas;
  double big = 0;
  for (const TopoDS_Wire &w : wires)
    {
      areas.push_back (wirearea (w));
      if (std::fabs (areas.back ()) > std::fabs (big))
        big = areas.back ();
    }
  for (std::size_t i = 0; i < wires.size (); i++)
    {
      const double a = areas[i];
      TopoDS_Wire w = wires[i];
      if (! (a > 0))
        w.Reverse ();
      BRepBuilderAPI_MakeFace make (w, true);
      if (! make.IsDone ())
        continue;
      // The plane found for the wire may face -Z (the offset of a face
      // whose outline ran clockwise keeps that face's plane): the wire,
      // counter-clockwise seen from +Z, then bounds the face clockwise.
      TopoDS_Face face = make.Face ();
      if (facesdown (face))
        face.Reverse ();
      const bool outline = big > 0 ? a > 0 : ! (a > 0);
      (outline ? into.outlines : into.holes).push_back (face);
    }
}

// The fused outlines less the holes; a null shape when there is no outline.
TopoDS_Shape regionshape (const sorted &s, const std::string &caller, const char *word)
{
  if (s.outlines.empty ())
    return TopoDS_Shape ();
  return booleanof<BRepAlgoAPI_Cut> (fuseall (s.outlines, caller, word), s.holes, caller, word);
}

std::vector<regionout> regionsof (const sorted &s, const std::string &caller, const char *word)
{
  const TopoDS_Shape r = regionshape (s, caller, word);
  if (r.IsNull ())
    return {};
  return facesout (r, areascale (r), caller);
}

// The face offset by distance as Open CASCADE does it, outlines fused and
// holes cut; null when nothing is left.
TopoDS_Shape offsetnow (const TopoDS_Face &face, double distance, int corner,
                        const std::string &caller)
{
  BRepOffsetAPI_MakeOffset offset (face, corner == 1 ? GeomAbs_Intersection : GeomAbs_Arc, false);
  offset.Perform (distance, 0);
  // The offset takes no progress range: stop between offsets at least.
  breakpoint ();
  if (! offset.IsDone ())
    callerfails (caller, "Open CASCADE could not compute the offset.");
  std::vector<TopoDS_Wire> wires;
  for (TopExp_Explorer ex (offset.Shape (), TopAbs_WIRE); ex.More (); ex.Next ())
    {
      const TopoDS_Wire w = TopoDS::Wire (ex.Current ());
      wires.push_back (corner == 2 ? chamferwire (w, face, std::fabs (distance)) : w);
    }
  // The sign of the largest wire tells outlines from holes, whichever way
  // the face's outline ran.
  sorted s;
  sortwires (wires, s);
  return regionshape (s, caller, "offset");
}

// The offset takes no progress range and grows with the square of the
// boundary: past a few thousand edges it runs for seconds, so it runs apart,
// where a stop can end it.
TopoDS_Shape offsetshape (const TopoDS_Face &face, double distance, int corner,
                          const std::string &caller)
{
  constexpr int apartfrom = 2000;
  if (count (face, TopAbs_EDGE) < apartfrom)
    return offsetnow (face, distance, corner, caller);
  return apart (
           [&] {
             return outcome {offsetnow (face, distance, corner, caller), {}};
           },
           caller, "Open CASCADE could not compute the offset.")
    .shape;
}

// The face that the wire alone bounds.
TopoDS_Face filled (const TopoDS_Wire &wire, const std::string &caller)
{
  const BRepBuilderAPI_MakeFace make (wire, true);
  if (! make.IsDone ())
    callerfails (caller, "Open CASCADE could not compute the offset.");
  return make.Face ();
}

}

double wirearea (const TopoDS_Wire &wire)
{
  return vectorarea (wire).Z ();
}

TopoDS_Wire chamferwire (const TopoDS_Wire &wire, const TopoDS_Face &face, double d)
{
  std::vector<gp_Pnt> corners;
  for (TopExp_Explorer ex (face, TopAbs_VERTEX); ex.More (); ex.Next ())
    corners.push_back (BRep_Tool::Pnt (TopoDS::Vertex (ex.Current ())));
  const double t = (1 + d) * 1e-7;

  struct ed
  {
    TopoDS_Edge edge;
    gp_Pnt start, end;
    bool line, corner;
    gp_Pnt from, to;  // the chamfer of a corner arc
  };
  std::vector<ed> eds;
  for (BRepTools_WireExplorer ex (wire); ex.More (); ex.Next ())
    {
      ed r;
      r.edge = ex.Current ();
      r.start = BRep_Tool::Pnt (TopExp::FirstVertex (r.edge, true));
      r.end = BRep_Tool::Pnt (TopExp::LastVertex (r.edge, true));
      const BRepAdaptor_Curve c (r.edge);
      r.line = c.GetType () == GeomAbs_Line;
      r.corner = false;
      if (c.GetType () == GeomAbs_Circle)
        {
          const gp_Circ circle = c.Circle ();
          if (std::fabs (circle.Radius () - d) <= t)
            for (const gp_Pnt &p : corners)
              if (p.Distance (circle.Location ()) <= t)
                {
                  r.corner = true;
                  break;
                }
        }
      eds.push_back (r);
    }

  const std::size_t n = eds.size ();
  // Where the line through a and b meets the line through m along v, in XY.
  auto meet = [] (const gp_Pnt &a, const gp_Pnt &b, const gp_Pnt &m, const gp_Vec &v) {
    const double s = ((m.X () - a.X ()) * v.Y () - (m.Y () - a.Y ()) * v.X ())
                     / ((b.X () - a.X ()) * v.Y () - (b.Y () - a.Y ()) * v.X () + 1e-300);
    return gp_Pnt (a.XYZ () + s * (b.XYZ () - a.XYZ ()));
  };
  for (std::size_t i = 0; i < n; i++)
    {
      ed &prev = eds[(i + n - 1) % n];
      ed &next = eds[(i + 1) % n];
      ed &r = eds[i];
      if (! (r.corner && n >= 3 && prev.line && next.line))
        {
          r.corner = false;
          continue;
        }
      double first, last;
      const Handle (Geom_Curve) g = BRep_Tool::Curve (r.edge, first, last);
      gp_Pnt m;
      gp_Vec v;
      g->D1 ((first + last) / 2, m, v);
      r.from = meet (prev.start, prev.end, m, v);
      r.to = meet (next.start, next.end, m, v);
      prev.end = r.from;
      next.start = r.to;
    }

  BRepBuilderAPI_MakeWire make;
  for (const ed &r : eds)
    if (r.corner)
      make.Add (BRepBuilderAPI_MakeEdge (r.from, r.to).Edge ());
    else if (r.line)
      make.Add (BRepBuilderAPI_MakeEdge (r.start, r.end).Edge ());
    else
      make.Add (r.edge);
  return make.IsDone () ? make.Wire () : wire;
}

double areascale (const TopoDS_Shape &shape)
{
  const std::optional<Bnd_Box> box = tolerantbox (shape);
  if (! box)
    return 1;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box->Get (xmin, ymin, zmin, xmax, ymax, zmax);
  return (xmax - xmin) * (ymax - ymin) + 1;
}

std::vector<regionout> facesof (const TopoDS_Shape &shape, bool text, const std::string &caller)
{
  if (! text)
    return facesout (shape, areascale (shape), caller);
  std::vector<TopoDS_Wire> wires;
  for (TopExp_Explorer ex (shape, TopAbs_WIRE); ex.More (); ex.Next ())
    wires.push_back (TopoDS::Wire (ex.Current ()));
  sorted s;
  sortwires (wires, s);
  return regionsof (s, caller, "text");
}

TopoDS_Shape combined (const std::string &op, const std::vector<TopoDS_Face> &faces,
                       const std::string &caller)
{
  if (faces.empty ())
    return TopoDS_Shape ();
  // A region whose outline runs clockwise makes a face that faces -Z;
  // turned up, every face agrees with the others and the result runs
  // counter-clockwise like every other region result.
  std::vector<TopoDS_Shape> all;
  for (TopoDS_Face f : faces)
    {
      if (facesdown (f))
        f.Reverse ();
      all.push_back (f);
    }
  if (op == "union")
    return fuseall (all, caller, "union");
  if (op == "subtract")
    return booleanof<BRepAlgoAPI_Cut> (all.front (), {all.begin () + 1, all.end ()}, caller,
                                       "difference");
  TopoDS_Shape r = all.front ();
  for (std::size_t i = 1; i < all.size (); i++)
    r = booleanof<BRepAlgoAPI_Common> (r, {all[i]}, caller, "intersection");
  return r;
}

std::vector<regionout> offsetregions (const TopoDS_Face &face, double distance, int corner,
                                      const std::string &caller)
{
  const TopoDS_Wire outer = BRepTools::OuterWire (face);
  std::vector<TopoDS_Wire> holes;
  for (TopExp_Explorer ex (face, TopAbs_WIRE); ex.More (); ex.Next ())
    if (! ex.Current ().IsSame (outer))
      holes.push_back (TopoDS::Wire (ex.Current ()));
  // Open CASCADE refuses many offsets of faces with holes that exist, and
  // the offset of a region is that of its outline less those of its holes
  // the other way: each boundary is offset alone, as the face it bounds.
  TopoDS_Shape r =
    offsetshape (holes.empty () ? face : filled (outer, caller), distance, corner, caller);
  if (r.IsNull ())
    return {};
  std::vector<TopoDS_Shape> cut;
  for (const TopoDS_Wire &h : holes)
    {
      const TopoDS_Shape o = offsetshape (filled (h, caller), -distance, corner, caller);
      if (! o.IsNull ())
        cut.push_back (o);
    }
  r = booleanof<BRepAlgoAPI_Cut> (r, cut, caller, "offset");
  return facesout (r, areascale (r), caller);
}

}

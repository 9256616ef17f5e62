// Knurling one solid: F must be a whole outside cylinder ending in a circle
// on one flat face square to its axis at each end; the ends matrix becomes
// the end treatments; neither teeth nor treatments may reach a bore. The
// skin then takes F's place, its two free loops replace F's end circles in
// the end faces, and the solid is rebuilt shell by shell.
#include <cmath>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp.hxx>

#include "boolean.h"
#include "interrupt.h"
#include "knurl.h"
#include "massprops.h"
#include "reporting.h"
#include "shapes.h"

namespace knurling {

namespace {

const double twopi = 6.283185307179586;

double axial (const gp_Ax3 &frame, const gp_Pnt &p)
{
  // Signed distance from the frame's origin along the axis; zmin, zmax and the heights of the skin
  // are all measured this way.
  return gp_Vec (frame.Location (), p).Dot (gp_Vec (frame.Direction ()));
}

double radial (const gp_Ax3 &frame, const gp_Pnt &p)
{
  const gp_Vec v (frame.Location (), p);
  // Removes the part of v along the axis, so what is left is the distance from the axis.
  return (v - gp_Vec (frame.Direction ()) * v.Dot (gp_Vec (frame.Direction ()))).Magnitude ();
}

bool among (const std::vector<TopoDS_Shape> &list, const TopoDS_Shape &s)
{
  // IsSame ignores orientation, so an edge is found whichever of its two faces it was reached
  // from.
  for (const TopoDS_Shape &t : list)
    if (t.IsSame (s))
      return true;
  return false;
}

// One end of F: its circle edges, the face they bound and whether that
// face reaches out past F (a shoulder).
struct fend
{
  // More than one when the end circle is split into arcs.
  std::vector<TopoDS_Shape> edges;
  // Null until spanof meets a neighbour of F at this end.
  TopoDS_Face face;
  // treatends refuses a fillet or chamfer at an end where this is set.
  bool shoulder = false;
};

const char *treatmentword (double kind)
{
  return kind == filleted ? "fillet" : "chamfer";
}

// The skin's free loops, one per end; the loop's end by its first vertex.
std::array<TopoDS_Wire, 2> freeloops (const TopoDS_Shape &skin, const gp_Ax3 &frame, double zmin,
                                      double zmax, const std::string &caller)
{
  const std::string unclosed =
    callersays (caller, "Open CASCADE could not close the knurl at the ends of F.");
  std::array<TopoDS_Wire, 2> loops;
  // This form takes the edges' sharing as it finds it and joins nothing by distance, so the skin
  // has to be sewn already.
  ShapeAnalysis_FreeBounds bounds (skin, false, false, false);
  for (TopoDS_Iterator it (bounds.GetClosedWires ()); it.More (); it.Next ())
    {
      const TopoDS_Wire w = TopoDS::Wire (it.Value ());
      TopExp_Explorer v (w, TopAbs_VERTEX);
      if (! v.More ())
        throw failure (unclosed);
      const double z = axial (frame, BRep_Tool::Pnt (TopoDS::Vertex (v.Current ())));
      // An end loop keeps to one height, so a single vertex places it; -1 marks a loop at neither
      // end.
      const int end = std::fabs (z - zmin) < 1e-6 ? 0 : std::fabs (z - zmax) < 1e-6 ? 1 : -1;
      // A loop away from the ends or a second one at the same end means the skin has a gap, and no
      // end face could take it.
      if (end < 0 || ! loops[end].IsNull ())
        throw failure (unclosed);
      loops[end] = w;
    }
  if (loops[0].IsNull () || loops[1].IsNull ())
    throw failure (unclosed);
  return loops;
}

// The end face with the skin's loop in place of F's end circles.
TopoDS_Face newendface (const fend &end, TopoDS_Wire loop, const gp_Ax3 &frame,
                        const std::string &caller)
{
  const std::string broken =
    callersays (caller, "each end of F must be a whole loop of the face it meets.");
  // Worked on as a forward face, so that the wires' directions do not depend on how the shell uses
  // it; rebuilt puts the shell's orientation back on the result.
  const TopoDS_Face G = TopoDS::Face (end.face.Oriented (TopAbs_FORWARD));
  TopoDS_Shape old;
  // Finds the wire of the face that holds the first of F's edges at this end.
  for (TopoDS_Iterator it (G); it.More () && old.IsNull (); it.Next ())
    for (TopExp_Explorer ex (it.Value (), TopAbs_EDGE); ex.More (); ex.Next ())
      if (ex.Current ().IsSame (end.edges.front ()))
        {
          old = it.Value ();
          break;
        }
  if (old.IsNull ())
    throw failure (broken);
  // The whole wire is about to be replaced, so an edge in it that is not F's would be lost from
  // the face.
  for (TopExp_Explorer ex (old, TopAbs_EDGE); ex.More (); ex.Next ())
    if (! among (end.edges, ex.Current ()))
      throw failure (broken);
  // The new loop must run round the axis the same way as the old one, or the face would lie on the
  // wrong side of it. Only the signs of the areas count. The loop is a copy, so turning it leaves
  // the caller's as it was.
  if ((wirearea (TopoDS::Wire (old), frame) > 0) != (wirearea (loop, frame) > 0))
    loop.Reverse ();
  // The copy keeps the surface but has no wires; the loop then adds them in their old order, so
  // other holes in the end face survive.
  TopoDS_Face face = TopoDS::Face (G.EmptyCopied ().Oriented (TopAbs_FORWARD));
  BRep_Builder b;
  for (TopoDS_Iterator it (G); it.More (); it.Next ())
    b.Add (face, it.Value ().IsSame (old) ? TopoDS_Shape (loop) : it.Value ());
  return face;
}

}

bool wholering (const TopoDS_Shape &solid, const gp_Ax3 &frame, double r1, double r2, double z1,
                double z2, const std::string &caller)
{
  // The cylinders start at z1 and are z2 - z1 high, so z2 must be greater than z1.
  const gp_Ax2 axis (frame.Location ().Translated (gp_Vec (frame.Direction ()) * z1),
                     frame.Direction ());
  TopoDS_Shape ring = BRepPrimAPI_MakeCylinder (axis, r2, z2 - z1).Shape ();
  // With r1 at 0 or below there is nothing to cut out and the ring is a full cylinder.
  if (r1 > 0)
    ring = solid::booleanof<BRepAlgoAPI_Cut> (
      ring, {BRepPrimAPI_MakeCylinder (axis, r1, z2 - z1).Shape ()}, caller, "knurl");
  const TopoDS_Shape inside = solid::booleanof<BRepAlgoAPI_Common> (solid, {ring}, caller, "knurl");
  const double vr = solid::volumeprops (ring, false, 1e-9).Mass ();
  const double vc = solid::volumeprops (inside, false, 1e-9).Mass ();
  // Compares volumes and allows for one part in a million: of a ring of 500, up to 0.0005 may be
  // missing.
  return vc >= 0.999999 * vr;
}

double wirearea (const TopoDS_Wire &wire, const gp_Ax3 &frame)
{
  // A reversed wire runs its edges backwards in reverse order: walking them
  // in stored order would jump between them, so the forward wire is walked
  // and its area turned round.
  if (wire.Orientation () == TopAbs_REVERSED)
    return -wirearea (TopoDS::Wire (wire.Reversed ()), frame);
  std::vector<double> x, y;
  const gp_Vec X (frame.XDirection ()), Y (frame.YDirection ());
  for (TopExp_Explorer ex (wire, TopAbs_EDGE); ex.More (); ex.Next ())
    {
      const TopoDS_Edge e = TopoDS::Edge (ex.Current ());
      BRepAdaptor_Curve c (e);
      const double first = c.FirstParameter (), last = c.LastParameter ();
      const bool reversed = e.Orientation () == TopAbs_REVERSED;
      // The last point of an edge is left out because the next edge starts there. A circle of one
      // edge becomes a 16-sided polygon with about 3.06 times the radius squared as its area,
      // close enough for a sign.
      for (int i = 0; i < 16; i++)
        {
          // A reversed edge is walked from its last parameter to its first, to follow the wire.
          const double t =
            reversed ? last - i * (last - first) / 16 : first + i * (last - first) / 16;
          const gp_Vec v (frame.Location (), c.Value (t));
          x.push_back (v.Dot (X));
          y.push_back (v.Dot (Y));
        }
    }
  double a = 0;
  for (size_t i = 0; i < x.size (); i++)
    {
      const size_t j = (i + 1) % x.size ();
      // The shoelace sum: positive when the points run anticlockwise seen against the frame's Z.
      // It closes from the last point to the first, and a wire without edges gives 0.
      a += x[i] * y[j] - x[j] * y[i];
    }
  return a / 2;
}

namespace {

// F's axis frame and radius; F must be a whole turn of a cylinder that
// faces outward.
struct fcylinder
{
  gp_Ax3 frame;
  double R;
};

fcylinder outsidecylinder (const TopoDS_Face &F, const std::string &caller)
{
  BRepAdaptor_Surface surface (F, true);
  const gp_Cylinder cylinder = surface.Cylinder ();
  // Built anew from origin, axis and X direction, which makes the frame right-handed even where
  // the cylinder's own is not.
  const gp_Ax3 frame (cylinder.Location (), cylinder.Axis ().Direction (),
                      cylinder.Position ().XDirection ());
  double umin, umax, vmin, vmax;
  BRepTools::UVBounds (F, umin, umax, vmin, vmax);
  // The u of a cylinder is its angle in radians, so a half cylinder spans about 3.14 and is
  // refused.
  if (umax - umin < twopi - 1e-9)
    callerfails (caller, "F must go all the way round its axis.");
  {
    gp_Pnt P;
    gp_Vec du, dv;
    // One point in the middle decides. The surface normal, turned round for a reversed face, must
    // point away from the axis; in a bore it points towards it.
    surface.D1 ((umin + umax) / 2, (vmin + vmax) / 2, P, du, dv);
    gp_Vec normal = du.Crossed (dv);
    if (F.Orientation () == TopAbs_REVERSED)
      normal.Reverse ();
    const gp_Vec v (frame.Location (), P);
    const gp_Vec out = v - gp_Vec (frame.Direction ()) * v.Dot (gp_Vec (frame.Direction ()));
    if (normal.Dot (out) <= 0)
      callerfails (caller, "F must be an outside face, not a bore.");
  }
  return {frame, cylinder.Radius ()};
}

// F's extent along its axis and its two ends.
struct fspan
{
  double zmin, zmax;
  std::array<fend, 2> ends;
};

fspan spanof (const TopoDS_Shape &solid, const TopoDS_Face &F, const gp_Ax3 &frame, double R,
              const std::string &caller)
{
  const std::string square =
    callersays (caller, "each end of F must meet one flat face square to its axis.");
  double zmin = 1e300, zmax = -1e300;
  // The extent comes from F's vertices alone; the edges are then held against it.
  for (TopExp_Explorer ex (F, TopAbs_VERTEX); ex.More (); ex.Next ())
    {
      const double z = axial (frame, BRep_Tool::Pnt (TopoDS::Vertex (ex.Current ())));
      zmin = std::min (zmin, z);
      zmax = std::max (zmax, z);
    }
  TopTools_IndexedDataMapOfShapeListOfShape holders;
  // For each edge of the solid the faces that use it, to find what F meets at its ends.
  TopExp::MapShapesAndAncestors (solid, TopAbs_EDGE, TopAbs_FACE, holders);
  std::array<fend, 2> fends;
  for (TopExp_Explorer ex (F, TopAbs_EDGE); ex.More (); ex.Next ())
    {
      const TopoDS_Edge E = TopoDS::Edge (ex.Current ());
      // The seam, which F uses twice, and edges without length are no part of an end.
      if (BRep_Tool::Degenerated (E) || BRep_Tool::IsClosed (E, F))
        continue;
      BRepAdaptor_Curve c (E);
      // Judged by the middle of the edge, since a slanting edge may touch an end with a vertex and
      // still leave it.
      const double z = axial (frame, c.Value ((c.FirstParameter () + c.LastParameter ()) / 2));
      const int e = std::fabs (z - zmin) < 1e-6 ? 0 : std::fabs (z - zmax) < 1e-6 ? 1 : -1;
      if (e < 0)
        {
          // Chooses the message: with all vertices strictly between the ends the edge bounds an
          // opening within F, otherwise F's border itself leaves the end circle.
          bool inner = true;
          for (TopExp_Explorer v (E, TopAbs_VERTEX); v.More (); v.Next ())
            {
              const double zv = axial (frame, BRep_Tool::Pnt (TopoDS::Vertex (v.Current ())));
              inner = inner && zv > zmin + 1e-6 && zv < zmax - 1e-6;
            }
          callerfails (caller, "%s",
                       inner ? "F has a hole or pocket in it; knurl F first, then cut it."
                             : "F must end in a circle at each end.");
        }
      if (c.GetType () != GeomAbs_Circle)
        callerfails (caller, "F must end in a circle at each end.");
      fend &end = fends[e];
      if (among (end.edges, E))
        continue;
      end.edges.push_back (E);
      if (! holders.Contains (E))
        continue;
      // All arcs of one end must meet the same face. Two arcs on one flat face pass; with a
      // different face behind each, the end is refused.
      for (const TopoDS_Shape &G : holders.FindFromKey (E))
        {
          if (G.IsSame (F))
            continue;
          if (end.face.IsNull ())
            end.face = TopoDS::Face (G);
          else if (! end.face.IsSame (G))
            throw failure (square);
        }
    }
  for (fend &end : fends)
    {
      // Still null when no other face of the solid shares the end's edges.
      if (end.face.IsNull ())
        throw failure (square);
      BRepAdaptor_Surface plane (end.face, false);
      if (plane.GetType () != GeomAbs_Plane)
        throw failure (square);
      // The plane's normal may point either way along the axis, so angles near 0 and near half a
      // turn both pass.
      const double angle = plane.Plane ().Axis ().Direction ().Angle (frame.Direction ());
      if (angle > 1e-9 && angle < M_PI - 1e-9)
        throw failure (square);
      for (TopExp_Explorer ex (end.face, TopAbs_EDGE); ex.More () && ! end.shoulder; ex.Next ())
        {
          BRepAdaptor_Curve c (TopoDS::Edge (ex.Current ()));
          const double first = c.FirstParameter (), last = c.LastParameter ();
          // Five points per edge, both ends included. One of them further out than R means the
          // face goes on past F, as where a shaft meets a flange.
          for (int i = 0; i <= 4; i++)
            if (radial (frame, c.Value (first + i * (last - first) / 4)) > R + 1e-6)
              end.shoulder = true;
        }
    }
  return {zmin, zmax, fends};
}

// Refuses teeth or end treatments that would cut into a bore of the solid.
void checkbores (const TopoDS_Shape &solid, const gp_Ax3 &frame, double R, double zmin, double zmax,
                 double D, const knurlsettings &settings, const std::string &caller)
{
  const double L = zmax - zmin;
  // The ring stays 0.001 inside F and its ends, so that it shares no face with the solid, and goes
  // 0.001 deeper than the teeth. With R = 10 and D = 1 it reaches from 8.999 to 9.999.
  if (! wholering (solid, frame, R - D - 0.001, R - 0.001, zmin + 0.001, zmax - 0.001, caller))
    callerfails (caller, "the teeth, %.4g deep, would cut into a bore of S.", D);
  for (int e = 0; e < 2; e++)
    {
      const knurlend &t = settings.ends[e];
      const double s = t.size;
      // Sizes not below both R and L are not judged here.
      if (t.kind == untreated || ! (s < R && s < L))
        continue;
      // The stretch the treatment takes up, measured inwards from its end: with zmax = 20 and s =
      // 2 it runs from 18 to 19.999.
      const double z1 = e == 0 ? zmin + 0.001 : zmax - s;
      const double z2 = e == 0 ? zmin + s : zmax - 0.001;
      if (! wholering (solid, frame, R - s - 0.001, R - 0.001, z1, z2, caller))
        callerfails (caller, "the %s of %.4g at an end of F would cut into a bore of S.",
                     treatmentword (t.kind), s);
    }
}

// The solid with F's skin in place of F and the new end faces in place of
// the old, shell by shell.
TopoDS_Solid rebuilt (const TopoDS_Shape &solid, const TopoDS_Face &F,
                      const std::array<fend, 2> &fends, const TopoDS_Shape &skinshape,
                      const std::array<TopoDS_Face, 2> &endfaces)
{
  BRep_Builder b;
  TopoDS_Solid result;
  b.MakeSolid (result);
  // Shells without F, such as those round inner voids, keep their faces and are only gathered
  // anew.
  for (TopExp_Explorer sh (solid, TopAbs_SHELL); sh.More (); sh.Next ())
    {
      TopoDS_Shell shell;
      b.MakeShell (shell);
      bool hadF = false;
      for (TopoDS_Iterator it (sh.Current ()); it.More (); it.Next ())
        {
          const TopoDS_Shape &face = it.Value ();
          if (face.IsSame (F))
            hadF = true;
          else if (face.IsSame (fends[0].face))
            b.Add (shell, endfaces[0].Oriented (face.Orientation ()));
          else if (face.IsSame (fends[1].face))
            b.Add (shell, endfaces[1].Oriented (face.Orientation ()));
          else
            b.Add (shell, face);
        }
      // The skin goes only into the shell that lost F; it has to be moved into F's place
      // beforehand.
      if (hadF)
        for (TopExp_Explorer f (skinshape, TopAbs_FACE); f.More (); f.Next ())
          b.Add (shell, f.Current ());
      // Only sets the flag, since adding faces does not; knurlsolid tests the finished solid.
      shell.Closed (true);
      b.Add (result, shell);
    }
  return result;
}

}

TopoDS_Shape knurlsolid (const TopoDS_Shape &solid, const TopoDS_Face &F,
                         const TopTools_IndexedMapOfShape &edges, knurlsettings settings,
                         const std::vector<endrow> &ends, const std::string &caller)
{
  // Must come first: without any groove set, groovesets would leave the depth at its starting
  // value of 1e300.
  checksettings (settings, caller);

  // Cylinder, whole turn, outside.
  const fcylinder cyl = outsidecylinder (F, caller);
  const gp_Ax3 &frame = cyl.frame;
  const double R = cyl.R;

  // Extent and ends.
  const fspan span = spanof (solid, F, frame, R, caller);
  const double zmin = span.zmin, zmax = span.zmax;
  const std::array<fend, 2> &fends = span.ends;

  // End treatments, depth and bores.
  const auto endof = [&] (int e) {
    // treatends calls this only with numbers it has checked against edges.Extent (), so the key
    // exists.
    const TopoDS_Shape &edge = edges.FindKey (e);
    return among (fends[0].edges, edge) ? 0 : among (fends[1].edges, edge) ? 1 : -1;
  };
  // settings is this function's own copy. Its ends have to be filled in before checkbores and skin
  // are given it.
  settings.ends =
    treatends (ends, endof, {fends[0].shoulder, fends[1].shoulder}, edges.Extent (), caller);
  const double L = zmax - zmin;
  double D;
  // Also sets D, to the DEPTH asked for or, without one, to the full depth at the fitted pitch;
  // the checks below need it.
  const std::vector<grooveset> sets = groovesets (R, L, settings, D, caller);
  checkwork (sets, R, L, D, settings, caller);
  // Makes sure that the depth stays short of the axis before checkbores builds its ring from it.
  checkteeth (sets, R, D, settings, caller);
  checkbores (solid, frame, R, zmin, zmax, D, settings, caller);

  // The skin in place, its loops in the end faces, the shells rebuilt.
  gp_Trsf move;
  // Carries the global frame onto F's. The skin is built along Z from zmin to zmax, heights
  // counted from the frame's origin, so after the move its ends lie at F's ends.
  move.SetDisplacement (gp_Ax3 (gp::XOY ()), frame);
  const TopoDS_Shape skinshape =
    BRepBuilderAPI_Transform (skin (R, zmin, zmax, settings, caller), move, false).Shape ();
  // Taken from the moved skin, so that the loops and the end faces lie in the same place.
  const std::array<TopoDS_Wire, 2> loops = freeloops (skinshape, frame, zmin, zmax, caller);
  std::array<TopoDS_Face, 2> endfaces;
  for (int e = 0; e < 2; e++)
    endfaces[e] = newendface (fends[e], loops[e], frame, caller);
  const TopoDS_Solid result = rebuilt (solid, F, fends, skinshape, endfaces);
  // The shells were put together by hand and marked closed unseen, so the result is checked as a
  // whole before it is returned.
  if (! solid::validstoppably (result))
    callerfails (caller, "Open CASCADE could not knurl F.");
  return result;
}

TopoDS_Shape knurl (const TopoDS_Shape &S, double face, const knurlsettings &settings,
                    const std::vector<endrow> &ends, const std::string &caller)
{
  const TopoDS_Face F = TopoDS::Face (solid::picked (S, TopAbs_FACE, &face, 1, caller).First ());
  // Edge numbers of the ends name edges of S; rows strictly between -1 and
  // 1 name none.
  std::vector<double> named;
  for (const endrow &row : ends)
    if (std::trunc (row.edge) != 0)
      named.push_back (row.edge);
  solid::picked (S, TopAbs_EDGE, named.data (), named.size (), caller);
  TopTools_IndexedMapOfShape edges;
  // Mapped over the whole of S, not the one solid: numbers count from 1 through all its solids,
  // and a map of a later solid alone would number its edges differently.
  TopExp::MapShapes (S, TopAbs_EDGE, edges);
  std::vector<TopoDS_Shape> list = solid::eachsolid (S);
  for (TopoDS_Shape &s : list)
    {
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes (s, TopAbs_FACE, faces);
      if (faces.Contains (F))
        {
          // s refers to the entry in list, so the rebuilt solid takes the old one's place and the
          // order is kept.
          s = knurlsolid (s, F, edges, settings, ends, caller);
          break;
        }
    }
  return solid::gather (list);
}

}

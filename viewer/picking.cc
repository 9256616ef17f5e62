// Pick sessions and single picks: selection modes, descriptions of picked
// sub-shapes, snapped points, mesh points, marks, the prompt label, the
// rotation centre and the window's clicks.
#include "viewer.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <Select3D_SensitiveTriangulation.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <StdSelect_ViewerSelector3d.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Pixels within which a mesh point snaps to a corner or an edge midpoint.
constexpr double snap = 12.0;

// The largest absolute component: a measure of size that squares nothing and so cannot overflow.
double largest (const gp_XYZ &v)
{
  return std::max ({std::abs (v.X ()), std::abs (v.Y ()), std::abs (v.Z ())});
}

// The unit normal of a triangle, or false when it has none. The edges are
// scaled first, so that coordinates whose products overflow still give it.
bool normalof (const gp_Pnt c[3], gp_Dir &n)
{
  gp_XYZ a = c[1].XYZ () - c[0].XYZ (), b = c[2].XYZ () - c[0].XYZ ();
  const double sa = largest (a), sb = largest (b);
  // The negated test refuses a NaN size as well as zero, which two coinciding corners give.
  if (! (sa > 0 && sb > 0) || ! std::isfinite (sa) || ! std::isfinite (sb))
    return false;
  // Scaled components are at most 1 in size. Edges (1e200, 0, 0) and (0, 1e200, 0) give (0, 0, 1),
  // where the plain product would be infinite.
  gp_XYZ v = (a / sa).Crossed (b / sb);
  const double sv = largest (v);
  if (! (sv > 0))
    return false;
  // Scaled again so that the tiny product of a sliver does not vanish when Modulus squares it.
  v /= sv;
  n = gp_Dir (v / v.Modulus ());
  return true;
}

}

int viewer::kindcode (std::string_view word)
{
  if (word == "edge")
    return pickedges;
  if (word == "face")
    return pickfaces;
  if (word == "solid")
    return picksolids;
  // Any other word, the empty one included, asks for edges and faces together.
  return pickedges | pickfaces;
}

// Makes the selection modes of the shown object match bits. All three are switched off first, so
// none survives from an earlier pick, and bits 0 leaves nothing to select.
void viewer::activate (int bits)
{
  if (shown.IsNull ())
    return;
  if (meshshown && bits != 0)
    bits = pickfaces;  // a mesh has faces only
  const int edge = AIS_Shape::SelectionMode (TopAbs_EDGE),
            face = AIS_Shape::SelectionMode (TopAbs_FACE),
            vertex = AIS_Shape::SelectionMode (TopAbs_VERTEX);
  for (int mode : {edge, face, vertex})
    context->SetSelectionModeActive (shown, mode, false, AIS_SelectionModesConcurrency_Multiple,
                                     false);
  if (bits & pickedges)
    context->SetSelectionModeActive (shown, edge, true, AIS_SelectionModesConcurrency_Multiple,
                                     false);
  // Solids are picked through their faces; describe turns the face into its solid.
  if (bits & (pickfaces | picksolids))
    context->SetSelectionModeActive (shown, face, true, AIS_SelectionModesConcurrency_Multiple,
                                     false);
  if (bits & pickvertices)
    context->SetSelectionModeActive (shown, vertex, true, AIS_SelectionModesConcurrency_Multiple,
                                     false);
}

// Ends a session: replies with the collected mesh points and the selected sub-shapes, then "done",
// or with "cancel" alone. picked.session is reset only after the loop, which still needs it to
// choose between solids and faces, and before restore, which would otherwise switch the session's
// modes on again.
void viewer::finish (bool ok)
{
  if (! picked.meshpoints.empty ())
    {
      if (ok)
        for (const meshpoint &m : picked.meshpoints)
          reply ("point" + num (m.point.X (), m.point.Y (), m.point.Z ()) + " "
                 + std::to_string (m.triangle) + num (m.normal.X (), m.normal.Y (), m.normal.Z ()));
      // Dropped on either outcome, or the next mesh session would report them again.
      picked.meshpoints.clear ();
      clearmarks ();
    }
  if (ok)
    {
      for (context->InitSelected (); context->MoreSelected (); context->NextSelected ())
        {
          const std::string text =
            describe (context->SelectedOwner (), picked.session == picksolids);
          if (! text.empty ())
            reply (text);
        }
      reply ("done");
    }
  else
    reply ("cancel");
  context->ClearSelected (false);
  picked.session = 0;
  restore ();
  label ("");
}

// The modes of whichever pick gets the next click: a single pick takes
// precedence over a session.
void viewer::restore ()
{
  activate (picked.single != 0 ? picked.single : picked.session);
}

// Ends a single pick. Callers that have already replied pass an empty word; a session waiting
// behind the pick gets its modes back through restore.
void viewer::endone (std::string_view word)
{
  if (! word.empty ())
    reply (word);
  picked.single = 0;
  restore ();
}

// Names the picked sub-shape as a reply line. Empty text means there is nothing to report: an
// owner without a shape, a shape absent from the numbering (FindIndex gives 0), a hidden edge, or
// a vertex.
std::string viewer::describe (const Handle (SelectMgr_EntityOwner) &owner, bool solids) const
{
  Handle (StdSelect_BRepOwner) o = Handle (StdSelect_BRepOwner)::DownCast (owner);
  if (o.IsNull () || ! o->HasShape ())
    return "";
  const TopoDS_Shape &s = o->Shape ();
  if (s.ShapeType () == TopAbs_FACE)
    {
      const int f = numbered.faces.FindIndex (s);
      if (f == 0)
        return "";
      return solids ? "solid " + std::to_string (numbered.facesolid[f])
                    : "face " + std::to_string (f);
    }
  if (s.ShapeType () == TopAbs_EDGE)
    {
      const int e = numbered.edges.FindIndex (s);
      if (e == 0 || numbered.hiddenedges.count (e))
        return "";
      return "edge " + std::to_string (e);
    }
  return "";
}

// Picks with the face modes whatever pick is running, then restores that pick's modes. A miss
// clears centreset, so an earlier centre is given up and GravityPoint goes back to the
// controller's own.
bool viewer::setcentre (int x, int y)
{
  activate (pickfaces);
  gp_Pnt p;
  picked.centreset = PickPoint (p, context, view, Graphic3d_Vec2i (x, y), false);
  restore ();
  if (picked.centreset)
    picked.centre = p;
  return picked.centreset;
}

// The picked data of the detected owner. The selector's first entry can be
// one the seam filter refused, so the owner is looked up.
const SelectMgr_SortCriterion *viewer::detection () const
{
  if (! context->HasDetected ())
    return nullptr;
  const Handle (StdSelect_ViewerSelector3d) &selector = context->MainSelector ();
  // The ranks start at 1. The pointer returned refers to the selector's own data, so it must not
  // be kept past the next MoveTo.
  for (int i = 1; i <= selector->NbPicked (); i++)
    if (selector->Picked (i) == context->DetectedOwner ())
      return &selector->PickedData (i);
  return nullptr;
}

// The corners of the detected triangle, located, and its 1-based number in
// the face's triangulation (-1 when the entity cannot tell).
bool viewer::facet (gp_Pnt corners[3], std::int32_t &triangle) const
{
  const SelectMgr_SortCriterion *d = detection ();
  if (! d)
    return false;
  // The cast gives null when the detected entity is not a triangulation, and there is no facet to
  // report.
  Handle (Select3D_SensitiveTriangulation) t =
    Handle (Select3D_SensitiveTriangulation)::DownCast (d->Entity);
  Poly_Triangle found;
  if (t.IsNull () || ! t->LastDetectedTriangle (found, corners))
    return false;
  triangle = t->LastDetectedTriangleIndex ();
  return true;
}

// Answers a single pick. A click that hits nothing usable returns without a reply and leaves
// picked.single set, so the next click tries again; a hit replies and ends the pick through
// endone. meshpick keeps to the same rule.
void viewer::onepick (int x, int y)
{
  context->MoveTo (x, y, view, false);
  if (! context->HasDetected ())
    return;
  if (meshshown)
    {
      meshpick (x, y);
      return;
    }
  Handle (StdSelect_BRepOwner) o =
    Handle (StdSelect_BRepOwner)::DownCast (context->DetectedOwner ());
  const SelectMgr_SortCriterion *d = detection ();
  // The point is copied before the detection is cleared; after that d serves only as a null test.
  const gp_Pnt p = d ? d->Point : gp_Pnt ();
  context->ClearDetected (false);
  if (o.IsNull () || ! o->HasShape () || ! d)
    return;
  const TopoDS_Shape &s = o->Shape ();
  if (picked.single == pickfaces)
    {
      const int f = s.ShapeType () == TopAbs_FACE ? numbered.faces.FindIndex (s) : 0;
      if (f == 0)
        return;
      reply ("face " + std::to_string (f) + num (p.X (), p.Y (), p.Z ()));
      endone ("");
      return;
    }
  gp_Pnt result = p;
  const char *kind = "face";
  if (s.ShapeType () == TopAbs_VERTEX)
    {
      // Takes the vertex's own position instead of the point where the click hit.
      result = BRep_Tool::Pnt (TopoDS::Vertex (s));
      kind = "vertex";
    }
  else if (s.ShapeType () == TopAbs_EDGE)
    {
      const BRepAdaptor_Curve c (TopoDS::Edge (s));
      // An arc counts as a circle too, so the result can lie off the edge.
      if (c.GetType () == GeomAbs_Circle)
        {
          result = c.Circle ().Location ();
          kind = "centre";
        }
      else
        {
          // Halves the parameter range: 0 to 10 gives the point at 5. On a line this is the
          // middle; on other curves it need not halve the length.
          result = c.Value ((c.FirstParameter () + c.LastParameter ()) / 2);
          kind = "midpoint";
        }
    }
  mark (result);
  reply ("point" + num (result.X (), result.Y (), result.Z ()) + " " + kind);
  endone ("");
}

void viewer::meshpick (int x, int y)
{
  gp_Pnt c[3];
  std::int32_t triangle = -1;
  const SelectMgr_SortCriterion *d = detection ();
  // Corners and point must be read before ClearDetected below.
  const bool found = d && facet (c, triangle);
  const gp_Pnt p = found ? d->Point : gp_Pnt ();
  context->ClearDetected (false);
  if (! found)
    return;
  if (picked.single == pickfaces)
    {
      gp_Dir n;
      // A triangle without a normal gives no reply, and the pick goes on.
      if (! normalof (c, n))
        return;
      reply ("facet" + num (n.X (), n.Y (), n.Z ()) + num (p.X (), p.Y (), p.Z ()));
      endone ("");
      return;
    }
  // The nearest corner within reach, else the nearest edge midpoint; of
  // two at the same distance the later wins.
  double reach = snap;
  // With no corner or midpoint in reach, the hit point itself is the answer, with kind "face".
  gp_Pnt result = p;
  // Measures in window pixels, so the reach does not depend on the zoom. Each accepted point
  // shortens it: corners at 10, 4 and 7 pixels leave the second, since 7 exceeds the reach of 4.
  auto closer = [&] (const gp_Pnt &q) {
    Standard_Integer px, py;
    view->Convert (q.X (), q.Y (), q.Z (), px, py);
    const double dist = std::hypot (double (px) - x, double (py) - y);
    if (dist > reach)
      return false;
    reach = dist;
    result = q;
    return true;
  };
  bool corner = false;
  // closer stands left of || so that it runs for each corner; the other way round, the first hit
  // would skip the rest.
  for (int k = 0; k < 3; k++)
    corner = closer (c[k]) || corner;
  const char *kind = corner ? "vertex" : "face";
  // Tried only when no corner was in reach: a corner at 11 pixels beats a midpoint at 2.
  if (! corner)
    for (int k = 0; k < 3; k++)
      if (closer (gp_Pnt ((c[k].XYZ () + c[(k + 1) % 3].XYZ ()) / 2)))
        kind = "midpoint";
  mark (result);
  reply ("point" + num (result.X (), result.Y (), result.Z ()) + " " + kind);
  endone ("");
}

// Collects one point of a mesh session for finish to report. A miss, or a triangle without a
// normal, adds nothing.
void viewer::meshadd (int x, int y)
{
  context->MoveTo (x, y, view, false);
  gp_Pnt c[3];
  std::int32_t triangle = -1;
  gp_Dir n;
  const SelectMgr_SortCriterion *d = detection ();
  if (d && facet (c, triangle) && normalof (c, n))
    {
      picked.meshpoints.push_back ({d->Point, triangle, n});
      mark (d->Point);
    }
  context->ClearDetected (false);
}

void viewer::mark (const gp_Pnt &p)
{
  Handle (AIS_Point) m = new AIS_Point (new Geom_CartesianPoint (p));
  m->SetMarker (Aspect_TOM_BALL);
  m->SetColor (Quantity_Color (1.0, 0.35, 0.0, Quantity_TOC_sRGB));
  m->SetZLayer (Graphic3d_ZLayerId_Topmost);
  // Selection mode -1 keeps the mark itself from being picked.
  context->Display (m, 0, -1, false);
  picked.marks.push_back (m);
}

// A left double click outside any pick sets the rotation centre.
bool viewer::UpdateMouseClick (const Graphic3d_Vec2i &point, Aspect_VKeyMouse button,
                               Aspect_VKeyFlags modifiers, bool doubleclick)
{
  if (doubleclick && button == Aspect_VKeyMouse_LeftButton && picked.session == 0
      && picked.single == 0)
    {
      // A miss counts as handled too.
      setcentre (point.x (), point.y ());
      return true;
    }
  return AIS_ViewController::UpdateMouseClick (point, button, modifiers, doubleclick);
}

// Window clicks go to a single pick, or add points in a mesh session;
// otherwise the controller toggles the selection.
void viewer::handleSelectionPick (const Handle (AIS_InteractiveContext) &ctx,
                                  const Handle (V3d_View) &v)
{
  // Remembered before the loop, because onepick resets picked.single when it succeeds.
  const bool one = picked.single != 0;
  if (myGL.Selection.Tool != AIS_ViewSelectionTool_Picking || myGL.Selection.Points.IsEmpty ()
      || (! one && ! (picked.session != 0 && meshshown)))
    {
      AIS_ViewController::handleSelectionPick (ctx, v);
      return;
    }
  // Copied and cleared first, so that each click is handled once and the controller does not use
  // it for selecting as well.
  const NCollection_Sequence<Graphic3d_Vec2i> points = myGL.Selection.Points;
  myGL.Selection.Points.Clear ();
  for (const Graphic3d_Vec2i &p : points)
    {
      // Clicks after the one that ended a single pick are dropped.
      if (one && picked.single == 0)
        break;
      if (one)
        onepick (p.x (), p.y ());
      else
        meshadd (p.x (), p.y ());
    }
  // The marks were displayed without an update, so the view has to be told to redraw.
  v->Invalidate ();
}

gp_Pnt viewer::GravityPoint (const Handle (AIS_InteractiveContext) &ctx, const Handle (V3d_View) &v)
{
  return picked.centreset ? picked.centre : AIS_ViewController::GravityPoint (ctx, v);
}

// Replaces the prompt. The old one is removed first, so at most one is on display, and empty text
// just removes it. prompt is a reference, so these changes reach picked.prompt.
void viewer::label (const std::string &text)
{
  Handle (AIS_TextLabel) &prompt = picked.prompt;
  if (! prompt.IsNull ())
    {
      context->Remove (prompt, false);
      prompt.Nullify ();
    }
  if (text.empty ())
    return;
  prompt = new AIS_TextLabel ();
  // The flag true has the bytes read as UTF-8.
  prompt->SetText (TCollection_ExtendedString (text.c_str (), true));
  prompt->SetColor (Quantity_NOC_BLACK);
  prompt->SetHeight (16);
  // Pins the text to the lower left corner of the window, whatever the camera does.
  prompt->SetTransformPersistence (new Graphic3d_TransformPers (
    Graphic3d_TMF_2d, Aspect_TOTP_LEFT_LOWER, Graphic3d_Vec2i (20, 20)));
  prompt->SetZLayer (Graphic3d_ZLayerId_TopOSD);
  context->Display (prompt, 0, -1, false);
}

// A session still running is cancelled, with its reply, before the new one begins. A pending
// single pick stays and keeps the next click.
void viewer::startpick (int bits)
{
  if (picked.session != 0)
    finish (false);
  picked.session = bits;
  restore ();
  label ("Click to select, Enter to finish, Escape to cancel");
}

void viewer::startpickone (int bits)
{
  if (picked.session != 0)
    finish (false);
  // Set before restore, which then activates these bits rather than the session's.
  picked.single = bits;
  restore ();
}

// Ends both kinds of pick. The session goes first, so that the restore in endone finds neither and
// leaves all modes off.
void viewer::cancel ()
{
  if (picked.session != 0)
    finish (false);
  if (picked.single != 0)
    endone ("cancel");
}

// Skips a pending single pick and keeps the session behind it; only without one does it finish the
// session.
void viewer::enter ()
{
  if (picked.single != 0)
    endone ("skip");
  else if (picked.session != 0)
    finish (true);
}

// Does for a command what handleSelectionPick does for the window, but replies with the selection
// count in a session.
void viewer::click (int x, int y)
{
  if (picked.single != 0)
    onepick (x, y);
  else if (picked.session != 0 && meshshown)
    {
      meshadd (x, y);
      reply ("selected " + std::to_string (picked.meshpoints.size ()));
    }
  else
    {
      context->MoveTo (x, y, view, false);
      // XOR toggles: clicking the same edge twice brings the count from 1 back to 0.
      context->SelectDetected (AIS_SelectionScheme_XOR);
      reply ("selected " + std::to_string (context->NbSelected ()));
    }
}

void viewer::dblclick (int x, int y)
{
  if (setcentre (x, y))
    reply ("centre" + num (picked.centre.X (), picked.centre.Y (), picked.centre.Z ()));
  else
    reply ("centre none");
}

// The description of what lies under the point, picked with the given
// kind's modes; the modes of the running pick come back after.
std::string viewer::pickat (int bits, int x, int y)
{
  // Only the active modes and the detection change here; the selection of a running session stays.
  activate (bits);
  context->MoveTo (x, y, view, false);
  std::string text;
  if (context->HasDetected ())
    text = describe (context->DetectedOwner (), bits == picksolids);
  context->ClearDetected (false);
  restore ();
  return text;
}

void viewer::clearmarks ()
{
  for (const Handle (AIS_Point) &m : picked.marks)
    context->Remove (m, false);
  picked.marks.clear ();
}

int viewer::selected () const
{
  // Points collected by meshadd are not in this number.
  return context->NbSelected ();
}

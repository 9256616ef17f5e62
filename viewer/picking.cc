// Pick sessions as far as the protocol's commands need them: selection
// modes, descriptions of picked sub-shapes, the session's end, the prompt
// label and the rotation centre.
#include "viewer.h"

#include <Graphic3d_TransformPers.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TCollection_ExtendedString.hxx>

int viewer::kindcode (std::string_view word)
{
  if (word == "edge")
    return 1;
  if (word == "face")
    return 2;
  if (word == "solid")
    return 8;
  return 3;
}

void viewer::activate (int bits)
{
  if (shown.IsNull ())
    return;
  if (meshshown && bits != 0)
    bits = 2;  // a mesh has faces only
  for (int mode : {2, 4, 1})
    context->SetSelectionModeActive (shown, mode, false, AIS_SelectionModesConcurrency_Multiple, false);
  if (bits & 1)
    context->SetSelectionModeActive (shown, 2, true, AIS_SelectionModesConcurrency_Multiple, false);
  if (bits & (2 | 8))
    context->SetSelectionModeActive (shown, 4, true, AIS_SelectionModesConcurrency_Multiple, false);
  if (bits & 4)
    context->SetSelectionModeActive (shown, 1, true, AIS_SelectionModesConcurrency_Multiple, false);
}

void viewer::finish (bool ok)
{
  if (!meshpoints.empty ())
    {
      if (ok)
        for (const meshpoint &m : meshpoints)
          reply ("point" + num (m.point.X (), m.point.Y (), m.point.Z ()) + " "
                 + std::to_string (m.triangle) + num (m.normal.X (), m.normal.Y (), m.normal.Z ()));
      meshpoints.clear ();
      for (const Handle (AIS_Point) &m : marks)
        context->Remove (m, false);
      marks.clear ();
    }
  if (ok)
    {
      for (context->InitSelected (); context->MoreSelected (); context->NextSelected ())
        {
          const std::string text = describe (context->SelectedOwner (), pickkind == 8);
          if (!text.empty ())
            reply (text);
        }
      reply ("done");
    }
  else
    reply ("cancel");
  context->ClearSelected (false);
  pickkind = 0;
  activate (0);
  label ("");
}

void viewer::endone (std::string_view word)
{
  if (!word.empty ())
    reply (word);
  single = 0;
  activate (pickkind);
}

std::string viewer::describe (const Handle (SelectMgr_EntityOwner) &owner, bool solids) const
{
  Handle (StdSelect_BRepOwner) o = Handle (StdSelect_BRepOwner)::DownCast (owner);
  if (o.IsNull () || !o->HasShape ())
    return "";
  const TopoDS_Shape &s = o->Shape ();
  if (s.ShapeType () == TopAbs_FACE)
    {
      const int f = faces.FindIndex (s);
      if (f == 0)
        return "";
      return solids ? "solid " + std::to_string (facesolid[f]) : "face " + std::to_string (f);
    }
  if (s.ShapeType () == TopAbs_EDGE)
    {
      const int e = edges.FindIndex (s);
      if (e == 0 || hiddenedges.count (e))
        return "";
      return "edge " + std::to_string (e);
    }
  return "";
}

bool viewer::setcentre (int x, int y)
{
  activate (2);
  gp_Pnt p;
  centreset = PickPoint (p, context, view, Graphic3d_Vec2i (x, y), false);
  activate (pickkind);
  if (centreset)
    centre = p;
  return centreset;
}

// Single picks and mesh points are answered once picking is complete; until
// then such a click finds nothing, which the protocol allows.
void viewer::onepick (int, int) {}
void viewer::meshadd (int, int) {}

gp_Pnt viewer::GravityPoint (const Handle (AIS_InteractiveContext) &ctx, const Handle (V3d_View) &v)
{
  return centreset ? centre : AIS_ViewController::GravityPoint (ctx, v);
}

void viewer::label (const std::string &text)
{
  if (!prompt.IsNull ())
    {
      context->Remove (prompt, false);
      prompt.Nullify ();
    }
  if (text.empty ())
    return;
  prompt = new AIS_TextLabel ();
  prompt->SetText (TCollection_ExtendedString (text.c_str (), true));
  prompt->SetColor (Quantity_NOC_BLACK);
  prompt->SetHeight (16);
  prompt->SetTransformPersistence (
    new Graphic3d_TransformPers (Graphic3d_TMF_2d, Aspect_TOTP_LEFT_LOWER, Graphic3d_Vec2i (20, 20)));
  prompt->SetZLayer (Graphic3d_ZLayerId_TopOSD);
  context->Display (prompt, 0, -1, false);
}

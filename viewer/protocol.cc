// The command protocol: one line and its payload per call, dispatched
// through a table of words and their handlers.
#include "viewer.h"

#include <Graphic3d_Camera.hxx>
#include <Standard_ProgramError.hxx>

#include "meshable.h"
#include "payloads.h"
#include "shapedata.h"

#include <cctype>
#include <cmath>

namespace {

using payloads::operands;

// A refusal of the payload checks ends the command with an "error" line.
void refuse (const char *why)
{
  if (why)
    throw Standard_ProgramError (why);
}

// Reads the payload in place. The whole row is checked before the reader
// starts rather than hashed beside it (load): a fault in the reader jumps
// straight to the command's handler, past any wait for a hashing thread.
TopoDS_Shape readshape (const char *p, std::size_t n)
{
  const auto *bytes = reinterpret_cast<const unsigned char *> (p);
  if (solid::shapedata::check (bytes, n) != solid::shapedata::verdict::ok)
    throw Standard_Failure ("the shape data is damaged");
  const TopoDS_Shape shape = solid::shapedata::decode (bytes, n);
  // Non-empty shape data always holds a shape; the reader may give up
  // quietly on bytes it does not know.
  if (shape.IsNull ())
    throw Standard_Failure ("the shape data is damaged");
  // Display meshing follows the shape's extent; one that is not finite
  // would make the mesher throw on its worker threads.
  if (! std::isfinite (solid::extent (shape)))
    throw Standard_Failure ("Open CASCADE could not triangulate the shape");
  return shape;
}

// Every handler: the viewer, the operands after the word, the payload.
using handler = void (*) (viewer &, operands &, std::string_view);

void onshape (viewer &v, operands &in, std::string_view payload)
{
  std::string_view data;
  std::vector<payloads::colourrow> rows;
  refuse (payloads::shapeparts (in, payload, data, rows));
  TopoDS_Shape shape;
  if (! data.empty ())
    shape = readshape (data.data (), data.size ());
  v.solidcolours.clear ();
  for (const payloads::colourrow &r : rows)
    v.solidcolours.emplace_back (r.solid, Quantity_Color (r.rgb[0] / 255.0, r.rgb[1] / 255.0,
                                                          r.rgb[2] / 255.0, Quantity_TOC_sRGB));
  v.setshape (shape, false);
}

void onmesh (viewer &v, operands &in, std::string_view payload)
{
  payloads::meshcounts m;
  refuse (payloads::meshparts (in, payload, m));
  v.meshlooks (payload, m.vertices, m.triangles, m.flags);
  v.setshape (v.meshface (payload, m.vertices, m.triangles), true);
}

void onopacity (viewer &v, operands &in, std::string_view payload)
{
  std::vector<payloads::opacityrow> rows;
  refuse (payloads::opacityparts (in, payload, rows));
  for (const payloads::opacityrow &r : rows)
    v.opacity (r.solid, r.value);
  // Redisplaying recomputes the selection too, so hidden solids leave it.
  if (! v.shown.IsNull ())
    v.context->Redisplay (v.shown, false, false);
}

void oncolours (viewer &v, operands &in, std::string_view)
{
  const std::string_view w = in.word ();
  v.colourlook = w == "vertex" ? 1 : w == "face" ? 0 : 2;
  v.restyle ();
}

void onedges (viewer &v, operands &in, std::string_view)
{
  v.edgeoverlay = in.word () == "on";
  v.restyle ();
}

void ongetlook (viewer &v, operands &, std::string_view)
{
  static const char *const looks[] = {"face", "vertex", "grey"};
  reply (std::string ("look ") + looks[v.look ()] + (v.edgeoverlay ? " on" : " off"));
}

void onpick (viewer &v, operands &in, std::string_view)
{
  const std::string_view kind = in.word ();
  if (v.pickkind != 0)
    v.finish (false);
  v.pickkind = viewer::kindcode (kind);
  v.restore ();
  v.label ("Click to select, Enter to finish, Escape to cancel");
}

void oncancel (viewer &v, operands &, std::string_view)
{
  if (v.pickkind != 0)
    v.finish (false);
  if (v.single != 0)
    v.endone ("cancel");
}

void onpickone (viewer &v, operands &in, std::string_view)
{
  const std::string_view kind = in.word ();
  if (v.pickkind != 0)
    v.finish (false);
  v.single = kind == "face" ? 2 : 7;
  v.restore ();
}

void onenter (viewer &v, operands &, std::string_view)
{
  if (v.single != 0)
    v.endone ("skip");
  else if (v.pickkind != 0)
    v.finish (true);
}

void onprompt (viewer &v, operands &in, std::string_view)
{
  std::string text = in.text ();
  for (std::size_t i = 0; (i = text.find ("\\n", i)) != std::string::npos; i++)
    text.replace (i, 2, "\n");
  v.label (text);
}

void ontitle (viewer &v, operands &in, std::string_view)
{
  v.window->SetTitle (TCollection_AsciiString (in.text ().c_str ()));
}

void onclearmarks (viewer &v, operands &, std::string_view)
{
  for (const Handle (AIS_Point) &m : v.marks)
    v.context->Remove (m, false);
  v.marks.clear ();
}

void onproject (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<double> (), y = in.number<double> (), z = in.number<double> ();
  Standard_Integer px, py;
  v.view->Convert (x, y, z, px, py);
  reply ("point " + std::to_string (px) + " " + std::to_string (py));
}

void onpickat (viewer &v, operands &in, std::string_view)
{
  const std::string_view kind = in.word ();
  const auto x = in.number<int> (), y = in.number<int> ();
  const int bits = viewer::kindcode (kind);
  v.activate (bits);
  v.context->MoveTo (x, y, v.view, false);
  std::string text;
  if (v.context->HasDetected ())
    text = v.describe (v.context->DetectedOwner (), bits == 8);
  v.context->ClearDetected (false);
  v.restore ();
  reply (text.empty () ? "none" : text);
}

void onclick (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<int> (), y = in.number<int> ();
  if (v.single != 0)
    v.onepick (x, y);
  else if (v.pickkind != 0 && v.meshshown)
    {
      v.meshadd (x, y);
      reply ("selected " + std::to_string (v.meshpoints.size ()));
    }
  else
    {
      v.context->MoveTo (x, y, v.view, false);
      v.context->SelectDetected (AIS_SelectionScheme_XOR);
      reply ("selected " + std::to_string (v.context->NbSelected ()));
    }
}

void ondblclick (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<int> (), y = in.number<int> ();
  if (v.setcentre (x, y))
    reply ("centre" + num (v.centre.X (), v.centre.Y (), v.centre.Z ()));
  else
    reply ("centre none");
}

void ondrag (viewer &v, operands &in, std::string_view)
{
  const auto x1 = in.number<int> (), y1 = in.number<int> (), x2 = in.number<int> (),
             y2 = in.number<int> ();
  v.UpdateMouseButtons (Graphic3d_Vec2i (x1, y1),
                        v.PressedMouseButtons () | Aspect_VKeyMouse_LeftButton,
                        Aspect_VKeyFlags_NONE, false);
  v.FlushViewEvents (v.context, v.view, true);
  v.UpdateMousePosition (Graphic3d_Vec2i (x2, y2), Aspect_VKeyMouse_LeftButton,
                         Aspect_VKeyFlags_NONE, false);
  v.FlushViewEvents (v.context, v.view, true);
  v.UpdateMouseButtons (Graphic3d_Vec2i (x2, y2),
                        v.PressedMouseButtons () & ~Aspect_VKeyMouse_LeftButton,
                        Aspect_VKeyFlags_NONE, false);
  v.FlushViewEvents (v.context, v.view, true);
  reply ("dragged");
}

void onview (viewer &v, operands &in, std::string_view)
{
  const auto az = in.number<double> (), el = in.number<double> ();
  const auto zoom = in.number<double> (1.0);
  const bool zoomed = ! in.failed;
  const auto cx = in.number<double> (), cy = in.number<double> (), cz = in.number<double> ();
  const bool centred = ! in.failed;
  v.setview (az, el);
  const Handle (Graphic3d_Camera) &camera = v.view->Camera ();
  if (centred)
    {
      const gp_Pnt q (cx, cy, cz);
      const gp_Pnt eye = camera->Eye ();
      const gp_Pnt old = eye.Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
      camera->SetEyeAndCenter (eye.Translated (gp_Vec (old, q)), q);
      v.centre = q;
      v.centreset = true;
    }
  // A zoom that is not positive, or one that leaves no finite scale, is
  // ignored: the fitted scale stays.
  if (zoomed && zoom > 0)
    {
      const double scale = camera->Scale () / zoom;
      if (std::isfinite (scale) && scale > 0)
        camera->SetScale (scale);
    }
  reply ("viewed");
}

void ongetview (viewer &v, operands &, std::string_view)
{
  double az, el;
  v.getview (az, el);
  const Handle (Graphic3d_Camera) &camera = v.view->Camera ();
  const gp_Pnt c = camera->Eye ().Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
  reply ("view" + num (az, el, v.fitted () / camera->Scale ()) + num (c.X (), c.Y (), c.Z ()));
}

void onkey (viewer &v, operands &in, std::string_view)
{
  const std::string_view w = in.word ();
  if (w.size () == 1 && std::isalnum (static_cast<unsigned char> (w[0])))
    {
      const char c = char (std::toupper (static_cast<unsigned char> (w[0])));
      const auto key =
        Aspect_VKey (c >= 'A' && c <= 'Z' ? Aspect_VKey_A + (c - 'A') : Aspect_VKey_0 + (c - '0'));
      v.KeyDown (key, 0, 1);
      v.KeyUp (key, 0);
    }
  reply ("keyed");
}

void ongetturn (viewer &v, operands &, std::string_view)
{
  reply (v.ToLockOrbitZUp () ? "turn upright" : "turn free");
}

void oncapture (viewer &v, operands &in, std::string_view)
{
  const auto w = in.number<int> (), h = in.number<int> ();
  v.capture (w, h);
}

void ongettitle (viewer &v, operands &, std::string_view)
{
  char *name = nullptr;
  std::string text = "title ";
  if (XFetchName (v.display->GetDisplay (), (Window)v.window->XWindow (), &name) && name)
    text += name;
  if (name)
    XFree (name);
  reply (text);
}

void onclose (viewer &v, operands &, std::string_view)
{
  v.closed = true;
}

const struct
{
  std::string_view word;
  handler run;
} commands[] = {
  {"shape", onshape},
  {"mesh", onmesh},
  {"opacity", onopacity},
  {"colours", oncolours},
  {"edges", onedges},
  {"getlook", ongetlook},
  {"pick", onpick},
  {"cancel", oncancel},
  {"pickone", onpickone},
  {"enter", onenter},
  {"prompt", onprompt},
  {"title", ontitle},
  {"clearmarks", onclearmarks},
  {"project", onproject},
  {"pickat", onpickat},
  {"click", onclick},
  {"dblclick", ondblclick},
  {"drag", ondrag},
  {"view", onview},
  {"getview", ongetview},
  {"key", onkey},
  {"getturn", ongetturn},
  {"capture", oncapture},
  {"gettitle", ongettitle},
  {"close", onclose},
};

}

void viewer::command (std::string_view line, std::string_view payload)
{
  operands in {line};
  const std::string_view word = in.word ();
  in.failed = false;
  // Any other word, an empty one included, changes nothing.
  for (const auto &c : commands)
    if (c.word == word)
      {
        c.run (*this, in, payload);
        break;
      }
  view->Invalidate ();
  FlushViewEvents (context, view, true);
}

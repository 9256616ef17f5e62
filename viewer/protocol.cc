// The command protocol: one line and its payload per call, dispatched
// through a table of words and their handlers.
#include "viewer.h"

#include <Standard_ProgramError.hxx>

#include "meshable.h"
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
  v.showshape (shape, rows);
}

void onmesh (viewer &v, operands &in, std::string_view payload)
{
  payloads::meshcounts m;
  refuse (payloads::meshparts (in, payload, m));
  v.showmesh (payload, m);
}

void onopacity (viewer &v, operands &in, std::string_view payload)
{
  std::vector<payloads::opacityrow> rows;
  refuse (payloads::opacityparts (in, payload, rows));
  v.setopacities (rows);
}

void oncolours (viewer &v, operands &in, std::string_view)
{
  const std::string_view w = in.word ();
  v.setcolouring (w == "vertex" ? colouring::vertex
                  : w == "face" ? colouring::face
                                : colouring::grey);
}

void onedges (viewer &v, operands &in, std::string_view)
{
  v.setedgeoverlay (in.word () == "on");
}

void ongetlook (viewer &v, operands &, std::string_view)
{
  static const char *const looks[] = {"face", "vertex", "grey"};
  reply (std::string ("look ") + looks[int (v.drawncolours ())]
         + (v.edgesdrawn () ? " on" : " off"));
}

void onpick (viewer &v, operands &in, std::string_view)
{
  v.startpick (viewer::kindcode (in.word ()));
}

void oncancel (viewer &v, operands &, std::string_view)
{
  v.cancel ();
}

void onpickone (viewer &v, operands &in, std::string_view)
{
  v.startpickone (in.word () == "face" ? pickfaces : pickedges | pickfaces | pickvertices);
}

void onenter (viewer &v, operands &, std::string_view)
{
  v.enter ();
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
  v.settitle (in.text ());
}

void onclearmarks (viewer &v, operands &, std::string_view)
{
  v.clearmarks ();
}

void onproject (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<double> (), y = in.number<double> (), z = in.number<double> ();
  int px, py;
  v.toscreen (x, y, z, px, py);
  reply ("point " + std::to_string (px) + " " + std::to_string (py));
}

void onpickat (viewer &v, operands &in, std::string_view)
{
  const std::string_view kind = in.word ();
  const auto x = in.number<int> (), y = in.number<int> ();
  const std::string text = v.pickat (viewer::kindcode (kind), x, y);
  reply (text.empty () ? "none" : text);
}

void onclick (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<int> (), y = in.number<int> ();
  v.click (x, y);
}

void ondblclick (viewer &v, operands &in, std::string_view)
{
  const auto x = in.number<int> (), y = in.number<int> ();
  v.dblclick (x, y);
}

void ondrag (viewer &v, operands &in, std::string_view)
{
  const auto x1 = in.number<int> (), y1 = in.number<int> (), x2 = in.number<int> (),
             y2 = in.number<int> ();
  v.drag (x1, y1, x2, y2);
  reply ("dragged");
}

void onview (viewer &v, operands &in, std::string_view)
{
  const auto az = in.number<double> (), el = in.number<double> ();
  const auto zoom = in.number<double> (1.0);
  const bool zoomed = ! in.failed;
  const auto cx = in.number<double> (), cy = in.number<double> (), cz = in.number<double> ();
  const bool centred = ! in.failed;
  v.look (az, el, zoomed ? std::optional<double> (zoom) : std::nullopt,
          centred ? std::optional<gp_Pnt> (gp_Pnt (cx, cy, cz)) : std::nullopt);
  reply ("viewed");
}

void ongetview (viewer &v, operands &, std::string_view)
{
  v.describeview ();
}

void onkey (viewer &v, operands &in, std::string_view)
{
  const std::string_view w = in.word ();
  if (w.size () == 1 && std::isalnum (static_cast<unsigned char> (w[0])))
    v.key (w[0]);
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
  reply ("title " + v.title ());
}

void onclose (viewer &v, operands &, std::string_view)
{
  v.close ();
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
  flush ();
}

#include "outline.h"

#include "filetexts.h"
#include "fontfile.h"
#include "validutf8.h"

#include <limits>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <Font_FontAspect.hxx>
#include <Font_StrictLevel.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <NCollection_String.hxx>
#include <StdPrs_BRepFont.hxx>
#include <StdPrs_BRepTextBuilder.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

namespace glyph {

namespace {

const Font_FontAspect aspects[4] = {
  Font_FontAspect_Regular,
  Font_FontAspect_Bold,
  Font_FontAspect_Italic,
  Font_FontAspect_BoldItalic,
};

// Outlines are built at this size and scaled afterwards.
constexpr double buildsize = 100.0;

TopoDS_Shape render (StdPrs_BRepFont &font, const NCollection_String &text)
{
  StdPrs_BRepTextBuilder builder;
  return builder.Perform (font, text, gp_Ax3 (), Graphic3d_HTA_LEFT, Graphic3d_VTA_BOTTOM);
}

Bnd_Box bounds (const TopoDS_Shape &shape)
{
  Bnd_Box b;
  BRepBndLib::Add (shape, b, true);
  return b;
}

}

void checkstyle (const std::string &caller, int style)
{
  if (style < 0 || style > 3)
    callerfails (caller, "STYLE must be 0, 1, 2 or 3.");
}

void checktext (const std::string &caller, const std::string &text)
{
  // The text ends at its first NUL, as the font code reads it.
  const std::string_view t (text.c_str ());
  if (! validutf8 (t))
    callerfails (caller, "TEXT is not valid UTF-8.");
  if (t.size () > static_cast<std::size_t> (std::numeric_limits<int>::max () / 4))
    callerfails (caller, "TEXT is too long.");
}

TopoDS_Shape build (const request &r)
{
  checkstyle (r.caller, r.style);
  checktext (r.caller, r.text);

  // Font lookups report through the messenger; they must not reach the console.
  Message::DefaultMessenger ()->ChangePrinters ().Clear ();

  // Open CASCADE would look up the name only up to a NUL: no font has one.
  Handle (StdPrs_BRepFont) font;
  if (r.font.find ('\0') == std::string::npos)
    {
      // The family's own file when it is plain which one; the font manager,
      // which reads every installed font first, for the rest.
      if (const auto file = fontfile (r.font, aspects[r.style]))
        {
          font = new StdPrs_BRepFont ();
          if (! font->Init (NCollection_String (file->path.c_str ()), buildsize, file->index))
            font.Nullify ();
        }
      if (font.IsNull ())
        font = StdPrs_BRepFont::FindAndCreate (
          TCollection_AsciiString (r.font.c_str ()), aspects[r.style], buildsize,
          r.strict ? Font_StrictLevel_Strict : Font_StrictLevel_Aliases);
    }
  if (font.IsNull ())
    callerfails (r.caller, "the font '%s' is not installed.", shownpath (r.font).c_str ());
  font->SetCompositeCurveMode (true);

  // An H that renders nothing has a void box, which cannot be read.
  const Bnd_Box h = bounds (render (*font, NCollection_String ("H")));
  double x0, y0, z0, x1, y1, z1;
  if (! h.IsVoid ())
    h.Get (x0, y0, z0, x1, y1, z1);
  if (h.IsVoid () || ! (y0 < y1))
    callerfails (r.caller, "the font '%s' has no capital H to size the text by.", r.font.c_str ());

  const TopoDS_Shape text = render (*font, NCollection_String (r.text.c_str ()));

  gp_Trsf lift, grow;
  lift.SetTranslation (gp_Vec (0, -y0, 0));
  grow.SetScale (gp_Pnt (0, 0, 0), r.height / (y1 - y0));
  if (text.IsNull ())
    return text;
  return BRepBuilderAPI_Transform (text, grow * lift, true).Shape ();
}

outline finish (const TopoDS_Shape &shape)
{
  outline out;
  if (shape.IsNull ())
    return out;
  const Bnd_Box b = bounds (shape);
  if (b.IsVoid ())
    return out;
  double x0, y0, z0, x1, y1, z1;
  b.Get (x0, y0, z0, x1, y1, z1);
  out.shape = shape;
  out.box = {x0, y0, x1, y1};
  return out;
}

std::string couldnot (const std::string &caller, const Standard_Failure &e)
{
  const char *text = e.GetMessageString ();
  return callersays (caller, "Open CASCADE could not build the text: %s", text ? text : "");
}

}

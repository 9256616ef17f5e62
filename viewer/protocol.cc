// The command protocol: one line and its payload per call.
#include "viewer.h"

#include <BinTools.hxx>
#include <Graphic3d_Camera.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_ProgramError.hxx>

#include "shapedata.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <istream>
#include <streambuf>

namespace {

bool blank (char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Operands read one after another; once one cannot be read, it and every
// later one of the line read as the default.
struct operands
{
  std::string_view rest;
  bool failed = false;

  void skip ()
  {
    std::size_t i = 0;
    while (i < rest.size () && blank (rest[i]))
      i++;
    rest.remove_prefix (i);
  }

  std::string_view word ()
  {
    skip ();
    std::size_t i = 0;
    while (i < rest.size () && !blank (rest[i]))
      i++;
    std::string_view w = rest.substr (0, i);
    rest.remove_prefix (i);
    if (w.empty ())
      failed = true;
    return failed ? std::string_view () : w;
  }

  template <typename T> T number (T fallback = T ())
  {
    if (failed)
      return fallback;
    skip ();
    const char *b = rest.data (), *e = b + rest.size ();
    if (b != e && *b == '+' && e - b > 1 && *(b + 1) != '-')
      b++;
    T v{};
    auto [p, ec] = std::from_chars (b, e, v);
    if constexpr (std::is_floating_point_v<T>)
      if (ec == std::errc () && !std::isfinite (v))
        ec = std::errc::invalid_argument;  // "nan" and "inf" are no numbers here
    if (ec != std::errc ())
      {
        failed = true;
        return fallback;
      }
    rest.remove_prefix (std::size_t (p - rest.data ()));
    return v;
  }
};

std::string g17 (double x)
{
  char buf[40];
  std::snprintf (buf, sizeof buf, " %.17g", x);
  return buf;
}

// Total of a*size terms, or false when it wraps.
bool total (std::initializer_list<std::pair<std::uint64_t, std::uint64_t>> terms, std::uint64_t &sum)
{
  sum = 0;
  for (auto [n, size] : terms)
    {
      std::uint64_t p;
      if (__builtin_mul_overflow (n, size, &p) || __builtin_add_overflow (sum, p, &sum))
        return false;
    }
  return true;
}

// The payload that the counts on a line call for must be exactly what was
// framed; lines whose word does not start them (a leading blank) get none.
void expect (std::uint64_t need, bool ok, std::string_view payload)
{
  if (!ok || need != payload.size ())
    throw Standard_ProgramError ("the payload does not match the counts on its line");
}

// Reads the payload in place; the shape reader seeks, so seeking works.
struct bytesource : std::streambuf
{
  bytesource (const char *p, std::size_t n)
  {
    char *b = const_cast<char *> (p);
    setg (b, b, b + n);
  }

  pos_type seekoff (off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
  {
    char *base = dir == std::ios_base::beg ? eback () : dir == std::ios_base::cur ? gptr () : egptr ();
    if (off < eback () - base || off > egptr () - base)
      return pos_type (off_type (-1));
    setg (eback (), base + off, egptr ());
    return pos_type (gptr () - eback ());
  }

  pos_type seekpos (pos_type pos, std::ios_base::openmode mode) override
  {
    return seekoff (off_type (pos), std::ios_base::beg, mode);
  }
};

TopoDS_Shape readshape (const char *p, std::size_t n)
{
  const auto *u = reinterpret_cast<const unsigned char *> (p);
  std::uint64_t stored = 0;
  if (n >= shapedata::trailer)
    for (int i = 7; i >= 0; i--)
      stored = (stored << 8) | u[n - 16 + i];
  if (n < shapedata::trailer || std::string_view (p + n - 8, 8) != shapedata::tag
      || stored != shapedata::fnv1a (u, n - shapedata::trailer))
    throw Standard_Failure ("the shape data is damaged");
  bytesource source (p, n - shapedata::trailer);
  std::istream in (&source);
  TopoDS_Shape shape;
  BinTools::Read (shape, in, Message_ProgressRange ());
  // Non-empty shape data always holds a shape; the reader may give up
  // quietly on bytes it does not know.
  if (shape.IsNull ())
    throw Standard_Failure ("the shape data is damaged");
  return shape;
}

}

void viewer::command (std::string_view line, std::string_view payload)
{
  operands in{line};
  const std::string_view word = in.word ();
  in.failed = false;

  if (word == "shape")
    {
      const auto a = in.number<std::uint64_t> (), b = in.number<std::uint64_t> ();
      std::uint64_t need;
      expect (need, total ({{a, 1}, {b, 7}}, need), payload);
      TopoDS_Shape shape;
      if (a != 0)
        shape = readshape (payload.data (), a);
      solidcolours.clear ();
      for (std::uint64_t i = 0; i < b; i++)
        {
          const char *r = payload.data () + a + 7 * i;
          std::int32_t n;
          std::memcpy (&n, r, 4);
          const auto *c = reinterpret_cast<const unsigned char *> (r + 4);
          solidcolours.emplace_back (
            n, Quantity_Color (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, Quantity_TOC_sRGB));
        }
      setshape (shape, false);
    }
  else if (word == "mesh")
    {
      const auto nv = in.number<std::uint64_t> (), nt = in.number<std::uint64_t> (),
                 flags = in.number<std::uint64_t> ();
      std::uint64_t need;
      expect (need,
              total ({{nv, 24}, {nt, 12}, {nv, flags & 1 ? 3 : 0}, {nt, flags & 2 ? 3 : 0}}, need),
              payload);
      if (nt > INT_MAX / 3)
        throw Standard_ProgramError ("the mesh has too many triangles");
      const char *tris = payload.data () + 24 * nv;
      for (std::uint64_t i = 0; i < 3 * nt; i++)
        {
          std::uint32_t v;
          std::memcpy (&v, tris + 4 * i, 4);
          if (v >= nv)
            throw Standard_ProgramError ("a triangle of the mesh names a vertex that does not exist");
        }
      meshlooks (payload, nv, nt, flags);
      setshape (meshface (payload, nv, nt), true);
    }
  else if (word == "opacity")
    {
      const auto n = in.number<std::uint64_t> ();
      std::uint64_t need;
      expect (need, total ({{n, 12}}, need), payload);
      for (std::uint64_t i = 0; i < n; i++)
        {
          std::int32_t solid;
          double value;
          std::memcpy (&solid, payload.data () + 12 * i, 4);
          std::memcpy (&value, payload.data () + 12 * i + 4, 8);
          opacity (solid, value);
        }
      if (!shown.IsNull ())
        context->Redisplay (shown, false, false);
    }
  else if (word == "colours")
    {
      const std::string_view w = in.word ();
      colourlook = w == "vertex" ? 1 : w == "face" ? 0 : 2;
      restyle ();
    }
  else if (word == "edges")
    {
      edgeoverlay = in.word () == "on";
      restyle ();
    }
  else if (word == "getlook")
    {
      static const char *const looks[] = {"face", "vertex", "grey"};
      reply (std::string ("look ") + looks[look ()] + (edgeoverlay ? " on" : " off"));
    }
  else if (word == "pick")
    {
      const std::string_view kind = in.word ();
      if (pickkind != 0)
        finish (false);
      pickkind = kindcode (kind);
      activate (pickkind);
      label ("Click to select, Enter to finish, Escape to cancel");
    }
  else if (word == "cancel")
    {
      if (pickkind != 0)
        finish (false);
      if (single != 0)
        endone ("cancel");
    }
  else if (word == "pickone")
    {
      const std::string_view kind = in.word ();
      if (pickkind != 0)
        finish (false);
      single = kind == "face" ? 2 : 7;
      activate (single);
    }
  else if (word == "enter")
    {
      if (single != 0)
        endone ("skip");
      else if (pickkind != 0)
        finish (true);
    }
  else if (word == "prompt" || word == "title")
    {
      std::string text (in.rest);
      if (!text.empty ())
        text.erase (0, 1);
      if (word == "title")
        window->SetTitle (TCollection_AsciiString (text.c_str ()));
      else
        {
          for (std::size_t i = 0; (i = text.find ("\\n", i)) != std::string::npos; i++)
            text.replace (i, 2, "\n");
          label (text);
        }
    }
  else if (word == "clearmarks")
    {
      for (const Handle (AIS_Point) &m : marks)
        context->Remove (m, false);
      marks.clear ();
    }
  else if (word == "project")
    {
      const auto x = in.number<double> (), y = in.number<double> (), z = in.number<double> ();
      Standard_Integer px, py;
      view->Convert (x, y, z, px, py);
      reply ("point " + std::to_string (px) + " " + std::to_string (py));
    }
  else if (word == "pickat")
    {
      const std::string_view kind = in.word ();
      const auto x = in.number<int> (), y = in.number<int> ();
      const int bits = kindcode (kind);
      activate (bits);
      context->MoveTo (x, y, view, false);
      std::string text;
      if (context->HasDetected ())
        text = describe (context->DetectedOwner (), bits == 8);
      context->ClearDetected (false);
      activate (pickkind);
      reply (text.empty () ? "none" : text);
    }
  else if (word == "click")
    {
      const auto x = in.number<int> (), y = in.number<int> ();
      if (single != 0)
        onepick (x, y);
      else if (pickkind != 0 && meshshown)
        {
          meshadd (x, y);
          reply ("selected " + std::to_string (meshpoints.size ()));
        }
      else
        {
          context->MoveTo (x, y, view, false);
          context->SelectDetected (AIS_SelectionScheme_XOR);
          reply ("selected " + std::to_string (context->NbSelected ()));
        }
    }
  else if (word == "dblclick")
    {
      const auto x = in.number<int> (), y = in.number<int> ();
      if (setcentre (x, y))
        reply ("centre" + num (centre.X (), centre.Y (), centre.Z ()));
      else
        reply ("centre none");
    }
  else if (word == "drag")
    {
      const auto x1 = in.number<int> (), y1 = in.number<int> (), x2 = in.number<int> (),
                 y2 = in.number<int> ();
      UpdateMouseButtons (Graphic3d_Vec2i (x1, y1), PressedMouseButtons () | Aspect_VKeyMouse_LeftButton,
                          Aspect_VKeyFlags_NONE, false);
      FlushViewEvents (context, view, true);
      UpdateMousePosition (Graphic3d_Vec2i (x2, y2), Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE,
                           false);
      FlushViewEvents (context, view, true);
      UpdateMouseButtons (Graphic3d_Vec2i (x2, y2), PressedMouseButtons () & ~Aspect_VKeyMouse_LeftButton,
                          Aspect_VKeyFlags_NONE, false);
      FlushViewEvents (context, view, true);
      reply ("dragged");
    }
  else if (word == "view")
    {
      const auto az = in.number<double> (), el = in.number<double> ();
      const auto zoom = in.number<double> (1.0);
      const bool zoomed = !in.failed;
      const auto cx = in.number<double> (), cy = in.number<double> (), cz = in.number<double> ();
      const bool centred = !in.failed;
      setview (az, el);
      const Handle (Graphic3d_Camera) &camera = view->Camera ();
      if (centred)
        {
          const gp_Pnt q (cx, cy, cz);
          const gp_Pnt eye = camera->Eye ();
          const gp_Pnt old = eye.Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
          camera->SetEyeAndCenter (eye.Translated (gp_Vec (old, q)), q);
          centre = q;
          centreset = true;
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
  else if (word == "getview")
    {
      double az, el;
      getview (az, el);
      const Handle (Graphic3d_Camera) &camera = view->Camera ();
      const gp_Pnt c = camera->Eye ().Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
      reply ("view" + g17 (az) + g17 (el) + g17 (fitted () / camera->Scale ()) + g17 (c.X ()) + g17 (c.Y ())
             + g17 (c.Z ()));
    }
  else if (word == "key")
    {
      const std::string_view w = in.word ();
      if (w.size () == 1 && std::isalnum (static_cast<unsigned char> (w[0])))
        {
          const char c = char (std::toupper (static_cast<unsigned char> (w[0])));
          const auto key = Aspect_VKey (c >= 'A' && c <= 'Z' ? Aspect_VKey_A + (c - 'A')
                                                             : Aspect_VKey_0 + (c - '0'));
          KeyDown (key, 0, 1);
          KeyUp (key, 0);
        }
      reply ("keyed");
    }
  else if (word == "getturn")
    reply (ToLockOrbitZUp () ? "turn upright" : "turn free");
  else if (word == "capture")
    {
      const auto w = in.number<int> (), h = in.number<int> ();
      capture (w, h);
    }
  else if (word == "gettitle")
    {
      char *name = nullptr;
      std::string text = "title ";
      if (XFetchName (display->GetDisplay (), (Window) window->XWindow (), &name) && name)
        text += name;
      if (name)
        XFree (name);
      reply (text);
    }
  else if (word == "close")
    closed = true;

  view->Invalidate ();
  FlushViewEvents (context, view, true);
}

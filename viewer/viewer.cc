// Window, view, keys, camera and capture.
#include "viewer.h"

#include <Graphic3d_Camera.hxx>
#include <Image_PixMap.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Prs3d_LineAspect.hxx>
#include <V3d_AmbientLight.hxx>
#include <V3d_DirectionalLight.hxx>
#include <V3d_ImageDumpOptions.hxx>

#include <cctype>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// Larger captures are refused: 3·W·H bytes must stay allocatable and a
// wrapped size must never reach the renderer.
constexpr int maxside = 16384;

// Quantity_Color holds linear RGB, so the sRGB tag makes it convert these components; passed as
// plain RGB they would come out lighter.
Quantity_Color srgb (double r, double g, double b)
{
  return Quantity_Color (r, g, b, Quantity_TOC_sRGB);
}

}

// Sets up the chain connection, driver, viewer, context, window and view, each needing the ones
// before it. A hidden viewer keeps its window virtual: it is never mapped and selects no X input,
// so it is driven through calls such as drag and key.
viewer::viewer (bool hidden)
{
  display = new Aspect_DisplayConnection ();
  Handle (OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver (display, true);
  v3d = new V3d_Viewer (driver);
  Handle (V3d_DirectionalLight) sun = new V3d_DirectionalLight (
    gp_Dir (0.25916052767440806, -0.4319342127906801, -0.8638684255813602), Quantity_NOC_WHITE,
    true);
  Handle (V3d_AmbientLight) ambient = new V3d_AmbientLight (Quantity_NOC_WHITE);
  v3d->AddLight (sun);
  v3d->AddLight (ambient);
  // AddLight only defines a light; this call switches on the defined ones, so it has to follow
  // both additions.
  v3d->SetLightOn ();
  context = new AIS_InteractiveContext (v3d);

  window = new Xw_Window (display, "tavorine", 0, 0, 900, 700);
  view = v3d->CreateView ();
  view->SetWindow (window);
  view->SetBgGradientColors (srgb (0.85, 0.87, 0.90), srgb (0.55, 0.60, 0.66),
                             Aspect_GradientFillMethod_Vertical, false);
  view->SetProj (V3d_XposYnegZpos);

  SetRotationMode (AIS_RotationMode_CameraAt);
  SetShowRotateCenter (true);
  SetLockOrbitZUp (true);

  view->ChangeRenderingParams ().Resolution = 72;
  view->TriedronDisplay (Aspect_TOTP_RIGHT_LOWER, Quantity_NOC_BLACK, 0.12, V3d_ZBUFFER);
  view->ChangeRenderingParams ().TransparencyMethod = Graphic3d_RTM_BLEND_OIT;
  view->ChangeRenderingParams ().OitDepthFactor = 1.0f;

  if (hidden)
    window->SetVirtual (true);
  else
    {
      Display *dpy = display->GetDisplay ();
      Window w = (Window)window->XWindow ();
      // XSelectInput replaces this client's whole event mask, so one call must name every kind
      // wanted. It precedes Map so that the first expose event is not missed.
      XSelectInput (dpy, w,
                    KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask
                      | PointerMotionMask | ExposureMask | StructureNotifyMask | FocusChangeMask);
      // With this protocol registered, closing the window arrives as a message that ends in
      // ProcessClose, rather than the window manager cutting the X connection.
      Atom close = XInternAtom (dpy, "WM_DELETE_WINDOW", False);
      XSetWMProtocols (dpy, w, &close, 1);
      window->Map ();
    }

  context->DefaultDrawer ()->SetFaceBoundaryDraw (true);
  // G1 is the smoothest class still drawn: creases and tangent edges show, while C1 and smoother
  // joins are left out.
  context->DefaultDrawer ()->SetFaceBoundaryUpperContinuity (GeomAbs_G1);

  const Quantity_Color orange = srgb (1.0, 0.35, 0.0);
  for (Prs3d_TypeOfHighlight kind :
       {Prs3d_TypeOfHighlight_Selected, Prs3d_TypeOfHighlight_LocalSelected})
    {
      // The handle is const but the drawer behind it is not, so these setters change the context's
      // own style in place.
      const Handle (Prs3d_Drawer) &style = context->HighlightStyle (kind);
      style->SetColor (orange);
      style->SetDisplayMode (1);
      style->SetZLayer (Graphic3d_ZLayerId_Top);
      style->SetWireAspect (new Prs3d_LineAspect (orange, Aspect_TOL_SOLID, 4.0));
      style->SetFreeBoundaryAspect (new Prs3d_LineAspect (orange, Aspect_TOL_SOLID, 4.0));
      style->SetUnFreeBoundaryAspect (new Prs3d_LineAspect (orange, Aspect_TOL_SOLID, 4.0));
    }

  context->AddFilter (new seamfilter (numbered));
  // With XOR a plain click toggles what it hits: a first click adds it to the selection, a second
  // removes it, and the rest stays selected.
  ChangeMouseSelectionSchemes ().Bind (Aspect_VKeyMouse_LeftButton | Aspect_VKeyFlags_NONE,
                                       AIS_SelectionScheme_XOR);
}

// Nothing in the scene has changed, so without Invalidate the flush would find no reason to redraw
// the lost pixels.
void viewer::ProcessExpose ()
{
  view->Invalidate ();
  FlushViewEvents (context, view, true);
}

void viewer::ProcessConfigure (bool resized)
{
  if (resized)
    view->MustBeResized ();
  view->Invalidate ();
  FlushViewEvents (context, view, true);
}

void viewer::ProcessClose ()
{
  isclosed = true;
}

Display *viewer::xdisplay () const
{
  return display->GetDisplay ();
}

// ProcessMessage translates the X event and calls back into this object, for example KeyDown or
// ProcessExpose. Mouse input is only queued there and takes effect at the next flush.
void viewer::handle (XEvent &event)
{
  window->ProcessMessage (*this, event);
}

void viewer::flush ()
{
  FlushViewEvents (context, view, true);
}

// Fits with a 5% margin and leaves drawing to a later flush. Fitting moves the camera centre, so a
// centre set earlier through look no longer holds and its mark is cleared.
void viewer::fit ()
{
  view->FitAll (0.05, false);
  picked.centreset = false;
}

void viewer::KeyDown (Aspect_VKey key, double time, double pressure)
{
  AIS_ViewController::KeyDown (key, time, pressure);
  switch (key)
    {
    case Aspect_VKey_C:
      if (meshshown)
        {
          // Next look in the cycle face, vertex, grey, skipping looks
          // whose colours the mesh lacks.
          int l = int (drawncolours ());
          // Ends because grey has no condition. With vertex colours only, grey (2) steps to 0, is
          // refused, and stops at 1; with neither kind it always returns to grey.
          do
            l = (l + 1) % 3;
          while ((colouring (l) == colouring::face && trianglecolours.empty ())
                 || (colouring (l) == colouring::vertex && vertexcolours.empty ()));
          setcolouring (colouring (l));
        }
      break;
    case Aspect_VKey_E:
      if (meshshown)
        {
          setedgeoverlay (! edgeoverlay);
        }
      break;
    case Aspect_VKey_F:
      fit ();
      break;
    case Aspect_VKey_T:
      SetLockOrbitZUp (! ToLockOrbitZUp ());
      // Turning the lock on does not undo a roll made while it was off, so the camera is
      // straightened here.
      if (ToLockOrbitZUp ())
        upright ();
      break;
    case Aspect_VKey_0:
    case Aspect_VKey_1:
    case Aspect_VKey_2:
    case Aspect_VKey_3:
      {
        // Indexed by the distance from key 0, so the order must match the case labels: key 2 gives
        // V3d_Zpos, the view from above.
        static const V3d_TypeOfOrientation sides[] = {V3d_XposYnegZpos, V3d_Yneg, V3d_Zpos,
                                                      V3d_Xpos};
        view->SetProj (sides[key - Aspect_VKey_0]);
        fit ();
      }
      break;
    case Aspect_VKey_Escape:
      // A running session takes precedence over a single pick; with neither, the key does nothing
      // here.
      if (picked.session != 0)
        finish (false);
      else if (picked.single != 0)
        endone ("cancel");
      break;
    case Aspect_VKey_Enter:
      if (picked.session != 0)
        finish (true);
      else if (picked.single != 0)
        endone ("skip");
      break;
    default:
      break;
    }
  view->Invalidate ();
}

// Angles are in degrees and d points from the centre to the eye: 0, 0 puts the eye on the -Y side,
// azimuth 90 on +X. The closing fit replaces centre and scale, so callers must apply their own
// afterwards.
void viewer::setview (double azimuth, double elevation)
{
  const double a = azimuth * pi / 180, e = elevation * pi / 180;
  gp_Vec d (std::cos (e) * std::sin (a), -std::cos (e) * std::cos (a), std::sin (e));
  d.Normalize ();
  gp_Dir up (0, 0, 1);
  // Looking straight along Z, the Z axis cannot serve as up. The replacement is the limit of
  // nearby views, so azimuth keeps its meaning: elevation 90 with azimuth 0 has +Y up.
  if (std::abs (std::cos (e)) < 1e-9)
    up = e >= 0 ? gp_Dir (-std::sin (a), std::cos (a), 0) : gp_Dir (std::sin (a), -std::cos (a), 0);
  const Handle (Graphic3d_Camera) &camera = view->Camera ();
  const gp_Pnt centre = camera->Center ();
  camera->SetEyeAndCenter (centre.Translated (d * camera->Distance ()), centre);
  camera->SetUp (up);
  camera->OrthogonalizeUp ();
  fit ();
}

// Inverse of setview, with azimuth folded into -180 to 180, so 270 reads back as -90. At the poles
// the view direction carries no azimuth, and it is recovered from the up vector.
void viewer::getview (double &azimuth, double &elevation) const
{
  const Handle (Graphic3d_Camera) &camera = view->Camera ();
  const gp_Dir v = camera->Direction (), u = camera->Up ();
  // Rounding can push the component just past 1, where asin would give NaN.
  elevation = std::asin (std::max (-1.0, std::min (1.0, -v.Z ())));
  if (std::hypot (v.X (), v.Y ()) < 1e-9)
    azimuth = v.Z () < 0 ? std::atan2 (-u.X (), u.Y ()) : std::atan2 (u.X (), -u.Y ());
  else
    azimuth = std::atan2 (-v.X (), v.Y ());
  azimuth *= 57.29577951308232;
  elevation *= 57.29577951308232;
}

// Measures the scale a fit would give, then restores the camera from a deep copy. It calls FitAll
// directly because fit would also clear picked.centreset.
double viewer::fitted ()
{
  Handle (Graphic3d_Camera) saved = new Graphic3d_Camera (view->Camera ());
  view->FitAll (0.05, false);
  const double scale = view->Camera ()->Scale ();
  view->Camera ()->Copy (saved);
  return scale;
}

void viewer::upright ()
{
  const Handle (Graphic3d_Camera) &camera = view->Camera ();
  // Within about 0.003 degrees of vertical, Z is nearly parallel to the view and gives no usable
  // up, so the camera is left alone.
  if (std::abs (camera->Direction ().Z ()) < 0.999999999)
    {
      camera->SetUp (gp_Dir (0, 0, 1));
      camera->OrthogonalizeUp ();
    }
}

void viewer::capture (int width, int height)
{
  // One non-positive side is enough to replace both: 800 by 0 becomes the window's size, not 800
  // wide.
  if (width <= 0 || height <= 0)
    window->Size (width, height);
  Image_PixMap image;
  bool ok = width <= maxside && height <= maxside;
  if (ok)
    {
      V3d_ImageDumpOptions options;
      options.Width = width;
      options.Height = height;
      options.BufferType = Graphic3d_BT_RGB;
      options.ToAdjustAspect = true;
      // Format and size are checked because the loop below reads exactly 3 * width bytes from each
      // of height rows.
      ok = view->ToPixMap (image, options) && image.Format () == Image_Format_RGB
           && image.SizeX () == std::size_t (width) && image.SizeY () == std::size_t (height);
    }
  if (! ok)
    {
      reply ("error the view could not be drawn at that size");
      return;
    }
  // The text line announces the raw bytes that follow, 1890000 for 900 by 700, so nothing else may
  // be sent in between.
  reply ("image " + std::to_string (width) + " " + std::to_string (height));
  // Row () counts from the top whichever way the rows lie in memory.
  for (int r = 0; r < height; r++)
    replybytes (image.Row (r), 3 * std::size_t (width));
  replyflush ();
}

void viewer::settitle (const std::string &text)
{
  window->SetTitle (TCollection_AsciiString (text.c_str ()));
}

// Asks the X server instead of keeping a copy; a window without a name gives an empty string. The
// name is allocated by Xlib and must go back through XFree.
std::string viewer::title () const
{
  char *name = nullptr;
  std::string text;
  if (XFetchName (display->GetDisplay (), (Window)window->XWindow (), &name) && name)
    text = name;
  if (name)
    XFree (name);
  return text;
}

void viewer::toscreen (double x, double y, double z, int &px, int &py) const
{
  Standard_Integer sx, sy;
  view->Convert (x, y, z, sx, sy);
  px = sx;
  py = sy;
}

// A press, a move and a release of the left button, each flushed as the
// window's own events would be.
void viewer::drag (int x1, int y1, int x2, int y2)
{
  UpdateMouseButtons (Graphic3d_Vec2i (x1, y1),
                      PressedMouseButtons () | Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE,
                      false);
  // Flushing between steps makes the controller handle press, move and release separately instead
  // of as one merged state.
  flush ();
  UpdateMousePosition (Graphic3d_Vec2i (x2, y2), Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE,
                       false);
  flush ();
  UpdateMouseButtons (Graphic3d_Vec2i (x2, y2),
                      PressedMouseButtons () & ~Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE,
                      false);
  flush ();
}

// Order matters: setview fits and clears the centre mark, so centre and zoom come after it, and
// zoom is relative to the fitted scale.
void viewer::look (double azimuth, double elevation, std::optional<double> zoom,
                   std::optional<gp_Pnt> centre)
{
  setview (azimuth, elevation);
  const Handle (Graphic3d_Camera) &camera = view->Camera ();
  if (centre)
    {
      const gp_Pnt eye = camera->Eye ();
      const gp_Pnt old = eye.Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
      // Eye and centre shift by the same vector, which keeps direction and distance.
      camera->SetEyeAndCenter (eye.Translated (gp_Vec (old, *centre)), *centre);
      picked.centre = *centre;
      picked.centreset = true;
    }
  // A zoom that is not positive, or one that leaves no finite scale, is
  // ignored: the fitted scale stays.
  if (zoom && *zoom > 0)
    {
      // Scale is the extent of the world in view, so dividing enlarges: zoom 2 turns a scale of
      // 100 into 50.
      const double scale = camera->Scale () / *zoom;
      if (std::isfinite (scale) && scale > 0)
        camera->SetScale (scale);
    }
}

void viewer::describeview ()
{
  double az, el;
  getview (az, el);
  const Handle (Graphic3d_Camera) &camera = view->Camera ();
  const gp_Pnt c = camera->Eye ().Translated (gp_Vec (camera->Direction ()) * camera->Distance ());
  // Reports what look accepts: angles, zoom and centre. Zoom is the fitted scale over the current
  // one, 100 / 50 giving 2; fitted restores the camera, so the order of evaluation does not
  // matter.
  reply ("view" + num (az, el, fitted () / camera->Scale ()) + num (c.X (), c.Y (), c.Z ()));
}

// A letter or digit pressed and released, as from the keyboard.
void viewer::key (char c)
{
  // The cast is needed because toupper is undefined for negative char values.
  c = char (std::toupper (static_cast<unsigned char> (c)));
  // Anything not a letter is taken as a digit, so callers must pass only those: 'c' becomes
  // Aspect_VKey_A + 2, '3' becomes Aspect_VKey_0 + 3.
  const auto k =
    Aspect_VKey (c >= 'A' && c <= 'Z' ? Aspect_VKey_A + (c - 'A') : Aspect_VKey_0 + (c - '0'));
  KeyDown (k, 0, 1);
  KeyUp (k, 0);
}

// The font file lookup against Open CASCADE's font manager, which reads
// every installed font: whatever the lookup finds, the manager files under
// the same name and aspect.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Font_FontMgr.hxx>
#include <Font_SystemFont.hxx>
#include <NCollection_String.hxx>
#include <StdPrs_BRepFont.hxx>
#include <StdPrs_BRepTextBuilder.hxx>
#include <gp_Ax3.hxx>

#include <fontconfig/fontconfig.h>

#include "fontfile.h"

namespace {

// Checks glyph::fontfile at three depths: path and face index for the names that families gathers,
// the file endings expected for DejaVu Sans, and the bounds of text rendered from the file it
// returns. A further test holds the names for which the lookup must come back empty. The order of
// this array matters, because the second test pairs it by position with its list of files. The
// tests run on the fonts installed on the machine and need DejaVu Sans among them.
const Font_FontAspect aspects[] = {Font_FontAspect_Regular, Font_FontAspect_Bold,
                                   Font_FontAspect_Italic, Font_FontAspect_BoldItalic};

// Every family name fontconfig knows and every one the manager knows.
std::set<std::string> families ()
{
  std::set<std::string> out;
  FcPattern *p = FcPatternCreate ();
  FcObjectSet *o = FcObjectSetBuild (FC_FAMILY, nullptr);
  // The empty pattern matches every font, and the object set limits what comes back to the family
  // property.
  FcFontSet *s = FcFontList (nullptr, p, o);
  for (int i = 0; s && i < s->nfont; i++)
    {
      FcChar8 *f;
      // A font can carry several family names, so k runs until there is no match. The string
      // belongs to the pattern and is copied before the set is destroyed.
      for (int k = 0; FcPatternGetString (s->fonts[i], FC_FAMILY, k, &f) == FcResultMatch; k++)
        out.insert (reinterpret_cast<const char *> (f));
    }
  if (s)
    FcFontSetDestroy (s);
  FcObjectSetDestroy (o);
  FcPatternDestroy (p);
  Font_NListOfSystemFont fonts;
  Font_FontMgr::GetInstance ()->AvailableFonts (fonts);
  for (Font_NListOfSystemFont::Iterator it (fonts); it.More (); it.Next ())
    out.insert (it.Value ()->FontName ().ToCString ());
  return out;
}

Bnd_Box box (StdPrs_BRepFont &font, const char *text)
{
  StdPrs_BRepTextBuilder builder;
  Bnd_Box b;
  BRepBndLib::Add (builder.Perform (font, NCollection_String (text), gp_Ax3 (), Graphic3d_HTA_LEFT,
                                    Graphic3d_VTA_BOTTOM),
                   b, true);
  return b;
}

}

TEST (fontfile, agrees_with_the_font_manager_on_every_installed_family)
{
  const Handle (Font_FontMgr) mgr = Font_FontMgr::GetInstance ();
  int found = 0;
  for (const std::string &name : families ())
    for (const Font_FontAspect a : aspects)
      {
        const auto file = glyph::fontfile (name, a);
        if (! file)
          continue;
        found++;
        // FindFont takes the aspect by reference and writes back the one it settled on, so a
        // substituted style shows up as got differing from a.
        Font_FontAspect got = a;
        const Handle (Font_SystemFont) font =
          mgr->FindFont (TCollection_AsciiString (name.c_str ()), Font_StrictLevel_Strict, got);
        ASSERT_FALSE (font.IsNull ()) << name << " " << a;
        EXPECT_EQ (got, a) << name;
        EXPECT_EQ (font->FontPath (a).ToCString (), file->path) << name << " " << a;
        EXPECT_EQ (font->FontFaceId (a), file->index) << name << " " << a;
      }
  // DejaVu Sans alone has four aspects: the lookup must not merely decline.
  EXPECT_GE (found, 4);
}

TEST (fontfile, finds_the_family_asked_for_in_each_aspect)
{
  const char *files[] = {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf", "/DejaVuSans-Oblique.ttf",
                         "/DejaVuSans-BoldOblique.ttf"};
  for (int k = 0; k < 4; k++)
    for (const char *name : {"DejaVu Sans", "dejavu SANS"})
      {
        const auto file = glyph::fontfile (name, aspects[k]);
        ASSERT_TRUE (file) << name << " " << k;
        const std::string tail = files[k];
        // Without this check a path shorter than tail would wrap the unsigned subtraction below.
        // With "/fonts/DejaVuSans.ttf", 21 characters less 15 leaves the ending from position 6;
        // the slash in tail makes it match a whole file name.
        ASSERT_GE (file->path.size (), tail.size ());
        EXPECT_EQ (file->path.substr (file->path.size () - tail.size ()), tail) << name;
      }
}

TEST (fontfile, leaves_to_the_manager_what_it_cannot_settle)
{
  // Unknown, empty, an alias, a name that differs in blanks, a family
  // fontconfig knows whose regular face the manager names otherwise.
  for (const char *name : {"No Such Font", "", "sans-serif", "Arial", "DejaVuSans", "DejaVu  Sans"})
    EXPECT_FALSE (glyph::fontfile (name, Font_FontAspect_Regular)) << name;
}

TEST (fontfile, its_font_renders_as_the_managers_does)
{
  for (const Font_FontAspect a : aspects)
    {
      const auto file = glyph::fontfile ("DejaVu Sans", a);
      ASSERT_TRUE (file);
      StdPrs_BRepFont direct;
      ASSERT_TRUE (direct.Init (NCollection_String (file->path.c_str ()), 100.0, file->index));
      const Handle (StdPrs_BRepFont) managed =
        StdPrs_BRepFont::FindAndCreate ("DejaVu Sans", a, 100.0, Font_StrictLevel_Strict);
      ASSERT_FALSE (managed.IsNull ());
      // Get throws on a void box, so both fonts must yield real geometry. The bounds are compared
      // exactly: the same face at the same size goes through the same arithmetic.
      double p[6], q[6];
      box (direct, "Hgj&").Get (p[0], p[1], p[2], p[3], p[4], p[5]);
      box (*managed, "Hgj&").Get (q[0], q[1], q[2], q[3], q[4], q[5]);
      for (int i = 0; i < 6; i++)
        EXPECT_EQ (p[i], q[i]) << a << " " << i;
    }
}

#include "fontfile.h"

#include <memory>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace glyph {

namespace {

std::string lower (std::string s)
{
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char> (c - 'A' + 'a');
  return s;
}

// The manager's family name of a face: FreeType's family followed by the
// words of its style that are not an aspect ("DejaVu Sans" + "Condensed
// Bold" files "DejaVu Sans Condensed" as bold).
std::string familyof (const FT_Face face)
{
  std::string name = face->family_name;
  if (face->style_name == nullptr)
    return name;
  std::istringstream words (face->style_name);
  std::string w;
  while (words >> w)
    {
      const std::string l = lower (w);
      if (l != "regular" && l != "book" && l != "bold" && l != "italic" && l != "oblique")
        name += " " + w;
    }
  return name;
}

Font_FontAspect aspectof (const FT_Face face)
{
  const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
  const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
  return bold && italic ? Font_FontAspect_BoldItalic
         : italic       ? Font_FontAspect_Italic
         : bold         ? Font_FontAspect_Bold
                        : Font_FontAspect_Regular;
}

// The manager takes the names of a folder with an X11 fonts.dir from that
// list rather than from the files.
bool infontsdir (const std::string &path)
{
  const auto slash = path.rfind ('/');
  struct stat st;
  return slash != std::string::npos
         && stat ((path.substr (0, slash) + "/fonts.dir").c_str (), &st) == 0;
}

struct fcfree
{
  void operator() (FcPattern *p) const { FcPatternDestroy (p); }
  void operator() (FcObjectSet *o) const { FcObjectSetDestroy (o); }
  void operator() (FcFontSet *s) const { FcFontSetDestroy (s); }
};

struct ftfree
{
  void operator() (FT_Library l) const { FT_Done_FreeType (l); }
  void operator() (FT_Face f) const { FT_Done_Face (f); }
};

}

std::optional<fontface> fontfile (const std::string &family, Font_FontAspect aspect)
{
  // The manager's fallback for an empty name and its single-stroke fonts
  // are its own matter.
  const std::string want = lower (family);
  if (want.empty () || want.compare (0, 4, "olf ") == 0)
    return std::nullopt;

  std::unique_ptr<FcPattern, fcfree> pattern (FcPatternCreate ());
  std::unique_ptr<FcObjectSet, fcfree> objects (FcObjectSetBuild (FC_FILE, FC_INDEX, nullptr));
  if (! pattern || ! objects
      || ! FcPatternAddString (pattern.get (), FC_FAMILY,
                               reinterpret_cast<const FcChar8 *> (family.c_str ())))
    return std::nullopt;
  std::unique_ptr<FcFontSet, fcfree> listed (FcFontList (nullptr, pattern.get (), objects.get ()));
  if (! listed || listed->nfont == 0)
    return std::nullopt;

  FT_Library lib;
  if (FT_Init_FreeType (&lib) != 0)
    return std::nullopt;
  std::unique_ptr<FT_LibraryRec_, ftfree> ownlib (lib);

  std::vector<fontface> hits;
  for (int i = 0; i < listed->nfont; i++)
    {
      FcChar8 *file = nullptr;
      int index = 0;
      if (FcPatternGetString (listed->fonts[i], FC_FILE, 0, &file) != FcResultMatch
          || FcPatternGetInteger (listed->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
        return std::nullopt;
      const std::string path (reinterpret_cast<const char *> (file));
      // A face the manager could read differently, or one we cannot read,
      // leaves the choice to the manager.
      FT_Face face;
      if (index < 0 || index > 0xffff || FT_New_Face (lib, path.c_str (), index, &face) != 0)
        return std::nullopt;
      std::unique_ptr<FT_FaceRec_, ftfree> ownface (face);
      if (face->family_name == nullptr || ! FT_IS_SCALABLE (face))
        return std::nullopt;
      if (lower (familyof (face)) != want || aspectof (face) != aspect)
        continue;
      if (infontsdir (path))
        return std::nullopt;
      bool seen = false;
      for (const fontface &h : hits)
        seen = seen || (h.path == path && h.index == index);
      if (! seen)
        hits.push_back ({path, index});
    }
  if (hits.size () != 1)
    return std::nullopt;
  return hits[0];
}

}

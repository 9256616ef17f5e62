// The font file for a family and aspect, found through fontconfig's cache
// and the candidates' own names, so that a call opens the few files of the
// family asked for instead of every installed font (Open CASCADE's font
// manager reads them all once per process, most of a second here).
#pragma once

#include <optional>
#include <string>

#include <Font_FontAspect.hxx>

namespace glyph {

struct fontface
{
  std::string path;
  int index = 0;  // face within the file
};

// The one face that Open CASCADE's font manager files under FAMILY (ASCII
// case ignored) with exactly ASPECT; nothing when there is none, when
// several could be meant, or when the manager might name it otherwise: the
// caller then asks the manager, whose answer this never contradicts.
std::optional<fontface> fontfile (const std::string &family, Font_FontAspect aspect);

}

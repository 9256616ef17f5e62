// Text outlines: a line of text in an installed font as planar faces in the
// XY plane, sized by the font's capital H. No Octave here: failures leave as
// `failure` with the finished message.
#pragma once

#include <array>
#include <string>

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include "reporting.h"

namespace glyph {

struct request
{
  std::string caller;
  std::string text;  // UTF-8; ends at its first NUL
  std::string font;  // family name as the font manager knows it
  int style;         // 0 regular, 1 bold, 2 italic, 3 bold italic
  double height;     // of a capital H, in model units
  bool strict;       // exact family name only, no aliases
};

struct outline
{
  TopoDS_Shape shape;            // null when the text has no shape
  std::array<double, 4> box {};  // xmin ymin xmax ymax, zeros when null
};

// Refuses a style outside the aspect table before anything is built.
void checkstyle (const std::string &caller, int style);

// Refuses a text whose bytes up to the first NUL are not well-formed UTF-8
// (Open CASCADE's decoder would read past the end) or do not fit its sizes.
void checktext (const std::string &caller, const std::string &text);

// The text shape, sized by the font's H with its baseline on y = 0; null
// when the text renders nothing. Open CASCADE's own failures propagate.
TopoDS_Shape build (const request &r);

// The shape and its box in the XY plane; a null or void shape is no shape.
outline finish (const TopoDS_Shape &shape);

// "CALLER: Open CASCADE could not build the text: TEXT".
std::string couldnot (const std::string &caller, const Standard_Failure &e);

}

// STEP files through an XCAF document: the document holder, writing one
// part with per-solid colours and names, and reading a file back into its
// solids with their colours and names.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>

#include "reporting.h"
#include "strays.h"

namespace solid {

// Red, green, blue in 0 to 1, sRGB; a NaN red means no colour.
using rgb = std::array<double, 3>;

// One XCAF document in millimetres, closed when the holder goes.
class xdedoc
{
public:
  xdedoc ();
  ~xdedoc ();
  xdedoc (const xdedoc &) = delete;
  xdedoc &operator= (const xdedoc &) = delete;

  Handle (XCAFApp_Application) app;
  Handle (TDocStd_Document) doc;
  // The names given by setname, in the order given.
  std::vector<std::string> names;
};

// Names a label. Open CASCADE trims the spaces around a name when it writes
// it and writes a default name for an empty one, so the label gets a
// stand-in that writedoc replaces by the name as given. A name that is not
// UTF-8, or holds a NUL or a carriage return, which no STEP file read back
// keeps, is refused under the caller's name.
void setname (xdedoc &d, const TDF_Label &label, const std::string &name,
              const std::string &caller);

// Generic colours on the solids of the part under label, row i for solid i;
// a solid that is the part's shape itself takes the colour on the label.
void colourpart (xdedoc &d, const TDF_Label &label, const TopoDS_Shape &shape,
                 const std::vector<rgb> &colours);

// Names (UTF-8) on sub-shape labels of the solids; empty names are skipped.
void namepart (xdedoc &d, const TDF_Label &label, const TopoDS_Shape &shape,
               const std::vector<std::string> &names, const std::string &caller);

// A lone solid that gets names goes into a compound of its own, so that it
// has a sub-shape label to carry its name.
TopoDS_Shape storedshape (const TopoDS_Shape &shape, bool named);

// Translates the document to the STEP file, name in the header. The file
// is written whole or not at all, and not when our reader would refuse it.
void writedoc (xdedoc &d, const std::string &file, const std::string &name,
               const std::string &caller);

void writestep (const TopoDS_Shape &shape, const std::string &file, const std::string &name,
                const std::vector<rgb> &colours, const std::vector<std::string> &names,
                const std::string &caller);

// A STEP file read and transferred into a fresh document.
struct stepfile
{
  xdedoc d;
  STEPCAFControl_Reader reader;
  stepfile (const std::string &file, const std::string &caller);
};

// Named solid bodies of the file's model, in entity order.
using namedsolids = std::vector<std::pair<TopoDS_Shape, std::string>>;
namedsolids solidnames (STEPCAFControl_Reader &reader);

// A shape's generic or surface colour, else its first coloured face's.
bool colourof (xdedoc &d, const TopoDS_Shape &shape, Quantity_Color &colour);

// UTF-8 text as Open CASCADE's wide text, and a label's name back as UTF-8,
// empty when it has none.
TCollection_ExtendedString utf8 (const std::string &text);

std::string labelname (const TDF_Label &label);

// Kept solids with a colour and a name per solid; coloured and named say
// whether any solid has one.
struct solidset
{
  TopoDS_Shape shape;
  std::vector<rgb> colours;
  std::vector<std::string> names;
  bool coloured = false;
  bool named = false;
};

// Colours and names of the solids of kept (sub-shape numbers).
solidset dress (xdedoc &d, const TopoDS_Shape &kept, const namedsolids &bodies);

solidset readstep (const std::string &file, const std::string &caller, const warnsink &warn);

}

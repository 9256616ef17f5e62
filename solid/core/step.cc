#include "step.h"
#include "interrupt.h"
#include "validutf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <APIHeaderSection_MakeHeader.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "filetexts.h"
#include "shapes.h"
#include "stepload.h"
#include "stepscan.h"
#include "wholefile.h"

namespace solid {

namespace {

TopTools_IndexedMapOfShape solidsof (const TopoDS_Shape &shape)
{
  TopTools_IndexedMapOfShape m;
  if (! shape.IsNull ())
    TopExp::MapShapes (shape, TopAbs_SOLID, m);
  return m;
}

// A private file that Open CASCADE may write to by name; gone with the holder.
struct scratch
{
  std::string path;
  scratch ()
  {
    const char *dir = std::getenv ("TMPDIR");
    std::string t = std::string (dir && *dir ? dir : "/tmp") + "/tvrnstepXXXXXX";
    const int fd = mkstemp (t.data ());
    if (fd >= 0)
      {
        close (fd);
        path = t;
      }
  }
  ~scratch ()
  {
    if (! path.empty ())
      unlink (path.c_str ());
  }
};

void checkname (const std::string &name, const std::string &caller)
{
  // Open CASCADE ends a name at a NUL; a carriage return goes into the file
  // raw and reads back as a line break inside a string, which is dropped.
  if (name.find_first_of (std::string ("\0\r", 2)) != std::string::npos)
    callerfails (caller, "a name holds a NUL or a carriage return, which a STEP file cannot "
                         "store.");
  if (! validutf8 (name))
    callerfails (caller, "a name is not valid UTF-8.");
}

// What setname puts on a label: the name's number after a mark that Open
// CASCADE never writes (a name that holds it cannot be written).
const std::string standinmark = "\x01tvrn";

// The name that stands behind a stand-in, or the text itself.
Handle (TCollection_HAsciiString) realname (const Handle (TCollection_HAsciiString) &text,
                                            const std::vector<std::string> &names)
{
  if (text.IsNull ())
    return text;
  const std::string_view s = text->ToCString ();
  std::size_t k;
  if (s.substr (0, standinmark.size ()) != standinmark)
    return text;
  const auto [end, ec] =
    std::from_chars (s.data () + standinmark.size (), s.data () + s.size (), k);
  if (ec != std::errc () || end != s.data () + s.size () || k >= names.size ())
    return text;
  return new TCollection_HAsciiString (names[k].c_str ());
}

// Puts the names as given where Open CASCADE wrote the stand-ins: products
// (part and assembly nodes), representation items (solids) and assembly
// occurrences (components).
void restorenames (const Handle (Interface_InterfaceModel) &model,
                   const std::vector<std::string> &names)
{
  for (int e = 1; e <= model->NbEntities (); e++)
    {
      const Handle (Standard_Transient) item = model->Value (e);
      if (const auto p = Handle (StepBasic_Product)::DownCast (item))
        {
          p->SetId (realname (p->Id (), names));
          p->SetName (realname (p->Name (), names));
        }
      else if (const auto r = Handle (StepRepr_RepresentationItem)::DownCast (item))
        r->SetName (realname (r->Name (), names));
      else if (const auto u = Handle (StepBasic_ProductDefinitionRelationship)::DownCast (item))
        {
          u->SetId (realname (u->Id (), names));
          const Handle (TCollection_HAsciiString) name = realname (u->Name (), names);
          if (name == u->Name ())
            continue;
          u->SetName (name);
          // Open CASCADE reads an occurrence's id, its running number, in
          // place of a name with no printable ASCII character (empty, blank
          // or all beyond ASCII).
          if (name->UsefullLength () == 0)
            u->SetId (name);
        }
    }
}

}

void setname (xdedoc &d, const TDF_Label &label, const std::string &name, const std::string &caller)
{
  checkname (name, caller);
  // An empty name too: Open CASCADE writes its own default name in its place.
  TDataStd_Name::Set (label, utf8 (standinmark + std::to_string (d.names.size ())));
  d.names.push_back (name);
}

TCollection_ExtendedString utf8 (const std::string &text)
{
  return TCollection_ExtendedString (text.c_str (), true);
}

xdedoc::xdedoc ()
{
  app = XCAFApp_Application::GetApplication ();
  app->NewDocument ("MDTV-XCAF", doc);
  XCAFDoc_DocumentTool::SetLengthUnit (doc, 0.001);
}

xdedoc::~xdedoc ()
{
  app->Close (doc);
  doc.Nullify ();
  app.Nullify ();
}

void colourpart (xdedoc &d, const TDF_Label &label, const TopoDS_Shape &shape,
                 const std::vector<rgb> &colours)
{
  const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (d.doc->Main ());
  const Handle (XCAFDoc_ColorTool) tool = XCAFDoc_DocumentTool::ColorTool (d.doc->Main ());
  const TopTools_IndexedMapOfShape solids = solidsof (shape);
  for (int i = 1; i <= solids.Extent () && i <= int (colours.size ()); i++)
    {
      const rgb &c = colours[i - 1];
      if (std::isnan (c[0]))
        continue;
      const Quantity_Color colour (c[0], c[1], c[2], Quantity_TOC_sRGB);
      const TDF_Label target =
        solids (i).IsSame (shape) ? label : shapes->AddSubShape (label, solids (i));
      tool->SetColor (target, colour, XCAFDoc_ColorGen);
    }
}

void namepart (xdedoc &d, const TDF_Label &label, const TopoDS_Shape &shape,
               const std::vector<std::string> &names, const std::string &caller)
{
  const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (d.doc->Main ());
  const TopTools_IndexedMapOfShape solids = solidsof (shape);
  for (int i = 1; i <= solids.Extent () && i <= int (names.size ()); i++)
    if (! names[i - 1].empty ())
      setname (d, shapes->AddSubShape (label, solids (i)), names[i - 1], caller);
}

TopoDS_Shape storedshape (const TopoDS_Shape &shape, bool named)
{
  if (! named || shape.IsNull () || shape.ShapeType () != TopAbs_SOLID)
    return shape;
  TopoDS_Builder b;
  TopoDS_Compound c;
  b.MakeCompound (c);
  b.Add (c, shape);
  return c;
}

void writedoc (xdedoc &d, const std::string &file, const std::string &name,
               const std::string &caller)
{
  STEPCAFControl_Writer w;
  w.SetColorMode (true);
  w.SetNameMode (true);
  // Only a built writer knows these parameters.
  Interface_Static::SetCVal ("write.step.unit", "MM");
  Interface_Static::SetIVal ("write.stepcaf.subshapes.name", 1);
  const bool translated = w.Transfer (d.doc, STEPControl_AsIs, nullptr, stoppable ());
  breakpoint ();
  if (! translated)
    callerfails (caller, "Open CASCADE could not translate the shape to STEP.");
  restorenames (w.ChangeWriter ().Model (), d.names);
  APIHeaderSection_MakeHeader header (w.ChangeWriter ().Model ());
  header.SetName (new TCollection_HAsciiString (name.c_str ()));
  header.SetAuthorValue (1, new TCollection_HAsciiString (""));
  header.SetOrganizationValue (1, new TCollection_HAsciiString (""));
  header.SetOriginatingSystem (new TCollection_HAsciiString ("GNU Octave tavorine package"));
  header.SetAuthorisation (new TCollection_HAsciiString (""));

  // Open CASCADE writes straight to a path: it writes a private file, which
  // then replaces the target whole, so no half-written file stays and a
  // FIFO target is refused rather than blocked on.
  const std::string cannot = callersays (caller, "cannot write '%s'.", shownpath (file).c_str ());
  scratch tmp;
  std::string bytes;
  if (tmp.path.empty () || w.Write (tmp.path.c_str ()) != IFSelect_RetDone
      || readwhole (tmp.path, bytes) != fileresult::ok)
    throw failure (cannot);
  // What Open CASCADE writes but our reader would refuse is refused here,
  // before the file exists: a stand-in left where no name was put back, a
  // path of references or assembly levels too deep, a coordinate too
  // large, a name too long.
  if (bytes.find (standinmark) != std::string::npos)
    callerfails (caller, "Open CASCADE could not translate the shape to STEP.");
  const stepscan scan = scanstep (bytes);
  if (scan.damaged)
    callerfails (caller, "the model is too deep or too large for a STEP file.");
  if (scan.longest > longeststeptoken)
    callerfails (caller, "a name is too long for a STEP file.");
  if (writewhole (file, bytes) != fileresult::ok)
    throw failure (cannot);
}

void writestep (const TopoDS_Shape &shape, const std::string &file, const std::string &name,
                const std::vector<rgb> &colours, const std::vector<std::string> &names,
                const std::string &caller)
{
  xdedoc d;
  const TopoDS_Shape stored = storedshape (shape, ! names.empty ());
  const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (d.doc->Main ());
  const TDF_Label label = shapes->AddShape (stored, false, true);
  setname (d, label, name, caller);
  colourpart (d, label, stored, colours);
  namepart (d, label, stored, names, caller);
  writedoc (d, file, name, caller);
}

stepfile::stepfile (const std::string &file, const std::string &caller)
{
  reader.SetColorMode (true);
  reader.SetNameMode (true);
  Interface_Static::SetCVal ("xstep.cascade.unit", "MM");
  // Read whole first: a FIFO, directory or device is refused, never waited on.
  std::string bytes;
  const std::string shown = shownpath (file);
  const std::string cannot =
    callersays (caller, "cannot read '%s' as a STEP file.", shown.c_str ());
  if (readwhole (file, bytes) != fileresult::ok)
    throw failure (cannot);
  // Damage that would crash or hang Open CASCADE's reader is refused first.
  if (scanstep (bytes).damaged)
    throw failure (cannot);
  unwrapstrings (bytes);
  if (loadstep (reader.ChangeReader (), file.c_str (), bytes) != IFSelect_RetDone)
    throw failure (cannot);
  const bool transferred = reader.Transfer (d.doc, stoppable ());
  breakpoint ();
  if (! transferred)
    callerfails (caller, "'%s' holds no shape.", shown.c_str ());
}

namedsolids solidnames (STEPCAFControl_Reader &reader)
{
  namedsolids out;
  const Handle (XSControl_WorkSession) ws = reader.Reader ().WS ();
  const Handle (Interface_InterfaceModel) model = ws->Model ();
  const Handle (Transfer_TransientProcess) process = ws->TransferReader ()->TransientProcess ();
  if (model.IsNull () || process.IsNull ())
    return out;
  for (int e = 1; e <= model->NbEntities (); e++)
    {
      const Handle (StepShape_ManifoldSolidBrep) body =
        Handle (StepShape_ManifoldSolidBrep)::DownCast (model->Value (e));
      if (body.IsNull () || body->Name ().IsNull () || body->Name ()->IsEmpty ())
        continue;
      const TopoDS_Shape shape = TransferBRep::ShapeResult (process, body);
      if (! shape.IsNull ())
        out.emplace_back (shape, body->Name ()->ToCString ());
    }
  return out;
}

bool colourof (xdedoc &d, const TopoDS_Shape &shape, Quantity_Color &colour)
{
  const Handle (XCAFDoc_ColorTool) tool = XCAFDoc_DocumentTool::ColorTool (d.doc->Main ());
  if (tool->GetColor (shape, XCAFDoc_ColorGen, colour)
      || tool->GetColor (shape, XCAFDoc_ColorSurf, colour))
    return true;
  for (TopExp_Explorer ex (shape, TopAbs_FACE); ex.More (); ex.Next ())
    if (tool->GetColor (ex.Current (), XCAFDoc_ColorGen, colour)
        || tool->GetColor (ex.Current (), XCAFDoc_ColorSurf, colour))
      return true;
  return false;
}

std::string labelname (const TDF_Label &label)
{
  Handle (TDataStd_Name) name;
  if (! label.FindAttribute (TDataStd_Name::GetID (), name))
    return "";
  const TCollection_AsciiString text (name->Get ());
  return text.ToCString ();
}

solidset dress (xdedoc &d, const TopoDS_Shape &kept, const namedsolids &bodies)
{
  const TopTools_IndexedMapOfShape solids = solidsof (kept);
  const int n = solids.Extent ();
  const double nan = std::nan ("");
  solidset s;
  s.shape = kept;
  s.colours.assign (n, rgb {nan, nan, nan});
  s.names.assign (n, "");
  for (int i = 1; i <= n; i++)
    {
      // Each solid looks through all bodies: long for many named solids.
      breakpoint ();
      Quantity_Color c;
      if (colourof (d, solids (i), c))
        {
          rgb &row = s.colours[i - 1];
          c.Values (row[0], row[1], row[2], Quantity_TOC_sRGB);
          s.coloured = true;
        }
      // Every placed copy of a body shares its underlying shape and name.
      for (const auto &[body, text] : bodies)
        if (body.TShape () == solids (i).TShape ())
          {
            if (! text.empty ())
              {
                s.names[i - 1] = text;
                s.named = true;
              }
            break;
          }
    }
  return s;
}

solidset readstep (const std::string &file, const std::string &caller, const warnsink &warn)
{
  stepfile f (file, caller);
  const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (f.d.doc->Main ());
  TDF_LabelSequence free;
  shapes->GetFreeShapes (free);
  // One top-level shape as it is, none or several in one compound.
  std::vector<TopoDS_Shape> tops;
  for (const TDF_Label &l : free)
    tops.push_back (XCAFDoc_ShapeTool::GetShape (l));
  strays counts;
  const TopoDS_Shape kept = keepsolids (gather (tops), true, counts);
  const std::string shown = shownpath (file);
  if (kept.IsNull ())
    nosolid (counts, shown, caller);
  leftout (counts, shown, caller, warn);
  return dress (f.d, kept, solidnames (f.reader));
}

}

// __dxf__ ("write", FILE, C, OPTS, CALLER): the package's geometry objects,
// or one draw.Drawing, to one ASCII DXF file. The options are checked here,
// the input becomes writer items, the whole text is composed in memory, and
// only then is the file written in one piece: any failure before leaves an
// existing file as it was.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <octave/oct.h>

#include "ascii.h"
#include "commands.h"
#include "drawings.h"
#include "failure.h"
#include "filetexts.h"
#include "hugepages.h"
#include "items.h"
#include "package.h"
#include "writer.h"

using dxf::Attr;
using dxf::fail;
using dxf::Writer;

namespace {

const char *const objectsmsg =
  "C must be a cell array of geom.Polyline, geom.Spline, geom.Path and geom.Region objects.";

bool ischarrow (const octave_value &v)
{
  return v.is_string () && v.ndims () == 2 && v.rows () == 1 && v.numel () >= 1;
}

bool colourindex (const octave_value &v)
{
  if (! v.isnumeric () || v.iscomplex () || v.numel () != 1)
    return false;
  const double x = v.double_value ();
  return std::isfinite (x) && x == std::floor (x) && x >= 1 && x <= 256;
}

bool positivescalar (const octave_value &v)
{
  if (! v.isnumeric () || v.iscomplex () || v.numel () != 1)
    return false;
  const double x = v.double_value ();
  return std::isfinite (x) && x > 0;
}

// What the options of one call make: the writer's options and, for a list
// of n objects, each object's layer, linetype and colour.
struct Options
{
  const std::string &caller;
  octave_idx_type n;
  bool percell;  // per-object cells allowed (under geom.write only)
  dxf::WOpts w;
  std::vector<octave_value> layer, ltype, colour;

  [[noreturn]] void refuse (const std::string &sentence) const { fail (caller, sentence); }
};

// A character row that is one of words, case aside: the word's position.
std::size_t oneof (const Options &o, const octave_value &v,
                   std::initializer_list<const char *> words, const char *msg)
{
  if (ischarrow (v))
    {
      const std::string s = v.string_value ();
      std::size_t i = 0;
      for (const char *word : words)
        {
          if (sameword (s, word))
            return i;
          i++;
        }
    }
  o.refuse (msg);
}

double positive (const Options &o, const octave_value &v, const char *msg)
{
  if (! positivescalar (v))
    o.refuse (msg);
  return v.double_value ();
}

// One value per object: the value itself for all, or (under geom.write
// only) a cell of one per object.
std::vector<octave_value> perobject (const Options &o, const octave_value &v,
                                     bool (*test) (const octave_value &), const char *msg,
                                     const char *cellmsg)
{
  if (test (v))
    return std::vector<octave_value> (o.n, v);
  if (! o.percell)
    o.refuse (msg);
  if (! v.iscell () || v.numel () != o.n)
    o.refuse (cellmsg);
  const Cell c = v.cell_value ();
  std::vector<octave_value> r;
  for (octave_idx_type i = 0; i < o.n; i++)
    {
      if (! test (c (i)))
        o.refuse (cellmsg);
      r.push_back (c (i));
    }
  return r;
}

// Which input an option belongs to; Fill only under the callers that may
// fill regions.
enum class scope { both, objects, drawing, fill };

// One option: its name in lower case, where it applies, and how its value
// is checked and taken.
struct optrow
{
  const char *name;
  scope where;
  void (*take) (Options &o, const octave_value &v);
};

const optrow optrows[] = {
  {"version", scope::both,
   [] (Options &o, const octave_value &v) {
     o.w.r12 = oneof (o, v, {"R2000", "R12"}, "Version must be 'R2000' or 'R12'.") == 1;
   }},
  {"ltscale", scope::both,
   [] (Options &o, const octave_value &v) {
     o.w.ltscale = positive (o, v, "LTScale must be a positive finite scalar.");
   }},
  {"fill", scope::fill,
   [] (Options &o, const octave_value &v) {
     if (! v.islogical () || v.numel () != 1)
       o.refuse ("Fill must be true or false.");
     o.w.fill = v.bool_value ();
   }},
  {"layer", scope::objects,
   [] (Options &o, const octave_value &v) {
     o.layer = perobject (o, v, ischarrow, "Layer must be a non-empty character vector.",
                          "Layer must be a non-empty character vector or a cell array of one "
                          "per object.");
   }},
  {"linetype", scope::objects,
   [] (Options &o, const octave_value &v) {
     o.ltype = perobject (o, v, ischarrow, "Linetype must be a non-empty character vector.",
                          "Linetype must be a non-empty character vector or a cell array of "
                          "one per object.");
   }},
  {"colour", scope::objects,
   [] (Options &o, const octave_value &v) {
     o.colour = perobject (o, v, colourindex, "Colour must be an integer from 1 to 256.",
                           "Colour must be an integer from 1 to 256 or a cell array of one "
                           "per object.");
   }},
  {"blocks", scope::drawing,
   [] (Options &o, const octave_value &v) {
     o.w.blocksexpand =
       oneof (o, v, {"reference", "expand"}, "Blocks must be 'reference' or 'expand'.") == 1;
   }},
  {"dimensions", scope::drawing,
   [] (Options &o, const octave_value &v) {
     o.w.dimexplode =
       oneof (o, v, {"associative", "explode"}, "Dimensions must be 'associative' or 'explode'.")
       == 1;
   }},
  {"dimscale", scope::drawing,
   [] (Options &o, const octave_value &v) {
     o.w.dimscale = positive (o, v, "DimScale must be a positive finite scalar.");
   }},
};

bool applies (scope where, bool drawing, bool fillok)
{
  switch (where)
    {
    case scope::both:
      return true;
    case scope::objects:
      return ! drawing;
    case scope::drawing:
      return drawing;
    case scope::fill:
      return fillok;
    }
  return false;
}

// The row of an option name, or nullptr when the name is unknown or belongs
// to the other kind of input.
const optrow *findoption (const std::string &name, bool drawing, bool fillok)
{
  for (const optrow &r : optrows)
    if (sameword (name, r.name) && applies (r.where, drawing, fillok))
      return &r;
  return nullptr;
}

// Asks the package for a linetype's dashes and description. Its errors are
// swallowed (the record then has no dashes); an interrupt is not.
void dashesof (const std::string &name, std::vector<double> &dashes, std::string &description)
{
  try
    {
      const octave_value_list r = calls ("draw.linetype", ovl (name), 2);
      std::vector<double> d;
      if (r.length () > 0 && r (0).is_defined ())
        {
          const NDArray a = r (0).array_value ();
          d.assign (a.data (), a.data () + a.numel ());
        }
      if (r.length () > 1 && r (1).is_defined () && r (1).is_string ())
        description = r (1).string_value ();
      dashes = d;
    }
  catch (const octave::execution_exception &)
    {
      recover ();
    }
}

// One geometry object in the writer's entities.
void objectitems (Writer &w, const octave_value &obj, const std::string &cls, const Attr &attr)
{
  if (cls == "geom.Polyline")
    polyitem (w, w.entities, obj, attr);
  else if (cls == "geom.Spline")
    splineobjitem (w, w.entities, obj, attr, true);
  else if (cls == "geom.Path")
    {
      const dxf::Frame f = ucsframe (prop (obj, "UCS"));
      const std::vector<int> list = pathitems (w, w.entities, obj, attr);
      groupof (w, list, w.xdataframe ("geom.Path", f, true));
    }
  else
    {
      const dxf::Frame f = ucsframe (prop (obj, "UCS"));
      const std::vector<int> list =
        regionitems (w, w.entities, obj, attr, w.opts.fill, true, "SOLID", 0, 1, true);
      groupof (w, list, w.xdataframe ("geom.Region", f, true));
    }
}

}

octave_value_list cmdwrite (const arglist &args, const std::string &caller)
{
  const octave_value &fv = args (1);
  if (! ischarrow (fv))
    fail (caller, "FILE must be a non-empty character vector.");
  const std::string file = fv.string_value ();
  if (file.size () < 4 || ! sameword (std::string_view (file).substr (file.size () - 4), ".dxf"))
    fail (caller, "FILE must end in .dxf.");

  const octave_value &cv = args (2);
  if (! cv.iscell ())
    fail (caller, objectsmsg);
  const Cell c = cv.cell_value ();
  const Cell opts = args (3).cell_value ();
  if (opts.numel () % 2 != 0)
    fail (caller, "Name/Value arguments must come in pairs.");

  const octave_idx_type n = c.numel ();
  const bool drawing = n == 1 && c (0).class_name () == "draw.Drawing";
  const bool percell = caller == "geom.write";
  const bool fillok = percell || caller == "geom.Region.write";

  std::vector<std::string> classes;
  classes.reserve (drawing ? 0 : n);
  if (! drawing)
    for (octave_idx_type k = 0; k < n; k++)
      {
        const std::string cls = c (k).class_name ();
        if (cls != "geom.Polyline" && cls != "geom.Spline" && cls != "geom.Path"
            && cls != "geom.Region")
          fail (caller, percell ? objectsmsg : "invalid object.");
        classes.push_back (cls);
      }

  const octave_idx_type each = drawing ? 0 : n;
  Options o {caller,
             each,
             percell,
             {},
             std::vector<octave_value> (each, octave_value ("0")),
             std::vector<octave_value> (each, octave_value ("CONTINUOUS")),
             std::vector<octave_value> (each, octave_value (256.0))};
  for (octave_idx_type k = 0; k < opts.numel (); k += 2)
    {
      if (! ischarrow (opts (k)))
        fail (caller, "option names must be character vectors.");
      const std::string given = opts (k).string_value ();
      const optrow *row = findoption (given, drawing, fillok);
      if (! row)
        fail (caller, "unknown option '" + given + "'.");
      row->take (o, opts (k + 1));
    }

  Writer w (o.w);
  w.dashlookup = dashesof;
  try
    {
      if (drawing)
        drawingwrite (w, c (0), caller);
      else
        {
          // Most objects make one entity; growing by doubling moves every
          // item, and fresh memory is paid per page.
          w.entities.reserve (n);
          hugepages (w.entities.data (), n * sizeof (dxf::Item));
          for (octave_idx_type k = 0; k < n; k++)
            {
              if (o.w.r12 && classes[k] != "geom.Polyline")
                refuser12 (caller, classes[k]);
              const Attr attr {o.layer[k].string_value (), o.ltype[k].string_value (),
                               o.colour[k].int_value (), -1};
              objectitems (w, c (k), classes[k], attr);
            }
        }
    }
  catch (const dxf::nonfinite &)
    {
      fail (caller, dxf::nonfinitetext);
    }
  putwhole (file, w.text (caller), caller);
  return octave_value_list ();
}

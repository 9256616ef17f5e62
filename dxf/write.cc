// __dxf__ ("write", FILE, C, OPTS, CALLER): the package's geometry objects
// to one ASCII DXF file. The options are checked here, the objects become
// writer items, the whole text is composed in memory, and only then is the
// file opened and written in one piece: any failure before leaves an
// existing file as it was.
#include <cmath>
#include <string>
#include <vector>

#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/parse.h>
#include <octave/quit.h>

#include "commands.h"
#include "failure.h"
#include "frames.h"
#include "items.h"
#include "props.h"
#include "wholefile.h"
#include "writer.h"

using dxf::Attr;
using dxf::Writer;
using dxf::shown;

namespace {

// Used when C is not a cell at all, and under geom.write also for an element of another class.
const char *const objectsmsg =
  "C must be a cell array of geom.Polyline, geom.Spline, geom.Path and geom.Region objects.";

// Throws and never returns, so the checks below go on without an else. cmdwrite sets g_caller
// before it first calls this.
[[noreturn]] void fail (const std::string &sentence)
{
  throw dxf::failure (dxf::said (sentence));
}

// A 1-by-n character array with n of at least 1: the empty '' and a character matrix of several
// rows are refused.
bool ischarrow (const octave_value &v)
{
  return v.is_string () && v.ndims () == 2 && v.rows () == 1 && v.numel () >= 1;
}

// A logical or a character is not numeric to Octave, so true is not taken as colour 1. NaN and the
// infinities stop at isfinite. 256, by layer, is the upper end and also the default in cmdwrite.
bool colourindex (const octave_value &v)
{
  if (! v.isnumeric () || v.iscomplex () || v.numel () != 1)
    return false;
  const double x = v.double_value ();
  return std::isfinite (x) && x == std::floor (x) && x >= 1 && x <= 256;
}

// LTScale and DimScale share this test. Zero, negative values, NaN, the infinities, logicals and
// arrays are refused.
bool positivescalar (const octave_value &v)
{
  if (! v.isnumeric () || v.iscomplex () || v.numel () != 1)
    return false;
  const double x = v.double_value ();
  return std::isfinite (x) && x > 0;
}

// Only the ASCII letters change, whatever the locale, so the bytes of a multibyte character pass
// through untouched.
std::string lower (std::string s)
{
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = char (c - 'A' + 'a');
  return s;
}

// One value per object: the value itself for all, or (under geom.write
// only) a cell of one per object.
std::vector<octave_value> perobject (const octave_value &v, octave_idx_type n, bool percell,
                                     bool (*test) (const octave_value &), const char *msg,
                                     const char *cellmsg)
{
  // The value as a whole is tried first. A cell passes none of the tests used here, so it can only
  // go on to the branch below. With three objects, the layer 'Walls' gives three entries 'Walls'.
  if (test (v))
    return std::vector<octave_value> (n, v);
  if (! percell)
    fail (msg);
  // Only the count matters, not the shape: three objects take a 1-by-3 or a 3-by-1 cell. An empty
  // cell is accepted when there are no objects.
  if (! v.iscell () || v.numel () != n)
    fail (cellmsg);
  const Cell c = v.cell_value ();
  std::vector<octave_value> r;
  for (octave_idx_type i = 0; i < n; i++)
    {
      // One bad element refuses the whole option, so the result holds exactly n values that passed
      // the test, and cmdwrite can index it by object without further checks.
      if (! test (c(i)))
        fail (cellmsg);
      r.push_back (c(i));
    }
  return r;
}

// Takes class names as well as short kinds and turns both into a noun with its article. A kind
// that matches no branch stands in the sentence as it came.
[[noreturn]] void refuser12 (const std::string &kind)
{
  std::string what = kind;
  if (kind == "path" || kind == "geom.Path")
    what = "a path";
  else if (kind == "spline" || kind == "geom.Spline")
    what = "a spline";
  else if (kind == "region" || kind == "geom.Region")
    what = "a region";
  else if (kind == "hatch")
    what = "a hatch";
  else if (kind == "ellipse")
    what = "an ellipse";
  fail ("R12 cannot hold " + what + ".");
}

// Asks the package for a linetype's dashes and description. Its errors are
// swallowed (the record then has no dashes); an interrupt is not.
void dashesof (const std::string &name, std::vector<double> &dashes, std::string &description)
{
  try
    {
      const octave_value_list r = octave::feval ("draw.linetype", ovl (name), 2);
      // Filled apart and handed over as the last step, so an error while either result is
      // converted leaves the caller's dashes as they were.
      std::vector<double> d;
      if (r.length () > 0 && r(0).is_defined ())
        {
          const NDArray a = r(0).array_value ();
          d.assign (a.data (), a.data () + a.numel ());
        }
      if (r.length () > 1 && r(1).is_defined () && r(1).is_string ())
        description = r(1).string_value ();
      dashes = d;
    }
  catch (const octave::execution_exception &)
    {
      // The error was caught in C++ rather than by Octave's own loop, so the interpreter has to be
      // reset before the write goes on.
      octave::interpreter::the_interpreter ()->recover_from_exception ();
    }
}

void writefile (const std::string &file, const std::string &text)
{
  // A name with a NUL byte, a folder, a FIFO or a device is never opened
  // for writing (a FIFO would block until some reader came).
  const fileresult r = writewhole (file, text);
  // Three outcomes: ok returns, failed is reported as a write error, and any other result as a
  // file that could not be opened.
  if (r == fileresult::ok)
    return;
  if (r == fileresult::failed)
    fail ("cannot write '" + shown (file) + "'.");
  fail ("cannot open '" + shown (file) + "' for writing.");
}

// One geometry object in the writer's entities.
void objectitems (Writer &w, const octave_value &obj, const std::string &cls, const Attr &attr)
{
  // cmdwrite lets only four class names through, so the last else can take geom.Region for
  // granted. A new class needs a branch here as well as in that check.
  if (cls == "geom.Polyline")
    polyitem (w, w.entities, obj, attr);
  else if (cls == "geom.Spline")
    splineobjitem (w, w.entities, obj, attr, true);
  else if (cls == "geom.Path")
    {
      // A path may give several entities. Their list goes to groupof together with the class name
      // and the UCS frame as extended data, which ties them together as one object.
      const dxf::Frame f = ucsframe (prop (obj, "UCS"));
      const std::vector<int> list = pathitems (w, w.entities, obj, attr);
      groupof (w, list, w.xdataframe ("geom.Path", f, true));
    }
  else
    {
      const dxf::Frame f = ucsframe (prop (obj, "UCS"));
      const std::vector<int> list = regionitems (w, w.entities, obj, attr, w.opts.fill, true,
                                                 "SOLID", 0, 1, true);
      groupof (w, list, w.xdataframe ("geom.Region", f, true));
    }
}

}

void cmdwrite (const octave_value_list &args, octave_value_list &)
{
  // Raised with error rather than fail, because the caller's name is itself one of the arguments
  // and has not been read yet.
  if (args.length () != 5)
    error ("__dxf__: invalid number of input arguments.");
  dxf::g_caller = args(4).string_value ();
  const std::string &caller = dxf::g_caller;

  const octave_value &fv = args(1);
  if (! ischarrow (fv))
    fail ("FILE must be a non-empty character vector.");
  const std::string file = fv.string_value ();
  // The length is tested first: for a name under four bytes the unsigned subtraction would wrap
  // and substr would throw. The comparison ignores case, so plan.DXF passes.
  if (file.size () < 4 || lower (file.substr (file.size () - 4)) != ".dxf")
    fail ("FILE must end in .dxf.");

  const octave_value &cv = args(2);
  if (! cv.iscell ())
    fail (objectsmsg);
  const Cell c = cv.cell_value ();
  const Cell opts = args(3).cell_value ();
  if (opts.numel () % 2 != 0)
    fail ("Name/Value arguments must come in pairs.");

  const octave_idx_type n = c.numel ();
  // A drawing counts only as the sole element of C. Next to other objects it fails the class check
  // below like any foreign class.
  const bool drawing = n == 1 && c(0).class_name () == "draw.Drawing";
  // These two flags depend on the calling function: a cell of one value per object is for
  // geom.write, and Fill also for geom.Region.write. For other callers Fill ends as an unknown
  // option.
  const bool percell = caller == "geom.write";
  const bool fillok = percell || caller == "geom.Region.write";

  std::vector<std::string> classes;
  if (! drawing)
    for (octave_idx_type k = 0; k < n; k++)
      {
        const std::string cls = c(k).class_name ();
        if (cls != "geom.Polyline" && cls != "geom.Spline" && cls != "geom.Path"
            && cls != "geom.Region")
          fail (percell ? objectsmsg : "invalid object.");
        classes.push_back (cls);
      }

  dxf::WOpts wo;
  // The defaults, one per object: layer 0, a continuous line and colour 256, by layer. A drawing
  // gets empty lists, as the options that fill them are refused for it.
  std::vector<octave_value> layer (drawing ? 0 : n, octave_value ("0"));
  std::vector<octave_value> ltype (drawing ? 0 : n, octave_value ("CONTINUOUS"));
  std::vector<octave_value> colour (drawing ? 0 : n, octave_value (256.0));
  // Pairs are taken in order, so when a name is repeated the last value holds, though each one is
  // checked. The even count tested above keeps k + 1 in range.
  for (octave_idx_type k = 0; k < opts.numel (); k += 2)
    {
      const octave_value &nv = opts(k);
      const octave_value &v = opts(k + 1);
      if (! ischarrow (nv))
        fail ("option names must be character vectors.");
      const std::string given = nv.string_value ();
      const std::string name = lower (given);
      if (name == "version")
        {
          // A value that is not a character row becomes an empty string, which matches neither
          // version, so one message serves both kinds of mistake.
          const std::string s = ischarrow (v) ? dxf::upper (v.string_value ()) : "";
          if (s != "R12" && s != "R2000")
            fail ("Version must be 'R2000' or 'R12'.");
          wo.r12 = s == "R12";
        }
      else if (name == "ltscale")
        {
          if (! positivescalar (v))
            fail ("LTScale must be a positive finite scalar.");
          wo.ltscale = v.double_value ();
        }
      else if (name == "fill" && fillok)
        {
          if (! v.islogical () || v.numel () != 1)
            fail ("Fill must be true or false.");
          wo.fill = v.bool_value ();
        }
      else if (name == "layer" && ! drawing)
        layer = perobject (v, n, percell, ischarrow,
                           "Layer must be a non-empty character vector.",
                           "Layer must be a non-empty character vector or a cell array of "
                           "one per object.");
      else if (name == "linetype" && ! drawing)
        ltype = perobject (v, n, percell, ischarrow,
                           "Linetype must be a non-empty character vector.",
                           "Linetype must be a non-empty character vector or a cell array "
                           "of one per object.");
      else if (name == "colour" && ! drawing)
        colour = perobject (v, n, percell, colourindex,
                            "Colour must be an integer from 1 to 256.",
                            "Colour must be an integer from 1 to 256 or a cell array of one "
                            "per object.");
      else if (name == "blocks" && drawing)
        {
          const std::string s = ischarrow (v) ? lower (v.string_value ()) : "";
          if (s != "reference" && s != "expand")
            fail ("Blocks must be 'reference' or 'expand'.");
          wo.blocksexpand = s == "expand";
        }
      else if (name == "dimensions" && drawing)
        {
          const std::string s = ischarrow (v) ? lower (v.string_value ()) : "";
          if (s != "associative" && s != "explode")
            fail ("Dimensions must be 'associative' or 'explode'.");
          wo.dimexplode = s == "explode";
        }
      else if (name == "dimscale" && drawing)
        {
          if (! positivescalar (v))
            fail ("DimScale must be a positive finite scalar.");
          wo.dimscale = v.double_value ();
        }
      else
        fail ("unknown option '" + given + "'.");
    }

  if (drawing)
    fail ("writing a draw.Drawing is not available in this version.");

  Writer w (wo);
  // Set before the first object is added, so the lookup is in place whenever the writer comes to
  // need a linetype's dashes.
  w.dashlookup = dashesof;
  for (octave_idx_type k = 0; k < n; k++)
    {
      // Checked object by object, just before its items are built. Earlier objects may already be
      // in the writer, but nothing has reached the disk.
      if (wo.r12 && classes[k] != "geom.Polyline")
        refuser12 (classes[k]);
      // The conversions cannot meet a wrong type, since each value is a default or passed its test
      // above. The final -1 is the lineweight by layer, for which no group is written.
      const Attr attr {layer[k].string_value (), ltype[k].string_value (),
                       colour[k].int_value (), -1};
      objectitems (w, c(k), classes[k], attr);
    }
  writefile (file, w.text ());
}

// STEP files: one shape with per-solid colours and names, written and read.
#include <cmath>

#include "commands.h"
#include "shapevalue.h"
#include "step.h"
#include "stepcommands.h"

// The text is passed as an argument to "%s", so a percent sign in it is not read as a format.
void warnnow (const std::string &text)
{
  warning ("%s", text.c_str ());
}

std::vector<solid::rgb> tocolours (const octave_value &value, const std::string &caller)
{
  const Matrix m = value.matrix_value ();
  // A matrix without rows passes whatever its width, so [] means no colours.
  if (m.rows () > 0 && m.cols () < 3)
    callererror (caller, "colour rows need three columns.");
  std::vector<solid::rgb> out (m.rows ());
  for (octave_idx_type i = 0; i < m.rows (); i++)
    {
      // The range test is written as a negation because NaN fails both comparisons: (0.5, NaN, 0)
      // is refused, while (NaN, 7, 7) passes, since a NaN red skips the test for the whole row.
      out[i] = {m (i, 0), m (i, 1), m (i, 2)};
      // A NaN red leaves the solid uncoloured; Open CASCADE's own refusal of
      // anything else out of range speaks of its internals.
      if (! std::isnan (m (i, 0)))
        for (int c = 0; c < 3; c++)
          if (! (m (i, c) >= 0 && m (i, c) <= 1))
            callererror (caller, "colour values must lie between 0 and 1.");
    }
  return out;
}

std::vector<std::string> tonames (const octave_value &value)
{
  // [] says "no names" as well as {} does.
  if (value.isempty ())
    return {};
  const Cell c = value.cell_value ();
  std::vector<std::string> out (c.numel ());
  for (octave_idx_type i = 0; i < c.numel (); i++)
    out[i] = c (i).string_value ();
  return out;
}

octave_value fromcolours (const solid::solidset &s)
{
  // The flag decides, not the row count: solids that all lack a colour give a 0x0 matrix, not rows
  // of NaN.
  if (! s.coloured)
    return Matrix ();
  Matrix m (s.colours.size (), 3);
  for (std::size_t i = 0; i < s.colours.size (); i++)
    for (int c = 0; c < 3; c++)
      m (i, c) = s.colours[i][c];
  return m;
}

octave_value fromnames (const solid::solidset &s)
{
  if (! s.named)
    return Cell ();
  Cell c (s.names.size (), 1);
  for (std::size_t i = 0; i < s.names.size (); i++)
    c (i) = s.names[i];
  return c;
}

namespace cmd {

octave_value_list writestep (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const std::string file = a (3).string_value ();
  const std::string name = a (4).string_value ();
  const std::vector<solid::rgb> colours = tocolours (a (5), caller);
  const std::vector<std::string> names = tonames (a (6));
  // Tested after every argument has been read, so an error in the colours or names is raised
  // before this one.
  if (shape.IsNull ())
    callererror (caller, "the shape is empty; there is nothing to write.");
  solid::writestep (shape, file, name, colours, names, caller);
  return octave_value_list ();
}

octave_value_list readstep (const arglist &a, const std::string &caller)
{
  // warnnow is handed over as a callback, so readstep can warn while it is still at work.
  const solid::solidset s = solid::readstep (a (2).string_value (), caller, warnnow);
  // One cell carries the three results, in the order shape data, colours, names.
  Cell out (1, 3);
  out (0) = todata (s.shape);
  out (1) = fromcolours (s);
  out (2) = fromnames (s);
  return ovl (out);
}

}

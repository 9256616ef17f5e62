/*
 * Connects the reader to Octave: the argument check leads to loadreader, which installs the hooks
 * for warnings, interrupts and code pages and then loads. The other functions turn points, texts
 * and the skip summary into matrices and cells for the commands to return.
 */
#include "reading.h"

#include <octave/quit.h>

#include "package.h"

void readfile (dxf::Reader &r, const octave_value &file, const std::string &caller)
{
  // error does not return, so loading starts only with a checked argument.
  if (! file.is_string () || file.ndims () != 2 || file.rows () != 1 || file.numel () < 1)
    error ("%s: FILE must be a non-empty character vector.", caller.c_str ());
  r.acadver = "AC1009";
  r.scale = 1.0;
  loadreader (r, file.string_value (), caller);
}

void loadreader (dxf::Reader &r, const std::string &path, const std::string &caller)
{
  // The message goes through "%s" so that a percent sign in it is not read as a format.
  r.hooks.warn = [] (const std::string &m) { warning ("%s", m.c_str ()); };
  r.hooks.poll = [] () { octave_quit (); };
  // Reports failure by returning false; out is written only when the conversion succeeds.
  r.hooks.recode = [] (const std::string &bytes, const std::string &cp, std::string &out) {
    uint8NDArray raw (dim_vector (1, bytes.size ()));
    // The cast keeps bytes above 127: as a negative char they would saturate to 0 in octave_uint8.
    for (std::size_t i = 0; i < bytes.size (); i++)
      raw (i) = octave_uint8 (static_cast<unsigned char> (bytes[i]));
    try
      {
        const octave_value t = call ("native2unicode", ovl (raw, cp));
        out = t.string_value ();
        return true;
      }
    catch (const octave::execution_exception &)
      {
        recover ();
        return false;
      }
  };
  r.load (path, caller);
}

Matrix ptsmat (const std::vector<dxf::V3> &points)
{
  Matrix m (points.size (), 3);
  for (std::size_t i = 0; i < points.size (); i++)
    {
      m (i, 0) = points[i].x;
      m (i, 1) = points[i].y;
      m (i, 2) = points[i].z;
    }
  return m;
}

Cell cellof (const std::vector<octave_value> &values)
{
  Cell c (1, values.size ());
  for (std::size_t i = 0; i < values.size (); i++)
    c (i) = values[i];
  return c;
}

Cell textcell (const std::vector<std::string> &texts)
{
  Cell c (1, texts.size ());
  for (std::size_t i = 0; i < texts.size (); i++)
    c (i) = octave_value (texts[i]);
  return c;
}

Cell labelcell (const dxf::Skips &s)
{
  return textcell (s.labels);
}

// Entry i counts the label at entry i of labelcell.
RowVector countrow (const dxf::Skips &s)
{
  RowVector v (s.counts.size ());
  for (std::size_t i = 0; i < s.counts.size (); i++)
    v (i) = s.counts[i];
  return v;
}

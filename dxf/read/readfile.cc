/*
 * Checks the FILE argument, sets the reader's defaults and hands the path to loadreader; a bad
 * argument stops before loading.
 */
#include "readfile.h"

#include "reading.h"

void readfile (dxf::Reader &r, const octave_value &file, const std::string &caller)
{
  if (! file.is_string () || file.ndims () != 2 || file.rows () != 1 || file.numel () < 1)
    error ("%s: FILE must be a non-empty character vector.", caller.c_str ());
  r.acadver = "AC1009";
  r.scale = 1.0;
  loadreader (r, file.string_value (), caller);
}

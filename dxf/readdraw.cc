// __dxf__ ("readdraw", FILE, CALLER): not built yet; the argument count and
// the caller name are taken as the finished command will take them.
#include <string>

#include "commands.h"
#include "failure.h"

void cmdreaddraw (const octave_value_list &args, octave_value_list &)
{
  if (args.length () != 3)
    error ("__dxf__: invalid number of input arguments.");
  dxf::g_caller = args(2).string_value ();
  error ("%s: the readdraw command is not available yet.", dxf::g_caller.c_str ());
}

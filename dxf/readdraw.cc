// __dxf__ ("readdraw", FILE, CALLER): not built yet; the argument count and
// the caller name are taken as the finished command will take them.
#include "commands.h"

octave_value_list cmdreaddraw (const arglist &, const std::string &caller)
{
  error ("%s: the readdraw command is not available yet.", caller.c_str ());
}

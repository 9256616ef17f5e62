#include "dispatch.h"

#include "octcatch.h"

std::string commandword (const octave_value_list &args)
{
  if (args.length () == 0 || ! args (0).is_string ())
    error ("__dxf__: invalid number of input arguments.");
  return args (0).string_value ();
}

octave_value_list runrow (const octave_value_list &args, const cmdrow *row, const std::string &word)
{
  if (! row)
    error ("__dxf__: unknown command '%s'.", word.c_str ());
  if (! row->rule.fits (args.length ()))
    error ("__dxf__: invalid number of input arguments.");
  const arglist a (args, "__dxf__", word);
  // Empty until the command's own caller name is known: a foreign exception
  // before that is reported under the plug-in's name.
  std::string caller;
  return octcaught (
    caller,
    [&] () {
      if (a.length () > 1)
        caller = a (a.length () - 1).string_value ();
      return row->run (a, caller);
    },
    foreign::plain, "__dxf__");
}

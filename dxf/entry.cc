/*
 * Looks up the command word in a table and runs its function under a guard, which reports failures
 * under g_caller.
 */
#include "entry.h"

#include <string>

#include "failure.h"
#include "octcatch.h"

using dxf::g_caller;

void guarded (const std::function<void ()> &body)
{
  octcaught (g_caller, body, foreign::plain, "__dxf__");
}

octave_value_list dispatch (const octave_value_list &args, const cmdrow *rows, std::size_t n)
{
  if (args.length () == 0 || ! args(0).is_string ())
    error ("__dxf__: invalid number of input arguments.");
  const std::string word = args(0).string_value ();
  octave_value_list out;
  // Emptied before the command runs, so an error cannot carry the caller name of an earlier call.
  g_caller.clear ();
  command run = nullptr;
  for (std::size_t i = 0; i < n && ! run; i++)
    if (word == rows[i].word)
      run = rows[i].run;
  if (! run)
    error ("__dxf__: unknown command '%s'.", word.c_str ());
  guarded ([&] () { run (args, out); });
  return out;
}

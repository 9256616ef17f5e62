// __mesh__: the entry of the mesh plug-in. It checks the call, finds the
// command word and runs its command inside the guard.
#include <string>

#include <octave/oct.h>

#include "entry.h"
#include "octcatch.h"
#include "commands.h"

namespace {

// "section", "fit", "hull" and "crossings" read 5, 8, 4 and 4 arguments but
// have no checked count: a longer list is taken, a shorter one is a usage
// error.
const cmdrow commands[] = {
  {"read", exactly (5), cmd::read},
  {"write", exactly (9), cmd::write},
  {"write3mf", exactly (8), cmd::write3mf},        // FILE, NAMES, V, F, COLOURS, COMPONENTS
  {"read3mftree", exactly (4), cmd::read3mftree},  // FILE, ROOTNAME
  {"section", atleast (5), cmd::section},          // V, F, GAP
  {"fit", atleast (8), cmd::fit},
  {"hull", atleast (4), cmd::hull},            // P, ARCS
  {"crossings", atleast (4), cmd::crossings},  // P, CLOSED
  {"alive", exactly (3), cmd::alive},
};

}

DEFUN_DLD (__mesh__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {@dots{} =} __mesh__ (@var{cmd}, @var{caller}, @dots{})\n"
           "Undocumented internal function.\n"
           "@end deftypefn")
{
  if (args.length () < 2)
    print_usage ();
  const std::string word = args (0).string_value ();
  const std::string caller = args (1).string_value ();
  const cmdrow *row = findrow (commands, word);
  if (! row)
    error ("__mesh__: unknown command '%s'.", word.c_str ());
  if (! row->rule.fits (args.length ()))
    print_usage ();
  const arglist list (args, "__mesh__", word);
  return octcaught (caller, [&] () { return row->run (list, caller); });
}

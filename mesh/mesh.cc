// __mesh__: the entry of the mesh plug-in. It checks the call, finds the
// command word and turns every failure into an error under the caller's name.
#include <string>

#include <octave/oct.h>

#include "core/failure.h"
#include "octcatch.h"
#include "octmesh.h"

namespace {

struct row
{
  const char *word;
  int count;  // the exact number of arguments, or -1 when not checked
  command run;
};

const row table[] = {
  {"read", 5, cmd::read},
  {"write", 9, cmd::write},
  {"fit", -1, cmd::fit},
  {"alive", 3, cmd::alive},
};

const row &find (const std::string &word)
{
  for (const row &r : table)
    if (word == r.word)
      return r;
  error ("__mesh__: unknown command '%s'.", word.c_str ());
}

}

DEFUN_DLD (__mesh__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {@dots{} =} __mesh__ (@var{cmd}, @var{caller}, @dots{})\n"
           "Undocumented internal function.\n"
           "@end deftypefn")
{
  if (args.length () < 2)
    print_usage ();
  const std::string word = args(0).string_value ();
  const std::string caller = args(1).string_value ();
  const row &r = find (word);
  if (r.count >= 0 && args.length () != r.count)
    print_usage ();

  return octcaught (caller, [&] () { return r.run (args, caller); });
}

// __occt__: the entry of the solid-modelling plug-in. It checks the call,
// finds the command word and runs the command inside the crash guard.
#include <cstring>
#include <string>

#include <octave/oct.h>

#include "args.h"
#include "commands.h"
#include "guard.h"
#include "octcatch.h"

namespace {

struct row
{
  const char *word;
  command run;
};

// The primitives are found by the word's length first.
const row primitives[] = {
  {"box", cmd::box}, {"cone", cmd::cone}, {"wedge", cmd::wedge},
  {"torus", cmd::torus}, {"sphere", cmd::sphere}, {"cylinder", cmd::cylinder},
};

// The other words, in the order of the command table.
const row table[] = {
  {"place", cmd::place},
  {"fillet", cmd::fillet},
  {"chamfer", cmd::chamfer},
  {"shell", cmd::shell},
  {"fuse", cmd::fuse},
  {"cut", cmd::cut},
  {"common", cmd::common},
  {"translate", cmd::translate},
  {"rotate", cmd::rotate},
  {"mirror", cmd::mirror},
  {"scale", cmd::scale},
  {"gscale", cmd::gscale},
  {"compound", cmd::compound},
  {"section", cmd::section},
  {"volume", cmd::volume},
  {"area", cmd::area},
  {"centroid", cmd::centroid},
  {"bbox", cmd::bbox},
  {"strays", cmd::strays},
  {"valid", cmd::valid},
  {"count", cmd::count},
  {"tessellate", cmd::tessellate},
  {"points", cmd::points},
  {"version", cmd::version},
};

command find (const std::string &word)
{
  for (const row &r : primitives)
    if (word.size () == std::strlen (r.word) && word == r.word)
      return r.run;
  for (const row &r : table)
    if (word == r.word)
      return r.run;
  error ("__occt__: unknown command '%s'.", word.c_str ());
}

}

DEFUN_DLD (__occt__, args, ,
           "-*- texinfo -*-\n"
           " @deftypefn {} {@var{out} =} __occt__ (@var{cmd}, @var{caller}, @dots{})\n"
           "\n"
           "\n"
           "Run one Open CASCADE operation.  \n"
           "\n"
           "@var{cmd} names the operation and @var{caller} the function on whose behalf it runs, "
           "which is the name any error is raised under.  Shapes go in and come out as the uint8 "
           "bytes held by a @qcode{solid.Shape}.  The arguments are validated by the caller and "
           "are not checked again. \n"
           "\n"
           "This is a helper function for the @qcode{solid} namespace.  Do NOT use this function "
           "directly. \n"
           "\n"
           "@end deftypefn")
{
  if (args.length () < 2 || ! args(0).is_string () || ! args(1).is_string ())
    error ("__occt__: invalid number of input arguments.");
  const std::string word = args(0).string_value ();
  const std::string caller = args(1).string_value ();
  const arglist a (args, word);
  quiet ();

  octave_value result;
  octcaught (caller, [&] () { shielded (caller, [&] () { result = find (word) (a, caller); }); });
  return ovl (result);
}

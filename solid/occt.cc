// __occt__: the entry of the solid-modelling plug-in. It checks the call,
// finds the command word and runs the command inside the crash guard.
#include <string>

#include <octave/oct.h>

#include "commands.h"
#include "entry.h"
#include "guard.h"
#include "octavebreak.h"
#include "octcatch.h"

namespace {

// A command reads its operands in its own order, each when it needs it, so
// that a bad shape read first is reported before a missing later operand.
// Its rule is therefore the count up to the first position it reads: a
// shorter call would fail on that read anyway, the same way. Extra operands
// are ignored.
const cmdrow table[] = {
  {"box", atleast (3), cmd::box},
  {"cone", atleast (3), cmd::cone},
  {"wedge", atleast (3), cmd::wedge},
  {"torus", atleast (3), cmd::torus},
  {"sphere", atleast (3), cmd::sphere},
  {"cylinder", atleast (3), cmd::cylinder},
  {"polyhedron", atleast (3), cmd::polyhedron},
  {"surface", atleast (3), cmd::surface},
  {"place", atleast (4), cmd::place},
  {"extrude", atleast (3), cmd::extrude},
  {"revolve", atleast (3), cmd::revolve},
  {"loft", atleast (3), cmd::loft},
  {"sweep", atleast (3), cmd::sweep},
  {"helix", atleast (3), cmd::helix},
  {"fillet", atleast (3), cmd::fillet},
  {"chamfer", atleast (3), cmd::chamfer},
  {"fullround", atleast (3), cmd::fullround},
  {"shell", atleast (3), cmd::shell},
  {"knurl", atleast (3), cmd::knurl},
  {"fuse", atleast (2), cmd::fuse},
  {"cut", atleast (3), cmd::cut},
  {"common", atleast (3), cmd::common},
  {"translate", atleast (4), cmd::translate},
  {"rotate", atleast (6), cmd::rotate},
  {"mirror", atleast (5), cmd::mirror},
  {"scale", atleast (5), cmd::scale},
  {"gscale", atleast (4), cmd::gscale},
  {"compound", atleast (2), cmd::compound},
  {"section", atleast (4), cmd::section},
  {"projection", atleast (4), cmd::projection},
  {"faces2d", atleast (3), cmd::faces2d},
  {"region2d", atleast (3), cmd::region2d},
  {"offset2d", atleast (6), cmd::offset2d},
  {"volume", atleast (3), cmd::volume},
  {"area", atleast (3), cmd::area},
  {"centroid", atleast (3), cmd::centroid},
  {"bbox", atleast (3), cmd::bbox},
  {"edges", atleast (3), cmd::edges},
  {"faces", atleast (3), cmd::faces},
  {"loopcheck", atleast (3), cmd::loopcheck},
  {"strays", atleast (3), cmd::strays},
  {"valid", atleast (3), cmd::valid},
  {"count", atleast (4), cmd::count},
  {"writestep", atleast (3), cmd::writestep},
  {"tessellate", atleast (3), cmd::tessellate},
  {"points", atleast (3), cmd::points},
  {"writeassembly", atleast (3), cmd::writeassembly},
  {"readassembly", atleast (3), cmd::readassembly},
  {"readstep", atleast (3), cmd::readstep},
  {"version", atleast (2), cmd::version},
};

// Open CASCADE's failures and crashes take the caller's name inside the
// shield; whatever else escapes a command is worded by the catch rule.
octave_value_list guarded (command run, const arglist &a, const std::string &caller)
{
  solid::quiet ();
  return octcaught (caller, [&] () {
    octave_value_list out;
    interruptible ([&] () { solid::shielded (caller, [&] () { out = run (a, caller); }); });
    return out;
  });
}

// WORD, CALLER, ...: a short call is refused before anything is read, a
// command's operands missing as too few for its word.
const entrypolicy policy = {"__occt__", 0, 1, 2, refusal::invalid, refusal::toofew, guarded};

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
  return enter (args, policy, table);
}

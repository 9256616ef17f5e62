// __mesh__: the entry of the mesh plug-in, its command words.
#include <string>

#include <octave/oct.h>

#include "entry.h"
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

// WORD, CALLER, ...: a short call and a count a command does not take are
// Octave's usage message; no foreign exception leaves the catch rule.
const entrypolicy policy = {"__mesh__", 0, 1, 2, refusal::usage, refusal::usage, nullptr};

}

DEFUN_DLD (__mesh__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {@dots{} =} __mesh__ (@var{cmd}, @var{caller}, @dots{})\n"
           "Undocumented internal function.\n"
           "@end deftypefn")
{
  return enter (args, policy, commands);
}

#include "dispatch.h"

#include "octcatch.h"

namespace {

// A foreign exception's text follows the caller plainly; with no caller yet
// it is reported under the plug-in's name.
octave_value_list guarded (command run, const arglist &a, const std::string &caller)
{
  return octcaught (
    caller, [&] () { return run (a, caller); }, foreign::plain, "__dxf__");
}

}

// WORD, ..., CALLER: every refusal of the call is the plug-in's "invalid
// number of input arguments.".
const entrypolicy dxfpolicy = {"__dxf__", 0, -1, 1, refusal::invalid, refusal::invalid, guarded};

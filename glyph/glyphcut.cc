// __glyphcut__: a line of text in an installed font as shape data and its box.
// The entry checks the call and runs its one command inside the guard; the
// outlines themselves are built in outline.cc.
#include <array>
#include <string>

#include <octave/oct.h>

#include "entry.h"
#include "guard.h"
#include "octcatch.h"
#include "shapevalue.h"
#include "outline.h"

namespace {

octave_value boxrow (const std::array<double, 4> &box)
{
  RowVector row (4);
  for (int i = 0; i < 4; i++)
    row (i) = box[i];
  return octave_value (row);
}

// caller, text, font, style, height, strict: [data, box].
octave_value_list glyphcut (const arglist &a, const std::string &caller)
{
  glyph::request r;
  r.caller = caller;
  r.text = a (1).string_value ();
  r.font = a (2).string_value ();
  r.style = a (3).int_value ();
  r.height = a (4).double_value ();
  r.strict = a (5).bool_value ();
  const glyph::outline o = glyph::finish (glyph::build (r));
  return ovl (todata (o.shape), boxrow (o.box));
}

// The call has no command word: its one row is named for the plug-in, and
// the caller comes first.
const cmdrow table[] = {
  {"__glyphcut__", exactly (6), glyphcut},
};

// Measuring the result and writing its bytes can fail inside Open CASCADE
// too: they run under the same guard as the building.
octave_value_list guarded (command run, const arglist &a, const std::string &caller)
{
  return octcaught (caller, [&] () {
    octave_value_list out;
    solid::shielded (
      caller, [&] () { out = run (a, caller); }, glyph::couldnot);
    return out;
  });
}

// CALLER, ...: no word, and a count other than six is Octave's usage message.
const entrypolicy policy = {"__glyphcut__", -1, 0, 0, refusal::usage, refusal::usage, guarded};

}

DEFUN_DLD (__glyphcut__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {[@var{data}, @var{box}] =} __glyphcut__ (@var{caller}, @dots{})\n"
           "Undocumented internal function.\n"
           "@end deftypefn")
{
  return enter (args, policy, table);
}

// __glyphcut__: a line of text in an installed font as shape data and its box.
// The entry checks the call, reads the arguments and runs the work inside the
// guard; the outlines themselves are built in outline.cc.
#include <string>

#include <octave/oct.h>

#include "octcatch.h"
#include "octshape.h"
#include "outline.h"

namespace {

glyph::request readargs (const octave_value_list &args)
{
  glyph::request r;
  r.caller = args(0).string_value ();
  r.text = args(1).string_value ();
  r.font = args(2).string_value ();
  r.style = args(3).int_value ();
  r.height = args(4).double_value ();
  r.strict = args(5).bool_value ();
  return r;
}

octave_value boxrow (const std::array<double, 4> &box)
{
  RowVector row (4);
  for (int i = 0; i < 4; i++)
    row(i) = box[i];
  return octave_value (row);
}

}

DEFUN_DLD (__glyphcut__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {[@var{data}, @var{box}] =} __glyphcut__ (@var{caller}, @dots{})\n"
           "Undocumented internal function.\n"
           "@end deftypefn")
{
  if (args.length () != 6)
    print_usage ();
  const glyph::request r = readargs (args);

  octave_value data, box;
  // Measuring the result and writing its bytes can fail inside Open
  // CASCADE too: they run under the same guard as the building.
  octcaught (r.caller, [&] ()
    {
      shielded (r.caller, [&] ()
        {
          const glyph::outline o = glyph::finish (glyph::build (r));
          data = todata (o.shape);
          box = boxrow (o.box);
        }, glyph::couldnot);
    });
  return ovl (data, box);
}

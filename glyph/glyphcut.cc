// __glyphcut__: a line of text in an installed font as shape data and its box.
// The entry checks the call, reads the arguments and runs the work inside the
// guard; the outlines themselves are built in outline.cc.
#include <new>
#include <string>

#include <octave/oct.h>
#include <octave/quit.h>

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
  try
    {
      // Measuring the result and writing its bytes can fail inside Open
      // CASCADE too: they run under the same shelter as the building.
      glyph::sheltered (r.caller, [&] ()
        {
          const glyph::outline o = glyph::finish (glyph::build (r));
          data = todata (o.shape);
          box = boxrow (o.box);
        });
    }
  catch (const octave::execution_exception &) { throw; }
  catch (const octave::interrupt_exception &) { throw; }
  catch (const octave::exit_exception &) { throw; }
  catch (const std::bad_alloc &) { throw; }
  catch (const failure &f)
    {
      error ("%s", f.what ());
    }
  catch (const std::exception &e)
    {
      error ("%s: unexpected failure: %s.", r.caller.c_str (), e.what ());
    }
  catch (...)
    {
      error ("%s: unexpected failure.", r.caller.c_str ());
    }
  return ovl (data, box);
}

// __octcaught__: a test-only module that throws on demand inside octcaught,
// so that a script sees what Octave makes of it. Never shipped.
//
// __octcaught__ (KIND, TEXT, CALLER, STYLE, NOBODY) throws inside octcaught:
//   'std'        std::runtime_error (TEXT)
//   'other'      an int
//   'failure'    failure (TEXT)
//   'late'       sets the caller to TEXT, then std::runtime_error ("late")
//   'error'      Octave's error with the message TEXT
//   'alloc'      std::bad_alloc
//   'interrupt'  an interrupt thrown by liboctave, as for Ctrl-C
//   'exit'       Octave's exit (3), thrown by liboctinterp
// STYLE is 'worded' or 'plain'; an empty NOBODY passes no name.
// With two outputs, [WHAT, DETAIL] tells what left octcaught, caught here
// before Octave sees it: 'error' and its message, 'interrupt', 'exit' and
// its status, 'alloc', or 'foreign' for anything else.
#include <new>
#include <stdexcept>
#include <string>

#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/parse.h>
#include <octave/quit.h>

#include "octcatch.h"

namespace {

void raise (const std::string &kind, const std::string &text, std::string &caller)
{
  if (kind == "std")
    throw std::runtime_error (text);
  if (kind == "other")
    throw 42;
  if (kind == "failure")
    throw failure (text);
  if (kind == "late")
    {
      caller = text;
      throw std::runtime_error ("late");
    }
  if (kind == "error")
    error ("%s", text.c_str ());
  if (kind == "alloc")
    throw std::bad_alloc ();
  if (kind == "interrupt")
    {
      octave_interrupt_state = 1;
      octave_signal_caught = 1;
      octave_quit ();
    }
  if (kind == "exit")
    octave::feval ("exit", ovl (3));
  error ("__octcaught__: nothing was thrown for '%s'", kind.c_str ());
}

}

DEFUN_DLD (__octcaught__, args, nargout, "Test module of octcaught.")
{
  if (args.length () != 5)
    error ("__octcaught__: KIND, TEXT, CALLER, STYLE and NOBODY are needed");
  const std::string kind = args (0).string_value ();
  const std::string text = args (1).string_value ();
  std::string caller = args (2).string_value ();
  const foreign style = args (3).string_value () == "plain" ? foreign::plain : foreign::worded;
  const std::string nobody = args (4).string_value ();

  auto run = [&] () {
    octcaught (
      caller, [&] () { raise (kind, text, caller); }, style,
      nobody.empty () ? nullptr : nobody.c_str ());
  };
  if (nargout < 2)
    {
      run ();
      return ovl ();
    }
  try
    {
      run ();
    }
  catch (const octave::execution_exception &e)
    {
      octave::interpreter::the_interpreter ()->recover_from_exception ();
      return ovl ("error", e.message ());
    }
  catch (const octave::interrupt_exception &)
    {
      octave_interrupt_state = 0;
      return ovl ("interrupt", "");
    }
  catch (const octave::exit_exception &e)
    {
      return ovl ("exit", e.exit_status ());
    }
  catch (const std::bad_alloc &)
    {
      return ovl ("alloc", "");
    }
  catch (...)
    {
      return ovl ("foreign", "");
    }
  return ovl ("nothing", "");
}

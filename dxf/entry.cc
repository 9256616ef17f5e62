#include "entry.h"

#include <exception>
#include <new>
#include <string>

#include <octave/quit.h>

#include "failure.h"

using dxf::g_caller;

void guarded (const std::function<void ()> &body)
{
  try
    {
      body ();
    }
  // Octave's own derive from std::exception: they must pass first, or a
  // message gets a second prefix and Ctrl-C turns into an error.
  catch (const octave::execution_exception &) { throw; }
  catch (const octave::interrupt_exception &) { throw; }
  catch (const octave::exit_exception &) { throw; }
  catch (const std::bad_alloc &) { throw; }
  catch (const dxf::failure &f)
    {
      error ("%s", f.what ());
    }
  catch (const std::exception &e)
    {
      const std::string who = g_caller.empty () ? "__dxf__" : g_caller;
      error ("%s: %s", who.c_str (), e.what ());
    }
  catch (...)
    {
      // Anything else would end Octave.
      const std::string who = g_caller.empty () ? "__dxf__" : g_caller;
      error ("%s: unexpected failure.", who.c_str ());
    }
}

octave_value_list dispatch (const octave_value_list &args, const cmdrow *rows, std::size_t n)
{
  if (args.length () == 0 || ! args(0).is_string ())
    error ("__dxf__: invalid number of input arguments.");
  const std::string word = args(0).string_value ();
  octave_value_list out;
  g_caller.clear ();
  command run = nullptr;
  for (std::size_t i = 0; i < n && ! run; i++)
    if (word == rows[i].word)
      run = rows[i].run;
  if (! run)
    error ("__dxf__: unknown command '%s'.", word.c_str ());
  guarded ([&] () { run (args, out); });
  return out;
}

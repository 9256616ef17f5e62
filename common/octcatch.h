// What may leave a plug-in. Octave's own exceptions and bad_alloc pass as
// they are (they derive from std::exception, so they go first); a failure
// carries its finished message; anything else would abort Octave, so it
// becomes an error under the caller's name. Foreign texts are never formats.
#pragma once

#include <exception>
#include <new>
#include <string>

#include <octave/oct.h>
#include <octave/quit.h>

#include "octerror.h"
#include "reporting.h"

// How a foreign exception's text is worded: "CALLER: unexpected failure:
// TEXT." or plainly "CALLER: TEXT".
enum class foreign { worded, plain };

// The caller is read when something is caught, so a command may still set
// it; an empty one is replaced by nobody (the plug-in's name) when given.
template <class F>
auto octcaught (const std::string &caller, F &&body, foreign style = foreign::worded,
                const char *nobody = nullptr) -> decltype (body ())
{
  auto who = [&] () { return caller.empty () && nobody ? std::string (nobody) : caller; };
  try
    {
      return body ();
    }
  catch (const octave::execution_exception &)
    {
      throw;
    }
  catch (const octave::interrupt_exception &)
    {
      throw;
    }
  catch (const octave::exit_exception &)
    {
      throw;
    }
  catch (const std::bad_alloc &)
    {
      throw;
    }
  catch (const failure &f)
    {
      error ("%s", f.what ());
    }
  catch (const std::exception &e)
    {
      if (style == foreign::plain)
        callererror (who (), "%s", e.what ());
      callererror (who (), "unexpected failure: %s.", e.what ());
    }
  catch (...)
    {
      callererror (who (), "unexpected failure.");
    }
}

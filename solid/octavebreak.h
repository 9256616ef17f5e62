// Ctrl-C and SIGTERM during a command. Octave's signal thread only records a
// signal (octave_signal_caught, and octave_interrupt_state for SIGINT); the
// core's break test reads those flags, and once the command has unwound,
// Octave answers the signal as it does anywhere: SIGINT raises its interrupt,
// SIGTERM ends Octave as at its prompt.
#pragma once

#include <octave/oct.h>
#include <octave/quit.h>

#include "interrupt.h"

// Any signal breaks the command, since SIGTERM shows only as "a signal".
bool octavebreak ();

// Runs body so that a signal stops it. A signal Octave takes calmly (a child
// ended) stopped it for nothing: then it runs again, as the command's result
// depends on its arguments only.
template <class F>
void interruptible (F &&body)
{
  solid::setbreaktest (octavebreak);
  for (;;)
    {
      // A signal from before the command is answered before any work.
      octave_quit ();
      try
        {
          body ();
          return;
        }
      catch (const solid::interruption &)
        { }
      octave_signal_caught = 0;
      octave_handle_signal ();
    }
}

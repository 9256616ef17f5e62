#include "octavebreak.h"

bool octavebreak ()
{
  // Both are written by Octave's signal thread; volatile reads are all a
  // worker thread of Open CASCADE may do.
  return octave_signal_caught != 0
         || *static_cast<volatile sig_atomic_t *> (&octave_interrupt_state) > 0;
}

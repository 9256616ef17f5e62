#include "interrupt.h"

#include <atomic>

namespace solid {

namespace {

std::atomic<breaktest> hosttest {nullptr};

}

void setbreaktest (breaktest test)
{
  hosttest.store (test);
}

bool breakasked ()
{
  const breaktest test = hosttest.load ();
  return test && test ();
}

void breakpoint ()
{
  if (breakasked ())
    throw interruption ();
}

Standard_Boolean breakable::UserBreak ()
{
  return breakasked ();
}

Message_ProgressRange stoppable ()
{
  // The range keeps a plain pointer to its indicator: it must outlive every
  // algorithm of the command, so one is kept for good.
  static const Handle (breakable) indicator = new breakable ();
  return indicator->Start ();
}

}

/*
 * Shares the host's stop test between threads through one atomic pointer.
 */
#include "breaktest.h"

#include <atomic>

namespace {

std::atomic<breaktest> hosttest {nullptr};

}

void setbreaktest (breaktest test)
{
  hosttest.store (test);
}

bool breakasked ()
{
  // Loaded once, so the pointer checked is the one called.
  const breaktest test = hosttest.load ();
  return test && test ();
}

void breakpoint ()
{
  if (breakasked ())
    throw interruption ();
}

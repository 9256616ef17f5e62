// The crash guard around Open CASCADE work (__occt__, __glyphcut__): for the
// length of one command Open CASCADE's signal handlers are in force (so a
// crash becomes an exception), the console is silent and the floating-point
// environment is kept; afterwards the host's state is back exactly as it was.
#pragma once

#include <cfenv>
#include <csignal>
#include <streambuf>
#include <string>

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include "discard.h"
#include "interrupt.h"
#include "reporting.h"

namespace solid {

// Removes every printer from Open CASCADE's default messenger, once.
void quiet ();

class faults
{
public:
  faults ();
  ~faults ();
  faults (const faults &) = delete;
  faults &operator= (const faults &) = delete;

private:
  struct sigaction saved[4];
  // Open CASCADE's SIGFPE handler switches traps on and never off again.
  std::fenv_t fenv;
  // Some Open CASCADE readers write straight to std::cout.
  discard sink;
  std::streambuf *out;
  std::streambuf *err;

  static bool taken;
  static struct sigaction occt[4];
};

// Message texts of the two Open CASCADE catch rules.
std::string crashed (const std::string &caller, const Standard_Failure &e);
std::string failed (const std::string &caller, const Standard_Failure &e);

// How an Open CASCADE failure is worded for the caller.
using wording = std::string (*) (const std::string &caller, const Standard_Failure &e);

// __occt__'s own wording: a signal "crashed", anything else "failed".
std::string occtwording (const std::string &caller, const Standard_Failure &e);

// Runs body inside the guard; an Open CASCADE exception or a signal leaves as
// a failure with the caller's message. While the host asks to stop, any
// failure leaves as an interruption instead: a broken algorithm says "not
// done" or throws, and that is no fault of the shape. Anything else passes
// unchanged.
template <class F>
void shielded (const std::string &caller, F &&body, wording word = occtwording)
{
  faults guard;
  try
    {
      OCC_CATCH_SIGNALS
      body ();
    }
  catch (const Standard_Failure &e)
    {
      if (breakasked ())
        throw interruption ();
      throw failure (word (caller, e));
    }
  catch (const failure &)
    {
      if (breakasked ())
        throw interruption ();
      throw;
    }
}

}

/*
 * Swaps the host's process state for Open CASCADE's while a guard lives, and words its exceptions
 * for the caller. The first guard gathers the handlers into a static that later guards reuse.
 * Construction saves what it replaces, and destruction puts back exactly those saved values.
 */
#include "guard.h"

#include "faultsignals.h"

#include <iostream>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <OSD_Signal.hxx>

namespace solid {

bool faults::taken = false;
struct sigaction faults::occt[4];

void quiet ()
{
  static bool done = false;
  if (done)
    return;
  Message::DefaultMessenger ()->ChangePrinters ().Clear ();
  done = true;
}

faults::faults ()
{
  std::fegetenv (&fenv);
  if (! taken)
    {
      // They are lent per command only.
      faulthandlers (occt);
      // Undoes whatever gathering the handlers did to the floating-point environment, before the
      // guarded work starts.
      std::fesetenv (&fenv);
      taken = true;
    }
  for (int i = 0; i < 4; i++)
    sigaction (faultsignals[i], &occt[i], &saved[i]);
  out = std::cout.rdbuf (&sink);
  err = std::cerr.rdbuf (&sink);
}

faults::~faults ()
{
  // The streams must let go of sink before the guard's members are destroyed.
  std::cout.rdbuf (out);
  std::cerr.rdbuf (err);
  for (int i = 0; i < 4; i++)
    sigaction (faultsignals[i], &saved[i], nullptr);
  std::fesetenv (&fenv);
}

std::string crashed (const std::string &caller, const Standard_Failure &e)
{
  return callersays (caller, "Open CASCADE crashed (%s).", e.DynamicType ()->Name ());
}

std::string failed (const std::string &caller, const Standard_Failure &e)
{
  // A null message must not reach std::string, so it counts as empty.
  const std::string text = e.GetMessageString () ? e.GetMessageString () : "";
  const std::string type = e.DynamicType ()->Name ();
  if (text.empty ())
    return callersays (caller, "Open CASCADE failed (%s).", type.c_str ());
  return callersays (caller, "Open CASCADE failed: %s (%s).", text.c_str (), type.c_str ());
}

std::string occtwording (const std::string &caller, const Standard_Failure &e)
{
  return e.IsKind (STANDARD_TYPE (OSD_Signal)) ? crashed (caller, e) : failed (caller, e);
}

}

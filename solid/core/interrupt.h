// Stopping long work when the user asks. The host installs the test of its
// own interrupt state; Open CASCADE's algorithms see it through a progress
// indicator, our own long loops through breakpoint (). The test may run on
// Open CASCADE's worker threads, so the host's test only reads flags.
#pragma once

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>

namespace solid {

// Must be safe on any thread and must not throw.
using breaktest = bool (*) ();
void setbreaktest (breaktest test);

// Whether the host asked the running command to stop.
bool breakasked ();

// Thrown when a command stops because the host asked; the guard turns any
// failure that happens while a stop is asked into this too, since a broken
// algorithm reports "not done" or throws.
struct interruption
{ };

// Throws interruption when a stop is asked: in long loops, and after an
// algorithm that took a progress range, so no partial result goes on.
void breakpoint ();

// The indicator handed to Open CASCADE: only its break test matters.
class breakable : public Message_ProgressIndicator
{
public:
  Standard_Boolean UserBreak () override;
  void Show (const Message_ProgressScope &, const Standard_Boolean) override { }
};

// A progress range whose break test is the host's; one indicator serves the
// whole process.
Message_ProgressRange stoppable ();

// Builds an algorithm with a stoppable range, then stops if a stop was asked,
// so that no partial result goes on.
template <class A>
void buildstoppably (A &algo)
{
  algo.Build (stoppable ());
  breakpoint ();
}

}

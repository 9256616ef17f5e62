// Stopping long work when the user asks. The host installs the test of its
// own interrupt state; long loops call breakpoint (). Plain C++, so cores
// that link nothing else (the knurl's layout) stop as the rest do. The test
// may run on worker threads, so the host's test only reads flags.
#pragma once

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

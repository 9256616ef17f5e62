// Open CASCADE's handlers for the fault signals, taken without keeping any
// of the dispositions OSD::SetSignal changes: whoever asks decides when they
// are in force. Header-only so that the viewer shares it.
#pragma once

#include <csignal>

#include <OSD.hxx>

namespace solid {

constexpr int faultsignals[4] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

inline void faulthandlers (struct sigaction (&occt)[4])
{
  struct sigaction before[32];
  bool known[32] = {};
  for (int s = 1; s < 32; s++)
    known[s] = sigaction (s, nullptr, &before[s]) == 0;
  OSD::SetSignal (OSD_SignalMode_Set, false);
  for (int i = 0; i < 4; i++)
    sigaction (faultsignals[i], nullptr, &occt[i]);
  for (int s = 1; s < 32; s++)
    if (known[s])
      sigaction (s, &before[s], nullptr);
}

}

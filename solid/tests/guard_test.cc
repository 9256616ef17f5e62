// Real signals inside the guard: each becomes the caller's message, and
// afterwards the host's signal dispositions, floating-point environment and
// console are exactly as before.
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#ifndef SA_RESTORER
#define SA_RESTORER 0x04000000
#endif

#include <Standard_ConstructionError.hxx>
#include <gp_Dir.hxx>

#include "guard.h"

using namespace solid;

namespace {

volatile int zero = 0, one = 1;
volatile int *volatile nowhere = nullptr;

void segv ()
{
  *nowhere = 1;
}
void fpe ()
{
  volatile int x = one / zero;
  (void)x;
}
void ill ()
{
  __builtin_trap ();
}

// A read past the end of a mapped file is a real SIGBUS.
void bus ()
{
  char name[] = "/tmp/guardbusXXXXXX";
  const int fd = mkstemp (name);
  unlink (name);
  const long page = sysconf (_SC_PAGESIZE);
  if (ftruncate (fd, page) != 0)
    std::abort ();
  void *m = mmap (nullptr, 2 * page, PROT_READ, MAP_SHARED, fd, 0);
  close (fd);
  volatile char c = static_cast<volatile char *> (m)[page + 1];
  (void)c;
}

// The host's own handler, set up by the test on the signals the guard lends
// out and on those Open CASCADE's set-up takes as well.
void host (int)
{
  _exit (99);
}
const int hosted[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Every other signal as sigaction reported it before any guard was built.
struct sigaction untouched[32];

bool ishosted (int s)
{
  for (int h : hosted)
    if (h == s)
      return true;
  return false;
}

// Set up once, before the first test and so before the first guard.
class guard : public ::testing::Test
{
protected:
  static void SetUpTestSuite ()
  {
    struct sigaction a
    { };
    a.sa_handler = host;
    a.sa_flags = SA_RESTART;
    sigemptyset (&a.sa_mask);
    sigaddset (&a.sa_mask, SIGUSR2);
    for (int s : hosted)
      ASSERT_EQ (sigaction (s, &a, nullptr), 0) << s;
    for (int s = 1; s < 32; s++)
      sigaction (s, nullptr, &untouched[s]);
  }
};

// Compares every disposition with the set-up's: the hosted signals have the
// test's handler, flags and mask, the others what they had before.
std::string changed ()
{
  std::string out;
  for (int s = 1; s < 32; s++)
    {
      struct sigaction now;
      if (sigaction (s, nullptr, &now) != 0)
        continue;
      // glibc adds SA_RESTORER to whatever it installs; it is not ours to compare.
      const int flags = now.sa_flags & ~SA_RESTORER;
      const bool same = ishosted (s) ? now.sa_handler == host && flags == SA_RESTART
                                         && sigismember (&now.sa_mask, SIGUSR2)
                                     : now.sa_handler == untouched[s].sa_handler
                                         && flags == (untouched[s].sa_flags & ~SA_RESTORER);
      if (! same)
        out += std::string (out.empty () ? "" : ", ") + strsignal (s);
    }
  return out;
}

std::string run (void (*body) ())
{
  try
    {
      shielded ("solid.Shape", body);
    }
  catch (const failure &f)
    {
      return f.what ();
    }
  return "no failure";
}

TEST_F (guard, real_signals_become_messages_and_leave_the_host_as_it_was)
{
  struct
  {
    void (*body) ();
    const char *want;
  } rows[] = {
    {segv, "solid.Shape: Open CASCADE crashed (OSD_SIGSEGV)."},
    {bus, "solid.Shape: Open CASCADE crashed (OSD_SIGBUS)."},
    {ill, "solid.Shape: Open CASCADE crashed (OSD_SIGILL)."},
    {fpe, "solid.Shape: Open CASCADE failed: SIGFPE Arithmetic exception detected "
          "(Standard_NumericError)."},
    // The same signals a second time: nothing stayed blocked.
    {segv, "solid.Shape: Open CASCADE crashed (OSD_SIGSEGV)."},
    {fpe, "solid.Shape: Open CASCADE failed: SIGFPE Arithmetic exception detected "
          "(Standard_NumericError)."},
  };
  for (auto &r : rows)
    {
      EXPECT_EQ (run (r.body), r.want);
      EXPECT_EQ (changed (), "") << r.want;
      EXPECT_EQ (fegetexcept (), 0) << "floating-point traps left on after " << r.want;
      volatile double one = 1, nil = 0;
      EXPECT_TRUE (std::isinf (one / nil));
    }
  EXPECT_EQ (run ([] () {}), "no failure");
}

TEST_F (guard, open_cascade_failures_use_the_two_catch_rules)
{
  EXPECT_EQ (run ([] () { gp_Dir d (0, 0, 0); }),
             "solid.Shape: Open CASCADE failed: gp_Dir() - input vector has zero norm "
             "(Standard_ConstructionError).");
  EXPECT_EQ (run ([] () { throw Standard_ConstructionError (); }),
             "solid.Shape: Open CASCADE failed (Standard_ConstructionError).");
}

TEST_F (guard, other_exceptions_pass_unchanged)
{
  EXPECT_THROW (shielded ("c", [] () { throw std::runtime_error ("x"); }), std::runtime_error);
  EXPECT_THROW (shielded ("c", [] () { throw 42; }), int);
  EXPECT_EQ (changed (), "");
}

TEST_F (guard, console_is_silent_during_a_command_only)
{
  std::ostringstream seen;
  std::streambuf *old = std::cout.rdbuf (seen.rdbuf ());
  shielded ("c", [] () {
    std::cout << "noise";
    std::cerr << "noise";
  });
  std::cout << "after";
  std::cout.rdbuf (old);
  EXPECT_EQ (seen.str (), "after");
}

}

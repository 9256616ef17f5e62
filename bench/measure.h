// What the benchmark programs measure: the median wall time of a few runs,
// processor seconds of a first call and of warm calls, and the process's
// peak memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

using clk = std::chrono::steady_clock;

inline double since (clk::time_point t0)
{
  return std::chrono::duration<double> (clk::now () - t0).count ();
}

inline double median (std::vector<double> t)
{
  std::sort (t.begin (), t.end ());
  return t[t.size () / 2];
}

// The median seconds of runs calls of f; f returns false to stop at once
// (the result is then negative).
template <class F>
double timed (int runs, F f)
{
  std::vector<double> t;
  for (int k = 0; k < runs; k++)
    {
      const auto t0 = clk::now ();
      if (! f ())
        return -1;
      t.push_back (since (t0));
    }
  return median (t);
}

// Processor seconds of this process, all threads.
inline double cpu ()
{
  timespec t;
  clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

// Prints "FIRST WARM": the processor seconds of the first call of f in this
// process and the median of warm more calls ("-" when warm is 0), the form
// every contender of make bench prints. f returns false on failure: then
// prints "failed" and returns false.
template <class F>
bool firstwarm (int warm, F f)
{
  double c0 = cpu ();
  if (! f ())
    {
      std::printf ("failed\n");
      return false;
    }
  const double first = cpu () - c0;
  std::vector<double> t;
  for (int k = 0; k < warm; k++)
    {
      c0 = cpu ();
      if (! f ())
        {
          std::printf ("failed\n");
          return false;
        }
      t.push_back (cpu () - c0);
    }
  if (t.empty ())
    std::printf ("%.4f -\n", first);
  else
    std::printf ("%.4f %.4f\n", first, median (t));
  return true;
}

// VmHWM of this process in kB, or -1.
inline long peak ()
{
  std::ifstream f ("/proc/self/status");
  std::string line;
  while (std::getline (f, line))
    if (line.compare (0, 6, "VmHWM:") == 0)
      return std::atol (line.c_str () + 6);
  return -1;
}

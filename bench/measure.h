// What the benchmark programs measure: the median wall time of a few runs
// and the process's peak memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

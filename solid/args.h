// Reading the operands of one __occt__ call: numbers, points and directions.
#pragma once

#include <string>

#include <octave/oct.h>

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "entry.h"
#include "transforms.h"

// The number at position i.
inline double num (const arglist &a, int i)
{
  return a (i).double_value ();
}

// The first three numbers of an array; fewer than three is the caller's fault.
inline void triple (const octave_value &v, const std::string &caller, double xyz[3])
{
  const NDArray a = v.array_value ();
  if (a.numel () < 3)
    error ("%s: expected at least three numbers.", caller.c_str ());
  for (int i = 0; i < 3; i++)
    xyz[i] = a(i);
}

inline gp_Pnt topoint (const octave_value &v, const std::string &caller)
{
  double p[3];
  triple (v, caller, p);
  return gp_Pnt (p[0], p[1], p[2]);
}

// The first three numbers of an array as a unit direction (solid::unitdir).
inline gp_Dir todir (const octave_value &v, const std::string &caller)
{
  double d[3];
  triple (v, caller, d);
  return solid::unitdir (gp_XYZ (d[0], d[1], d[2]));
}

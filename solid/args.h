// Reading the operands of one __occt__ call: numbers, points and directions.
#pragma once

#include <string>

#include <octave/oct.h>

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "entry.h"
#include "finite.h"
#include "transforms.h"

// The number at position i.
inline double num (const arglist &a, int i)
{
  return a (i).double_value ();
}

// One number through solid::finite; the command's catch rule turns its
// failure into the error.
inline void checkfinite (double x, const std::string &caller, const char *what)
{
  solid::finite ({x}, caller, what);
}

// The number at position i as a size, angle or coordinate: a finite number,
// not text.
inline double measure (const arglist &a, int i, const std::string &caller, const char *what)
{
  const octave_value &v = a (i);
  if (! v.isnumeric () && ! v.islogical ())
    callererror (caller, "%s must be numbers.", what);
  const double x = v.double_value ();
  checkfinite (x, caller, what);
  return x;
}

// The first three numbers of an array; fewer than three is the caller's fault.
inline void triple (const octave_value &v, const std::string &caller, double xyz[3])
{
  const NDArray a = v.array_value ();
  if (a.numel () < 3)
    callererror (caller, "expected at least three numbers.");
  for (int i = 0; i < 3; i++)
    xyz[i] = a (i);
}

inline gp_Pnt topoint (const octave_value &v, const std::string &caller)
{
  double p[3];
  triple (v, caller, p);
  for (double x : p)
    checkfinite (x, caller, "positions");
  return gp_Pnt (p[0], p[1], p[2]);
}

// The first three numbers of an array as a unit direction (solid::unitdir).
inline gp_Dir todir (const octave_value &v, const std::string &caller)
{
  double d[3];
  triple (v, caller, d);
  return solid::unitdir (gp_XYZ (d[0], d[1], d[2]));
}

// Reading the arguments of one __occt__ call.
#pragma once

#include <string>

#include <octave/oct.h>

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

// Positional access to the call's arguments: 0 the command word, 1 the
// caller, 2 and up the operands. Octave's const operator() does not check
// bounds, so every read goes through here.
class arglist
{
public:
  arglist (const octave_value_list &args, std::string word)
    : args (args), cmd (std::move (word)) { }

  const octave_value &operator() (octave_idx_type i) const
  {
    if (i < 0 || i >= args.length ())
      error ("__occt__: too few arguments for '%s'.", cmd.c_str ());
    return args (i);
  }

  octave_idx_type length () const { return args.length (); }
  const std::string &word () const { return cmd; }

private:
  const octave_value_list &args;
  std::string cmd;
};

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

// A unit direction; a zero vector is Open CASCADE's own construction error.
gp_Dir todir (const octave_value &v, const std::string &caller);

// The entry shape every plug-in shares: a table of rows {word, argument
// rule, function}, one command signature, and checked access to the
// arguments. Each plug-in's DEFUN_DLD finds its row, checks the count and
// runs the function inside its own guard, written once.
#pragma once

#include <cstddef>
#include <string>

#include <octave/oct.h>

#include "octerror.h"

// The arguments of one call. Octave's const operator() does not check
// bounds, so every read goes through here: reading past the end is
// "PLUGIN: too few arguments for 'WORD'.".
class arglist
{
public:
  arglist (const octave_value_list &args, const char *plugin, std::string word)
    : args (args), plugin (plugin), cmd (std::move (word))
  { }

  const octave_value &operator() (octave_idx_type i) const
  {
    if (i < 0 || i >= args.length ())
      callererror (plugin, "too few arguments for '%s'.", cmd.c_str ());
    return args (i);
  }

  octave_idx_type length () const { return args.length (); }
  const std::string &word () const { return cmd; }
  const octave_value_list &all () const { return args; }

private:
  const octave_value_list &args;
  const char *plugin;
  std::string cmd;
};

// How many arguments a command takes, the command word included: from least
// to most, most < 0 for no upper bound.
struct argrule
{
  int least;
  int most;

  bool fits (octave_idx_type n) const { return n >= least && (most < 0 || n <= most); }
};

constexpr argrule exactly (int n)
{
  return {n, n};
}
constexpr argrule atleast (int n)
{
  return {n, -1};
}

// Every command of every plug-in: the call's arguments and the caller name
// its messages start with; it returns the call's results.
using command = octave_value_list (*) (const arglist &, const std::string &caller);

struct cmdrow
{
  const char *word;
  argrule rule;
  command run;
};

// The row of word, or nullptr when the table has none.
template <std::size_t N>
const cmdrow *findrow (const cmdrow (&rows)[N], const std::string &word)
{
  for (const cmdrow &r : rows)
    if (word == r.word)
      return &r;
  return nullptr;
}

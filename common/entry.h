// The entry shape every plug-in shares: a table of rows {word, argument
// rule, function}, one command signature, checked access to the arguments,
// and the one routine every DEFUN_DLD calls: it finds the row, checks the
// count and runs the function inside the plug-in's guard.
#pragma once

#include <cstddef>
#include <string>

#include <octave/oct.h>

#include "octcatch.h"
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
inline const cmdrow *findrow (const cmdrow *rows, std::size_t n, const std::string &word)
{
  for (std::size_t i = 0; i < n; i++)
    if (word == rows[i].word)
      return &rows[i];
  return nullptr;
}

// A command word or caller name is a character row: '' and "" too, but not
// a number, a cell or a matrix of several rows.
inline bool textrow (const octave_value &v)
{
  return v.is_string () && v.ndims () == 2 && v.rows () <= 1;
}

// How a plug-in tells a call it cannot take: Octave's usage message from the
// help text, "PLUGIN: invalid number of input arguments." or "PLUGIN: too
// few arguments for 'WORD'.".
enum class refusal { usage, invalid, toofew };

[[noreturn]] inline void refuse (refusal how, const char *plugin, const std::string &word)
{
  if (how == refusal::usage)
    print_usage ();
  if (how == refusal::toofew)
    callererror (plugin, "too few arguments for '%s'.", word.c_str ());
  callererror (plugin, "invalid number of input arguments.");
}

// What the four plug-ins' calls differ in. A word or caller that is not a
// character row is "invalid number of input arguments." in all of them.
struct entrypolicy
{
  const char *name;
  // Where the command word and the caller stand; no word: the table's one
  // row is run, and caller -1 is the last argument (absent when the call
  // holds only the word).
  int word;
  int caller;
  // Fewer arguments than least are refused by fewer, before anything is
  // read; a count the command's row does not take by miscount.
  int least;
  refusal fewer;
  refusal miscount;
  // Runs the command inside the plug-in's guard; nullptr: the catch rule.
  octave_value_list (*guard) (command run, const arglist &args, const std::string &caller);
};

// Every plug-in's DEFUN_DLD in one line. A caller that every call past the
// least count holds is checked with the word, before the table is looked
// at; one that stands last only once the row's count is known.
inline octave_value_list enter (const octave_value_list &args, const entrypolicy &p,
                                const cmdrow *rows, std::size_t n)
{
  const octave_idx_type count = args.length ();
  if (count < p.least)
    refuse (p.fewer, p.name, "");
  if (p.word >= 0 && ! textrow (args (p.word)))
    refuse (refusal::invalid, p.name, "");
  const bool early = p.caller >= 0 && p.caller < p.least;
  if (early && ! textrow (args (p.caller)))
    refuse (refusal::invalid, p.name, "");

  const std::string word = p.word >= 0 ? args (p.word).string_value () : rows[0].word;
  const cmdrow *row = findrow (rows, n, word);
  if (! row)
    callererror (p.name, "unknown command '%s'.", word.c_str ());
  if (! row->rule.fits (count))
    refuse (p.miscount, p.name, word);

  const octave_idx_type at = p.caller >= 0 ? p.caller : count - 1;
  const bool present = at < count && at != p.word;
  if (present && ! early && ! textrow (args (at)))
    refuse (refusal::invalid, p.name, "");
  const std::string caller = present ? args (at).string_value () : std::string ();
  const arglist a (args, p.name, word);
  if (p.guard)
    return p.guard (row->run, a, caller);
  return octcaught (caller, [&] () { return row->run (a, caller); });
}

template <std::size_t N>
octave_value_list enter (const octave_value_list &args, const entrypolicy &p,
                         const cmdrow (&rows)[N])
{
  return enter (args, p, rows, N);
}

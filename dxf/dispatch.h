// The entry of __dxf__ and of its test module: the command word found in a
// table of rows, its argument count checked, and the command run with the
// caller name (its last argument) inside the one guard that keeps every
// foreign exception from reaching Octave.
#pragma once

#include <cstddef>
#include <string>

#include <octave/oct.h>

#include "entry.h"

// Raises "__dxf__: invalid number of input arguments." unless args begins
// with a command word; returns the word.
std::string commandword (const octave_value_list &args);

// Runs row (nullptr when the word is unknown) on args.
octave_value_list runrow (const octave_value_list &args, const cmdrow *row,
                          const std::string &word);

template <std::size_t N>
octave_value_list dispatch (const octave_value_list &args, const cmdrow (&rows)[N])
{
  const std::string word = commandword (args);
  return runrow (args, findrow (rows, word), word);
}

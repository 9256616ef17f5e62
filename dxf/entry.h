// The entry of __dxf__: the command word found in a table and run inside the
// guard that keeps every foreign exception from reaching Octave.
#pragma once

#include <cstddef>
#include <functional>

#include <octave/oct.h>

// A command gets the whole argument list (the word first) and fills out.
using command = void (*) (const octave_value_list &args, octave_value_list &out);

struct cmdrow
{
  const char *word;
  command run;
};

// Checks the word, empties g_caller and runs the command under the guard.
octave_value_list dispatch (const octave_value_list &args, const cmdrow *rows, std::size_t n);

template <std::size_t N>
octave_value_list dispatch (const octave_value_list &args, const cmdrow (&rows)[N])
{
  return dispatch (args, rows, N);
}

// Octave's own exceptions and bad_alloc pass; a core failure becomes its
// message; any other exception an error under g_caller (or "__dxf__").
void guarded (const std::function<void ()> &body);

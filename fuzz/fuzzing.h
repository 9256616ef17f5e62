// What every fuzz target shares: the caller's name that every refusal must
// start with, and readers of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "reporting.h"

namespace fuzzing {

const std::string caller = "fz";

// Runs body; a failure must be a finished message under the caller's name.
// Anything else (std::bad_alloc, a logic error) escapes and is a finding.
template <typename F>
void refused (F body)
{
  try
    {
      body ();
    }
  catch (const failure &f)
    {
      if (std::string_view (f.what ()).rfind (caller + ": ", 0) != 0)
        std::abort ();
    }
}

// The fuzzer's bytes taken from the front; past the end everything reads 0.
struct bytes
{
  const std::uint8_t *p;
  std::size_t n;

  std::uint8_t byte ()
  {
    if (n == 0)
      return 0;
    n--;
    return *p++;
  }

  template <typename T>
  T raw ()
  {
    T v {};
    const std::size_t k = n < sizeof v ? n : sizeof v;
    std::memcpy (&v, p, k);
    p += k;
    n -= k;
    return v;
  }

  std::string_view rest () const { return {reinterpret_cast<const char *> (p), n}; }
};

// The fuzzer's bytes split at the first NUL: the part before it and the
// part after it, which is empty when there is none.
struct halves
{
  std::string_view before, after;
};

inline halves splitnul (const std::uint8_t *data, std::size_t size)
{
  const std::string_view all (reinterpret_cast<const char *> (data), size);
  const std::size_t cut = all.find ('\0');
  if (cut == all.npos)
    return {all, {}};
  return {all.substr (0, cut), all.substr (cut + 1)};
}

// A sink for the warnings a target does not look at.
inline void ignore (const std::string &) { }

// Stops the fuzzer when a target's own claim about a result is false.
inline void claim (bool ok)
{
  if (! ok)
    std::abort ();
}

}

// The operands of a command line and the checks of its payload, before the
// viewer touches either. Pure byte work like framing, so it can be fuzzed
// and tested without X or Open CASCADE.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "numbers.h"

namespace payloads {

// Operands read one after another; once one cannot be read, it and every
// later one of the line read as the default.
struct operands
{
  std::string_view rest;
  bool failed = false;

  void skip ()
  {
    std::size_t i = 0;
    while (i < rest.size () && blank (rest[i]))
      i++;
    rest.remove_prefix (i);
  }

  std::string_view word ()
  {
    skip ();
    std::size_t i = 0;
    while (i < rest.size () && ! blank (rest[i]))
      i++;
    std::string_view w = rest.substr (0, i);
    rest.remove_prefix (i);
    if (w.empty ())
      failed = true;
    return failed ? std::string_view () : w;
  }

  template <typename T>
  T number (T fallback = T ())
  {
    if (failed)
      return fallback;
    skip ();
    const char *b = rest.data (), *e = b + rest.size ();
    if (b != e && *b == '+' && e - b > 1 && *(b + 1) != '-')
      b++;
    T v {};
    auto [p, ec] = std::from_chars (b, e, v);
    if constexpr (std::is_floating_point_v<T>)
      if (ec == std::errc () && ! std::isfinite (v))
        ec = std::errc::invalid_argument;  // "nan" and "inf" are no numbers here
    if (ec != std::errc ())
      {
        failed = true;
        return fallback;
      }
    rest.remove_prefix (std::size_t (p - rest.data ()));
    return v;
  }

  // The rest of the line without its separating blank.
  std::string text () const { return std::string (rest.empty () ? rest : rest.substr (1)); }
};

struct colourrow
{
  std::int32_t solid;
  unsigned char rgb[3];
};

struct opacityrow
{
  std::int32_t solid;
  double value;
};

struct meshcounts
{
  std::uint64_t vertices = 0, triangles = 0, flags = 0;
};

// Each reads its line's counts from in and splits the payload; it returns
// nullptr when the payload is exactly what the counts call for, and the
// refusal otherwise. Lines whose word does not start them (a leading blank)
// get no payload, so their counts must be 0.

// "shape BYTES ROWS": shape data, then ROWS of a solid number and its colour.
const char *shapeparts (operands &in, std::string_view payload, std::string_view &shape,
                        std::vector<colourrow> &colours);

// "mesh NV NT FLAGS": vertices, triangles whose corners name existing
// vertices, then the colours FLAGS announce.
const char *meshparts (operands &in, std::string_view payload, meshcounts &m);

// "opacity ROWS": a solid number and its opacity per row.
const char *opacityparts (operands &in, std::string_view payload, std::vector<opacityrow> &rows);

}

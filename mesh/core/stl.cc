#include "stl.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "ascii.h"
#include "reporting.h"
#include "files.h"
#include "hugepages.h"
#include "numbers.h"
#include "writing.h"

namespace mesh {

namespace {

std::uint32_t u32 (const char *p)
{
  const auto *b = reinterpret_cast<const unsigned char *> (p);
  return std::uint32_t (b[0]) | std::uint32_t (b[1]) << 8 | std::uint32_t (b[2]) << 16
         | std::uint32_t (b[3]) << 24;
}

float f32 (const char *p)
{
  const std::uint32_t u = u32 (p);
  float f;
  std::memcpy (&f, &u, sizeof f);
  return f;
}

char *put32 (char *p, std::uint32_t u)
{
  p[0] = char (u);
  p[1] = char (u >> 8);
  p[2] = char (u >> 16);
  p[3] = char (u >> 24);
  return p + 4;
}

char *putf (char *p, double d)
{
  const float f = static_cast<float> (d);
  std::uint32_t u;
  std::memcpy (&u, &f, sizeof u);
  return put32 (p, u);
}

// Past leading white space: "solid" in any case.
bool startssolid (std::string_view s, std::size_t &at)
{
  std::size_t i = 0;
  while (i < s.size () && blank (s[i]))
    i++;
  at = i;
  return s.size () - i >= 5 && sameword (s.substr (i, 5), "solid");
}

// Anywhere in the file; searched from the end, where a text has it.
bool hasendsolid (std::string_view s)
{
  for (std::size_t i = s.size (); i >= 8; i--)
    if (asciilower (s[i - 8]) == 'e' && sameword (s.substr (i - 7, 7), "ndsolid"))
      return true;
  return false;
}

[[noreturn]] void unreadable (const std::string &caller)
{
  callerfails (caller, "FILE is not a readable STL file.");
}

meshread binary (std::string_view s, std::uint64_t n)
{
  meshread out;
  // n is backed by the file's bytes: 84 + 50 n <= length was checked.
  out.corners.resize (9 * n);
  double *c = out.corners.data ();
  const char *p = s.data () + 96;
  for (std::uint64_t i = 0; i < n; i++, p += 50)
    for (int k = 0; k < 9; k++)
      *c++ = f32 (p + 4 * k);
  return out;
}

meshread ascii (std::string_view s, const std::string &caller)
{
  std::size_t at;
  if (! startssolid (s, at))
    unreadable (caller);
  meshread out;
  // Backed by the bytes: a coordinate takes at least 4 of them ("vertex 0 0
  // 0\n"), and real files use 12 or more. Pages that stay unused are never
  // touched; a denser file grows the vector.
  out.corners.reserve (s.size () / 12 + 9);
  const char *p = s.data () + at;
  const char *end = s.data () + s.size ();
  for (;;)
    {
      while (p < end && blank (*p))
        p++;
      if (p == end)
        break;
      const char *w = p;
      while (p < end && ! blank (*p))
        p++;
      if (p - w != 6 || ! sameword (std::string_view (w, 6), "vertex"))
        continue;
      for (int k = 0; k < 3; k++)
        {
          double v;
          p = readnumber (p, end, v);
          if (! p || ! std::isfinite (v))
            unreadable (caller);
          out.corners.push_back (v);
        }
    }
  if (out.corners.size () % 9 != 0)
    unreadable (caller);
  return out;
}

}

namespace {

// The triangle count of a binary file, or nothing for an ASCII one.
std::optional<std::uint64_t> binarycount (std::string_view s)
{
  const std::uint64_t len = s.size ();
  if (len < 84)
    return std::nullopt;
  const std::uint64_t n = u32 (s.data () + 80);
  // 64-bit: 84 + 50 n cannot wrap for any 32-bit n.
  const std::uint64_t need = 84 + 50 * n;
  if (len == need)
    return n;
  std::size_t at;
  if (len < need || (startssolid (s, at) && hasendsolid (s)))
    return std::nullopt;
  return n;
}

}

meshread parsestl (std::string_view s, const std::string &caller)
{
  if (const auto n = binarycount (s))
    return binary (s, *n);
  return ascii (s, caller);
}

meshread readstl (const std::string &path, const std::string &caller)
{
  const std::string bytes = slurp (path, caller, "STL");
  return parsestl (bytes, caller);
}

std::string loadstl (const std::string &path, const std::string &caller)
{
  return slurp (path, caller, "STL");
}

welded weldstl (std::string &&bytes, double tol, const std::string &caller)
{
  std::string s = std::move (bytes);
  if (const auto n = binarycount (s))
    // n is backed by the file's bytes: 84 + 50 n <= length was checked.
    return weldfloats (s.data () + 96, std::size_t (*n), 50, tol);
  meshread soup = ascii (s, caller);
  // The text is not needed beside the soup and what is welded from it.
  std::string ().swap (s);
  return weld (soup, tol);
}

std::string writestl (const matview &v, const matview &f, const std::string &caller)
{
  checkfaces (v, f, caller);
  const std::size_t nf = f.rows;
  const std::size_t size = 84 + 50 * nf;
  std::string out;
  out.reserve (size);
  hugepages (out.data (), size);
  out.resize (size, '\0');
  std::memcpy (&out[0], generator, sizeof generator - 1);
  char *p = put32 (&out[80], static_cast<std::uint32_t> (nf));
  for (std::size_t j = 0; j < nf; j++)
    {
      double c[3][3];
      for (int r = 0; r < 3; r++)
        {
          const std::size_t i = std::size_t (f (j, r)) - 1;
          for (int k = 0; k < 3; k++)
            {
              c[r][k] = v (i, k);
              if (! (std::fabs (c[r][k]) <= std::numeric_limits<float>::max ()))
                callerfails (caller, "V holds a coordinate too large for STL.");
            }
        }
      const double u[3] = {c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
      const double w[3] = {c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
      double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                     u[0] * w[1] - u[1] * w[0]};
      const double len = std::sqrt (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (len > 0)
        for (double &x : n)
          x /= len;
      for (const double x : n)
        p = putf (p, x);
      for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
          p = putf (p, c[r][k]);
      p += 2;
    }
  return out;
}

}

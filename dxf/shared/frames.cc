/*
 * Builds a right-handed frame from a normal, maps points between a frame and the world, and finds
 * hatch patterns by name. tolocal undoes toworld only for orthonormal axes.
 */
#include "frames.h"

#include "ascii.h"

namespace dxf {

namespace {

V3 unit (V3 a)
{
  const double l = norm (a);
  // A zero vector comes back unchanged instead of being divided by zero.
  return l > 0 ? a / l : a;
}

}

Frame ocsframe (V3 normal)
{
  const V3 n = unit (normal);
  V3 a;
  // Near the Z axis a product with world Z would almost vanish, so world Y is used: (0, 0, -1)
  // gets x axis (-1, 0, 0).
  if (std::fabs (n.x) < 1.0 / 64 && std::fabs (n.y) < 1.0 / 64)
    a = cross ({0, 1, 0}, n);
  else
    a = cross ({0, 0, 1}, n);
  const V3 x = unit (a);
  const V3 y = unit (cross (n, x));
  return {{0, 0, 0}, x, y, n};
}

V3 toworld (const Frame &f, V3 p)
{
  return f.origin + p.x * f.xaxis + p.y * f.yaxis + p.z * f.normal;
}

V3 tolocal (const Frame &f, V3 q)
{
  const V3 d = q - f.origin;
  return {dot (d, f.xaxis), dot (d, f.yaxis), dot (d, f.normal)};
}

const Pattern *findpattern (std::string_view name)
{
  // Built on first use; a function-local static is made exactly once.
  static const std::vector<Pattern> patterns = {
    {"ANSI31", {45}, 3.175},    {"ANSI32", {45}, 6.35},    {"ANSI37", {45, 135}, 3.175},
    {"HORIZONTAL", {0}, 3.175}, {"VERTICAL", {90}, 3.175}, {"CROSS", {0, 90}, 3.175},
  };
  for (const Pattern &p : patterns)
    if (sameword (p.name, name))
      return &p;
  return nullptr;
}

}

#include "writing.h"

#include <charconv>
#include <cmath>

#include "reporting.h"

namespace mesh {

void checkfaces (const matview &v, const matview &f, const std::string &caller)
{
  const std::size_t nv = v.rows, nf = f.rows;
  if (nf > 0 && (v.cols < 3 || f.cols < 3))
    callerfails (caller, "V and F need three columns.");
  // The caller checks F; an entry naming no vertex is refused, never read.
  for (std::size_t i = 0; i < nf; i++)
    for (std::size_t k = 0; k < 3; k++)
      if (! (f (i, k) >= 1 && f (i, k) < double (nv) + 1))
        callerfails (caller, "F refers to a vertex that V does not have.");
  // No reader takes such a number back.
  for (std::size_t k = 0; k < 3 && k < v.cols; k++)
    for (std::size_t i = 0; i < nv; i++)
      if (! std::isfinite (v (i, k)))
        callerfails (caller, "V holds a coordinate that is not finite.");
}

void checkmesh (const meshout &m, const std::string &caller)
{
  checkfaces (m.v, m.f, caller);
  if (m.v.rows > 0 && m.v.cols < 3)
    callerfails (caller, "V and F need three columns.");
  if (m.vc.rows > 0 && (m.vc.rows != m.v.rows || m.vc.cols < 3))
    callerfails (caller, "VC needs a row per vertex and three columns.");
  if (m.fc.rows > 0 && (m.fc.rows != m.f.rows || m.fc.cols < 3))
    callerfails (caller, "FC needs a row per triangle and three columns.");
  // Readers refuse other colours, and a byte cannot hold them.
  for (const auto &[c, name] : {std::pair {&m.vc, "VC"}, std::pair {&m.fc, "FC"}})
    for (std::size_t k = 0; k < 3 && c->rows > 0; k++)
      for (std::size_t i = 0; i < c->rows; i++)
        if (! ((*c) (i, k) >= 0 && (*c) (i, k) <= 1))
          callerfails (caller, "%s holds a colour outside 0 to 1.", name);
  // Readers refuse a file of vertices without faces.
  if (m.v.rows > 0 && m.f.rows == 0)
    callerfails (caller, "V has vertices but F has no triangles: the file could not be read back.");
}

void putnumber (std::string &out, double d)
{
  // to_chars without a format is exactly that choice.
  char buf[32];
  const auto r = std::to_chars (buf, buf + sizeof buf, d);
  out.append (buf, r.ptr);
}

unsigned char colourbyte (double c)
{
  const double x = std::round (c * 255);
  if (! (x > 0))
    return 0;
  return x >= 255 ? 255 : static_cast<unsigned char> (x);
}

}

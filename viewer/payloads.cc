/*
 * Checks a payload against the counts on its line and then cuts it up or validates it. Each parser
 * reads its counts, lets fits compare the bytes they call for with the real length, and only then
 * computes offsets into the payload. Fields are copied out with memcpy, since nothing aligns them,
 * and keep the host's byte order.
 */
#include "payloads.h"

#include <climits>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace payloads {

namespace {

using terms = std::initializer_list<std::pair<std::uint64_t, std::uint64_t>>;

// Total of n*size terms, or false when it wraps.
bool total (terms list, std::uint64_t &sum)
{
  sum = 0;
  for (auto [n, size] : list)
    {
      std::uint64_t p;
      if (__builtin_mul_overflow (n, size, &p) || __builtin_add_overflow (sum, p, &sum))
        return false;
    }
  return true;
}

const char *const mismatch = "the payload does not match the counts on its line";

bool fits (terms list, std::string_view payload)
{
  std::uint64_t need;
  return total (list, need) && need == payload.size ();
}

}

const char *shapeparts (operands &in, std::string_view payload, std::string_view &shape,
                        std::vector<colourrow> &colours)
{
  // Separate declarators fix the order: a is read before b, which two arguments of one call would
  // not ensure.
  const auto a = in.number<std::uint64_t> (), b = in.number<std::uint64_t> ();
  if (! fits ({{a, 1}, {b, 7}}, payload))
    return mismatch;
  shape = payload.substr (0, a);
  colours.clear ();
  for (std::uint64_t i = 0; i < b; i++)
    {
      const char *r = payload.data () + a + 7 * i;
      colourrow row;
      std::memcpy (&row.solid, r, 4);
      std::memcpy (row.rgb, r + 4, 3);
      colours.push_back (row);
    }
  return nullptr;
}

const char *meshparts (operands &in, std::string_view payload, meshcounts &m)
{
  const auto nv = in.number<std::uint64_t> (), nt = in.number<std::uint64_t> (),
             flags = in.number<std::uint64_t> ();
  // Bit 1 of flags adds 3 bytes per vertex, bit 2 adds 3 per triangle: 3 vertices, 1 triangle and
  // flags 1 need 72 + 12 + 9 = 93.
  if (! fits ({{nv, 24}, {nt, 12}, {nv, flags & 1 ? 3 : 0}, {nt, flags & 2 ? 3 : 0}}, payload))
    return mismatch;
  // Keeps the corner count 3 * nt within an int.
  if (nt > INT_MAX / 3)
    return "the mesh has too many triangles";
  const char *tris = payload.data () + 24 * nv;
  for (std::uint64_t i = 0; i < 3 * nt; i++)
    {
      std::uint32_t k;
      std::memcpy (&k, tris + 4 * i, 4);
      // Vertex numbers start at 0, so k equal to nv is already out of range.
      if (k >= nv)
        return "a triangle of the mesh names a vertex that does not exist";
    }
  m = {nv, nt, flags};
  return nullptr;
}

const char *opacityparts (operands &in, std::string_view payload, std::vector<opacityrow> &rows)
{
  const auto n = in.number<std::uint64_t> ();
  if (! fits ({{n, 12}}, payload))
    return mismatch;
  rows.clear ();
  for (std::uint64_t i = 0; i < n; i++)
    {
      opacityrow row;
      std::memcpy (&row.solid, payload.data () + 12 * i, 4);
      std::memcpy (&row.value, payload.data () + 12 * i + 4, 8);
      rows.push_back (row);
    }
  return nullptr;
}

}

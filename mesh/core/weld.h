// Welding: the corners of a triangle soup become shared vertices, exactly
// (tolerance 0, by bit pattern) or within a distance (grid of cells).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "bigvec.h"
#include "meshread.h"

namespace mesh {

struct key3
{
  std::int64_t w[3];
  bool operator== (const key3 &o) const
  {
    return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2];
  }
};

std::uint64_t hash3 (const key3 &k);

// hash3 keeps little entropy in its low bits for float-born coordinates;
// tables index by this finaliser of it instead.
inline std::uint64_t mixed (std::uint64_t h)
{
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

struct welded
{
  bigvec<double> vertices;          // x, y, z per vertex
  bigvec<std::uint32_t> triangles;  // 0-based corners of each kept triangle
  bigvec<double> vertexcolours;     // r, g, b per vertex, or empty
  bigvec<double> trianglecolours;   // r, g, b per kept triangle, or empty
};

welded weld (const meshread &soup, double tol);

// The same welding straight from float32 triangles: `triangles' records of
// `stride' bytes from first, each starting with its three corners as nine
// little-endian floats. Gives what weld gives for the soup of those numbers.
welded weldfloats (const char *first, std::size_t triangles, std::size_t stride, double tol);

// The same welding of the soup whose corner k is file vertex corners[k] of
// vertices (x, y, z each), with that vertex's colour from vertexcolours
// (r, g, b each, or empty) and a colour per triangle from trianglecolours
// (or empty): no soup of doubles beside the file's own mesh. Every corner
// must name a vertex there is.
welded weldindexed (const bigvec<double> &vertices, const bigvec<double> &vertexcolours,
                    const bigvec<std::int64_t> &corners, const bigvec<double> &trianglecolours,
                    double tol);

// The same welding of n corners that corner (k, xyz) computes on demand, in
// any order and more than once each; colours come from soup, whose corners
// are not used. Gives what weld gives for the soup of those corners.
welded weldcorners (std::size_t n, const std::function<void (std::size_t, double *)> &corner,
                    const meshread &soup, double tol);

}

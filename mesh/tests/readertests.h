// What the OBJ and PLY tests share: a reader's soup, warnings or error as
// plain vectors, and mesh matrices column-major, as Octave holds them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "reporting.h"
#include "meshout.h"
#include "meshread.h"

using iv = std::vector<std::int64_t>;
using dv = std::vector<double>;

struct result
{
  iv source;
  dv corners, cornercolours, trianglecolours;
  std::vector<std::string> warnings, opened;
  std::string error;
};

// read (r) returns a soup; its warnings go to r.warnings.
template <class F>
result soupof (F read)
{
  result r;
  try
    {
      const mesh::meshread m = read (r);
      r.source.assign (m.source.begin (), m.source.end ());
      r.corners.assign (m.corners.begin (), m.corners.end ());
      r.cornercolours.assign (m.cornercolours.begin (), m.cornercolours.end ());
      r.trianglecolours.assign (m.trianglecolours.begin (), m.trianglecolours.end ());
    }
  catch (const failure &f)
    {
      r.error = f.what ();
    }
  return r;
}

inline warnsink into (result &r)
{
  return [&r] (const std::string &w) { r.warnings.push_back (w); };
}

struct mat
{
  std::vector<double> d;
  std::size_t rows, cols;
  mesh::matview view () const { return {d.data (), rows, cols}; }
};

// Column-major from rows.
inline mat m3 (std::initializer_list<std::vector<double>> rows)
{
  mat m {{}, rows.size (), rows.size () ? rows.begin ()->size () : 0};
  for (std::size_t k = 0; k < m.cols; k++)
    for (const auto &r : rows)
      m.d.push_back (r[k]);
  return m;
}

/*
 * Packs an outcome for Octave: the largest lineage set fixes the column count, then each set fills
 * its row from the left.
 */
#include "traced.h"

#include <algorithm>

#include <octave/Cell.h>

#include "shapevalue.h"

octave_value traced (const solid::outcome &result)
{
  const solid::lineagesets &sets = result.sets;
  std::size_t cols = 0;
  for (const std::set<int> &s : sets)
    cols = std::max (cols, s.size ());
  Matrix m (sets.size (), cols, 0.0);
  for (std::size_t r = 0; r < sets.size (); r++)
    {
      std::size_t c = 0;
      // The sets {1, 3} and {2} give the rows 1 3 and 2 0.
      for (int k : sets[r])
        m (r, c++) = k;
    }
  Cell out (1, 2);
  out (0) = todata (result.shape);
  out (1) = m;
  return octave_value (out);
}

// The Octave layer of __mesh__: one function per command word, converting the
// call's Octave values for the core and the core's results back.
#pragma once

#include <string>
#include <vector>

#include <octave/oct.h>

#include "entry.h"
#include "fitpiece.h"
#include "octview.h"

// Rows (x, y) of P as points; fewer than two columns is an error.
std::vector<mesh::pt> topoints (const Matrix &p, const std::string &caller);

// Points as the rows (x, y) of a k x 2 matrix.
Matrix tomatrix (const std::vector<mesh::pt> &p);

// A 1 x N cell of piece structs {type, points}, and knots when asked.
Cell topieces (const std::vector<mesh::piece> &pieces, bool withknots);

// Row-major values, cols to a row, as a column-major matrix.
Matrix frommajor (const double *d, std::size_t count, std::size_t cols);
template <class Rows>
Matrix frommajor (const Rows &rows, std::size_t cols)
{
  return frommajor (rows.data (), rows.size (), cols);
}

namespace cmd {

octave_value_list read (const arglist &, const std::string &);
octave_value_list write (const arglist &, const std::string &);
octave_value_list fit (const arglist &, const std::string &);
octave_value_list write3mf (const arglist &, const std::string &);
octave_value_list read3mftree (const arglist &, const std::string &);
octave_value_list section (const arglist &, const std::string &);
octave_value_list hull (const arglist &, const std::string &);
octave_value_list crossings (const arglist &, const std::string &);
octave_value_list alive (const arglist &, const std::string &);

}

// Reports that help choose sub-shapes and outlines: the edge and face
// reports, and the loop check of closed planar outlines.
#include <octave/ov-struct.h>

#include "commands.h"
#include "loopcheck.h"
#include "planarinput.h"
#include "reports.h"
#include "shapevalue.h"

namespace {

Cell words (const std::vector<std::string> &w)
{
  Cell c (w.size (), 1);
  for (std::size_t i = 0; i < w.size (); i++)
    c (i) = w[i];
  return c;
}

// The width k comes from the type, so an empty report still gives a 0 x k matrix with its columns
// in place.
template <std::size_t k>
Matrix rows (const std::vector<std::array<double, k>> &v)
{
  Matrix m (v.size (), k);
  for (std::size_t i = 0; i < v.size (); i++)
    for (std::size_t c = 0; c < k; c++)
      m (i, c) = v[i][c];
  return m;
}

// Fills b by linear index, so r * c must be no less than the size of v. edges asks for a column
// with (n, 1), loopcheck for a row with (1, n).
boolNDArray flags (const std::vector<bool> &v, octave_idx_type r, octave_idx_type c)
{
  boolNDArray b (dim_vector (r, c), false);
  for (std::size_t i = 0; i < v.size (); i++)
    b (i) = v[i];
  return b;
}

// Reads n entries from each of the n rows, so no row of v may be shorter than v itself.
boolNDArray square (const std::vector<std::vector<bool>> &v)
{
  const octave_idx_type n = v.size ();
  boolNDArray b (dim_vector (n, n), false);
  for (octave_idx_type i = 0; i < n; i++)
    for (octave_idx_type j = 0; j < n; j++)
      b (i, j) = v[i][j];
  return b;
}

}

namespace cmd {

// The five results travel as one 1x5 cell, so their order is what the receiver relies on. The
// number of kinds sets the row count, and r.faces and r.flags must match it.
octave_value_list edges (const arglist &a, const std::string &caller)
{
  const solid::edgereport r = solid::edgeinfo (toshape (a (2), caller));
  const std::size_t n = r.kinds.size ();
  Cell faces (n, 1);
  for (std::size_t i = 0; i < n; i++)
    {
      // Edges can differ in how many faces they list, so each gets its own row vector in a cell;
      // an edge with none gets a 1x0 row.
      RowVector f (r.faces[i].size ());
      for (std::size_t k = 0; k < r.faces[i].size (); k++)
        f (k) = r.faces[i][k];
      faces (i) = f;
    }
  Cell out (1, 5);
  out (0) = words (r.kinds);
  out (1) = rows (r.directions);
  out (2) = rows (r.boxes);
  out (3) = flags (r.flags, n, 1);
  out (4) = faces;
  return ovl (out);
}

octave_value_list faces (const arglist &a, const std::string &caller)
{
  const solid::facereport r = solid::faceinfo (toshape (a (2), caller));
  Cell out (1, 4);
  out (0) = words (r.kinds);
  out (1) = rows (r.normals);
  out (2) = rows (r.axes);
  out (3) = rows (r.boxes);
  return ovl (out);
}

// The loops keep the order of the cell in argument 2, so entry i of cross, and row or column i of
// meet and inside, belong to outline i.
octave_value_list loopcheck (const arglist &a, const std::string &caller)
{
  const Cell paths = a (2).cell_value ();
  std::vector<solid::path> loops;
  loops.reserve (paths.numel ());
  for (octave_idx_type i = 0; i < paths.numel (); i++)
    {
      // Every outline is a closed loop, whatever its own flag says.
      octave_scalar_map s = paths (i).scalar_map_value ();
      s.assign ("closed", true);
      loops.push_back (topath (s, caller));
    }
  // The axes stay as given: their lengths scale the plane's coordinates.
  const Matrix frame = a (3).matrix_value ();
  // The check comes before xyzrow takes rows 0, 1 and 2 out of the matrix.
  checkframe (frame, caller);
  const solid::loopverdict v =
    solid::loopcheck (loops, xyzrow (frame, 0), xyzrow (frame, 1), xyzrow (frame, 2));
  const octave_idx_type n = v.cross.size ();
  octave_scalar_map out;
  out.assign ("cross", flags (v.cross, 1, n));
  out.assign ("meet", square (v.meet));
  out.assign ("inside", square (v.inside));
  return ovl (out);
}

}

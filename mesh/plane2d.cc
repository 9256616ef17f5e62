// The "section", "hull" and "crossings" commands: Octave values to the core
// and its planar results back.
#include <cmath>
#include <vector>

#include "crossings.h"
#include "hull.h"
#include "commands.h"
#include "meshsection.h"

using namespace mesh;

namespace {

// One two-column matrix per chain, in the given order; no chains give a 1 x 0 cell.
Cell tocells (const std::vector<std::vector<pt>> &chains)
{
  Cell out (1, octave_idx_type (chains.size ()));
  for (std::size_t k = 0; k < chains.size (); k++)
    out (octave_idx_type (k)) = tomatrix (chains[k]);
  return out;
}

}

namespace cmd {

// Returns two values: a cell of region structs, each an outline with its holes, and a cell of the
// chains left open.
octave_value_list section (const arglist &args, const std::string &caller)
{
  const Matrix v = args (2).matrix_value ();
  const Matrix f = args (3).matrix_value ();
  const double gap = args (4).double_value ();
  // The width matters only when there are rows, so an empty matrix of any shape is accepted.
  // Further columns are ignored.
  if (v.rows () > 0 && v.columns () < 3)
    callererror (caller, "V must have three columns.");
  if (f.rows () > 0 && f.columns () < 3)
    callererror (caller, "F must have three columns.");
  // A vertex that is not finite has no side of the plane: refused, rather
  // than leaving its triangles out of the cut without a word.
  for (octave_idx_type k = 0; k < 3 * v.rows (); k++)
    if (! std::isfinite (v.data ()[k]))
      callererror (caller, "V holds a coordinate that is not finite.");

  // The corners are checked here, so the core reads no vertex that is not there.
  const std::size_t m = std::size_t (f.rows ());
  // Kept as a double so that a corner is compared before it is converted: casting a negative, huge
  // or NaN value to an unsigned integer is undefined.
  const double n = double (v.rows ());
  std::vector<std::size_t> tri (3 * m);
  for (std::size_t t = 0; t < m; t++)
    for (std::size_t k = 0; k < 3; k++)
      {
        const double c = f (octave_idx_type (t), octave_idx_type (k));
        // Stated as a negated condition so that NaN, for which every comparison is false, is
        // refused too. With 4 vertices, 1 and 4 pass while 0, 2.5 and 5 do not.
        if (! (c >= 1 && c <= n && c == std::floor (c)))
          callererror (caller, "F holds a vertex number that is not a row of V.");
        // Octave counts rows from 1, the core from 0, and the corners of a triangle lie side by
        // side: a first row of 1 2 4 is stored as 0, 1, 3.
        tri[3 * t + k] = std::size_t (c) - 1;
      }
  // Octave stores by columns, so the first three columns of V are its first 3 * rows numbers, the
  // very ones checked above. The view reads them in place, and v must outlive the call.
  const sectioned cut = mesh::section ({v.data (), std::size_t (v.rows ()), 3}, tri, gap);

  Cell regions (1, octave_idx_type (cut.regions.size ()));
  for (std::size_t k = 0; k < cut.regions.size (); k++)
    {
      octave_scalar_map r;
      r.assign ("outline", tomatrix (cut.regions[k].outline));
      r.assign ("holes", tocells (cut.regions[k].holes));
      regions (octave_idx_type (k)) = r;
    }
  return ovl (regions, tocells (cut.open));
}

octave_value_list hull (const arglist &args, const std::string &caller)
{
  const Matrix p = args (2).matrix_value ();
  const Matrix a = args (3).matrix_value ();
  std::vector<pt> points = topoints (p, caller);
  // Tested before the loop, which reads five columns of every row. No rows at all means a hull of
  // the points alone.
  if (a.rows () > 0 && a.columns () < 5)
    callererror (caller, "ARCS must have five columns.");
  std::vector<prim> arcs;
  for (octave_idx_type i = 0; i < a.rows (); i++)
    arcs.push_back (arcrow (a (i, 0), a (i, 1), a (i, 2), a (i, 3), a (i, 4)));
  return ovl (topieces (mesh::hull (points, arcs), false));
}

octave_value_list crossings (const arglist &args, const std::string &caller)
{
  const Matrix p = args (2).matrix_value ();
  const bool closed = args (3).bool_value ();
  // The callback lets Ctrl-C stop a long search: octave_quit throws when an interrupt is pending,
  // and the exception passes out through the core.
  const auto pairs =
    mesh::crossings (topoints (p, caller), closed, caller, 0, [] () { octave_quit (); });
  // A row per crossing pair, counted from 1 for Octave: the pair 0, 2 becomes 1 3. No pairs give a
  // 0 x 2 matrix.
  Matrix out (octave_idx_type (pairs.size ()), 2);
  for (std::size_t k = 0; k < pairs.size (); k++)
    {
      out (octave_idx_type (k), 0) = double (pairs[k].first + 1);
      out (octave_idx_type (k), 1) = double (pairs[k].second + 1);
    }
  return ovl (out);
}

}

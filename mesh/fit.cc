// The "fit" command: a point chain from Octave fitted by the core, the pieces
// back as a cell of structs with fields type, points and knots. The point
// and piece conversions serve "hull" and "crossings" too.
#include <vector>

#include "fitoutline.h"
#include "commands.h"

using namespace mesh;

namespace {

// Indexed by piece::type, so the order is fixed: 0 is a line, 1 an arc, 2 a spline.
const char *const words[] = {"line", "arc", "spline"};

}

// Gives a 1 x n cell, one struct per piece in the order of the chain. fit asks for knots; hull
// does not, so its structs lack that field altogether.
Cell topieces (const std::vector<piece> &pieces, bool withknots)
{
  Cell out (1, octave_idx_type (pieces.size ()));
  for (std::size_t k = 0; k < pieces.size (); k++)
    {
      const piece &p = pieces[k];
      octave_scalar_map s;
      // A type outside 0 to 2 is reported as "line", which keeps the index inside the table.
      s.assign ("type", words[p.type >= 0 && p.type <= 2 ? p.type : 0]);
      s.assign ("points", tomatrix (p.points));
      if (withknots)
        {
          // A piece without knots gets an empty row here, so with withknots set every struct has
          // the same fields.
          RowVector knots (octave_idx_type (p.knots.size ()));
          for (std::size_t i = 0; i < p.knots.size (); i++)
            knots (octave_idx_type (i)) = p.knots[i];
          s.assign ("knots", knots);
        }
      out (octave_idx_type (k)) = s;
    }
  return out;
}

// Columns past the second are ignored. A matrix without rows passes whatever its width and gives
// an empty vector.
std::vector<pt> topoints (const Matrix &p, const std::string &caller)
{
  const octave_idx_type n = p.rows ();
  if (n > 0 && p.columns () < 2)
    callererror (caller, "P must have two columns.");
  std::vector<pt> points (static_cast<std::size_t> (n));
  for (octave_idx_type i = 0; i < n; i++)
    points[std::size_t (i)] = {p (i, 0), p (i, 1)};
  return points;
}

// The reverse of topoints: a row per point, x then y. An empty chain gives 0 x 2, not 0 x 0.
Matrix tomatrix (const std::vector<pt> &p)
{
  Matrix m (octave_idx_type (p.size ()), 2);
  for (std::size_t i = 0; i < p.size (); i++)
    {
      m (octave_idx_type (i), 0) = p[i].x;
      m (octave_idx_type (i), 1) = p[i].y;
    }
  return m;
}

namespace cmd {

// args (0) and args (1) are the command word and the caller, so the data start at 2. The command
// table demands at least 8 arguments, which makes args (7) readable here.
octave_value_list fit (const arglist &args, const std::string &caller)
{
  const Matrix p = args (2).matrix_value ();
  const bool closed = args (3).bool_value ();
  const fitmode mode = tofitmode (args (4).int_value ());
  const double tol = args (5).double_value ();
  const double angle = args (6).double_value ();
  const double length = args (7).double_value ();

  std::vector<pt> points = topoints (p, caller);
  // Has to come before the call below, which moves points away.
  needfinite (points, caller);
  return ovl (topieces (fitpolygon (std::move (points), closed, mode, tol, angle, length), true));
}

}

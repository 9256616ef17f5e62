// Measuring commands: volume, centre of mass and area, strays, and the
// triangle mesh and surface points of a shape.
#include <algorithm>
#include <cmath>

#include "args.h"
#include "commands.h"
#include "massprops.h"
#include "shapevalue.h"
#include "strays.h"
#include "tessellation.h"

namespace {

// Rows of three from a flat x, y, z list.
Matrix rows3 (const std::vector<double> &xyz)
{
  // Whole-number division drops an unfinished last point: 7 values give 2 rows and the seventh is
  // ignored. An empty list gives a 0 by 3 matrix, so callers still see three columns.
  const octave_idx_type n = xyz.size () / 3;
  Matrix m (n, 3);
  for (octave_idx_type i = 0; i < n; i++)
    for (int c = 0; c < 3; c++)
      m (i, c) = xyz[3 * i + c];
  return m;
}

}

namespace cmd {

// The shape is decoded first, so a bad shape is reported before the number at position 3 is read.
// With volume properties the "mass" is the volume itself.
octave_value_list volume (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  return ovl (solid::volumeprops (shape, false, num (a, 3)).Mass ());
}

// Gives the centre as a 1 by 3 row, the same x, y, z layout as a row from rows3.
octave_value_list centroid (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const std::array<double, 3> c = solid::centroid (shape, num (a, 3));
  RowVector r (3);
  for (int i = 0; i < 3; i++)
    r (i) = c[i];
  return ovl (r);
}

octave_value_list area (const arglist &a, const std::string &caller)
{
  return ovl (solid::area (toshape (a (2), caller)));
}

// Only the counts that keepsolids fills in matter here; the call's own result is not used, and
// describe turns the counts into the answer.
octave_value_list strays (const arglist &a, const std::string &caller)
{
  solid::strays counts;
  solid::keepsolids (toshape (a (2), caller), false, counts);
  return ovl (solid::describe (counts));
}

octave_value_list tessellate (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const double deflection = num (a, 3);
  // The operand is in degrees and the mesher is given radians: 180 becomes pi, 90 becomes pi / 2.
  const double angle = num (a, 4) * M_PI / 180;
  const solid::trimesh m = solid::tessellation (shape, deflection, angle, caller);
  // There is one solids entry per triangle, so its length sets the row count of both t and k, and
  // triangles must hold three entries for each.
  const octave_idx_type n = m.solids.size ();
  Matrix t (n, 3);
  ColumnVector k (n);
  for (octave_idx_type i = 0; i < n; i++)
    {
      for (int c = 0; c < 3; c++)
        t (i, c) = m.triangles[3 * i + c];
      k (i) = m.solids[i];
    }
  // A command returns one result, so the three arrays travel in one cell: nodes, triangles, then
  // the solid number of each triangle.
  Cell out (1, 3);
  out (0) = rows3 (m.nodes);
  out (1) = t;
  out (2) = k;
  return ovl (out);
}

octave_value_list points (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const double deflection = num (a, 3);
  const double angle = num (a, 4) * M_PI / 180;
  return ovl (rows3 (solid::surfacepoints (shape, deflection, angle, caller)));
}

}

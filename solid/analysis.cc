// Measuring commands: volume, centre of mass and area, strays, and the
// triangle mesh and surface points of a shape.
#include <algorithm>
#include <cmath>

#include "commands.h"
#include "massprops.h"
#include "octshape.h"
#include "strays.h"
#include "tessellation.h"

namespace {

double num (const arglist &a, int i) { return a (i).double_value (); }

// Rows of three from a flat x, y, z list.
Matrix rows3 (const std::vector<double> &xyz)
{
  const octave_idx_type n = xyz.size () / 3;
  Matrix m (n, 3);
  for (octave_idx_type i = 0; i < n; i++)
    for (int c = 0; c < 3; c++)
      m(i, c) = xyz[3 * i + c];
  return m;
}

}

namespace cmd {

octave_value volume (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  return octave_value (volumeprops (shape, false, num (a, 3)).Mass ());
}

octave_value centroid (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const std::array<double, 3> c = ::centroid (shape, num (a, 3));
  RowVector r (3);
  for (int i = 0; i < 3; i++)
    r(i) = c[i];
  return octave_value (r);
}

octave_value area (const arglist &a, const std::string &caller)
{
  return octave_value (::area (toshape (a (2), caller)));
}

octave_value strays (const arglist &a, const std::string &caller)
{
  ::strays counts;
  keepsolids (toshape (a (2), caller), false, counts);
  return octave_value (describe (counts));
}

octave_value tessellate (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const double deflection = num (a, 3);
  const double angle = num (a, 4) * M_PI / 180;
  const trimesh m = tessellation (shape, deflection, angle, caller);
  const octave_idx_type n = m.solids.size ();
  Matrix t (n, 3);
  ColumnVector k (n);
  for (octave_idx_type i = 0; i < n; i++)
    {
      for (int c = 0; c < 3; c++)
        t(i, c) = m.triangles[3 * i + c];
      k(i) = m.solids[i];
    }
  Cell out (1, 3);
  out(0) = rows3 (m.nodes);
  out(1) = t;
  out(2) = k;
  return octave_value (out);
}

octave_value points (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const double deflection = num (a, 3);
  const double angle = num (a, 4) * M_PI / 180;
  return octave_value (rows3 (surfacepoints (shape, deflection, angle, caller)));
}

}

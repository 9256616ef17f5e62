// "knurl": the Octave side of knurling a cylindrical face.
#include <vector>

#include "commands.h"
#include "knurl.h"
#include "shapes.h"
#include "shapevalue.h"
#include "traced.h"

namespace cmd {

octave_value_list knurl (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  knurling::knurlsettings settings;
  settings.pitch = a (4).double_value ();
  settings.depth = a (5).double_value ();
  const NDArray angles = a (6).array_value ();
  // Angles are taken in column order, so a row, a column or a matrix all work.
  settings.angles.assign (angles.data (), angles.data () + angles.numel ());
  settings.raised = a (7).bool_value ();
  settings.tooth = a (8).double_value ();
  const double face = a (3).double_value ();
  const Matrix m = a (9).matrix_value ();
  // An empty matrix passes and means no end rows; columns past the third are ignored.
  if (m.numel () > 0 && m.columns () < 3)
    callererror (caller,
                 "each row of the ends matrix must hold an edge number, a kind and a size.");
  std::vector<knurling::endrow> ends;
  // The numel test matters for a matrix such as 2x0, which has rows but no entries to read.
  for (octave_idx_type r = 0; m.numel () > 0 && r < m.rows (); r++)
    ends.push_back ({m (r, 0), m (r, 1), m (r, 2)});
  const TopoDS_Shape knurled = knurling::knurl (shape, face, settings, ends, caller);
  // The solids are counted in the input shape, not in the knurled result.
  return ovl (traced ({knurled, solid::itself (solid::count (shape, TopAbs_SOLID))}));
}

}

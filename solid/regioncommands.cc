// The flat-geometry commands "faces2d", "region2d", "offset2d" and
// "projection".
#include <Precision.hxx>
#include <TopoDS.hxx>

#include "args.h"
#include "commands.h"
#include "planarinput.h"
#include "projection.h"
#include "regionops.h"
#include "regionvalues.h"
#include "shapevalue.h"
#include "transforms.h"

namespace cmd {

octave_value_list projection (const arglist &a, const std::string &caller)
{
  // Empty shape data casts no shadow.
  return ovl (framedregions (a, caller, solid::projection));
}

// The shape is moved before its faces are taken, so the regions come out in the frame's
// coordinates.
octave_value_list faces2d (const arglist &a, const std::string &caller)
{
  const TopoDS_Shape shape = toshape (a (2), caller);
  const gp_Trsf t = intoframe (a (3).matrix_value (), caller);
  const bool text = a.length () > 4 && a (4).bool_value ();
  // Shape and frame have both been read by now, so an error in either comes before the empty 1x0
  // result.
  if (shape.IsNull ())
    return ovl (Cell (1, 0));
  return ovl (toregions (solid::facesof (solid::transform (shape, t), text, caller)));
}

// The operands are combined where they lie and only the result is moved, so one transform does for
// any number of regions.
octave_value_list region2d (const arglist &a, const std::string &caller)
{
  const std::string op = a (2).string_value ();
  const Cell regions = a (3).cell_value ();
  std::vector<TopoDS_Face> faces;
  for (octave_idx_type i = 0; i < regions.numel (); i++)
    faces.push_back (solid::planarface (toregion (regions (i), caller)));
  const TopoDS_Shape r = solid::combined (op, faces, caller);
  const gp_Trsf t = intoframe (a (4).matrix_value (), caller);
  if (r.IsNull ())
    return ovl (Cell (1, 0));
  const TopoDS_Shape moved = solid::transform (r, t);
  // The area scale is taken from the moved shape, the same one that facesout works on, not from r.
  return ovl (toregions (solid::facesout (moved, solid::areascale (moved), caller)));
}

// Unlike region2d, this moves the face first, so the distance applies to the moved face.
octave_value_list offset2d (const arglist &a, const std::string &caller)
{
  const gp_Trsf t = intoframe (a (5).matrix_value (), caller);
  const TopoDS_Face face =
    TopoDS::Face (solid::transform (solid::planarface (toregion (a (2), caller)), t));
  const double d = a (3).double_value ();
  // IsInfinite compares the size of d with a bound, which NaN never reaches, so the range test
  // alone would let NaN through.
  checkfinite (d, caller, "the distance");
  // Open CASCADE takes sizes from 2e100 up for infinite.
  if (Precision::IsInfinite (d))
    callererror (caller, "the distance must lie between -1e+100 and 1e+100.");
  const int corner = a (4).int_value ();
  return ovl (toregions (solid::offsetregions (face, d, corner, caller)));
}

}

/*
 * Converts between shapes and the uint8 rows that hold them in Octave. todata encodes a shape, and
 * toshape decodes a row and turns a bad verdict into the caller's error.
 */
#include "shapevalue.h"

#include <octave/uint8NDArray.h>

#include "octerror.h"
#include "shapedata.h"

octave_value todata (const TopoDS_Shape &shape)
{
  uint8NDArray row (dim_vector (0, 0));
  // Written straight into the row: the bytes are copied only once.
  solid::shapedata::encode (shape, [&row] (std::size_t n) {
    // encode writes through the pointer returned here, so row must not be replaced until it is
    // done.
    row = uint8NDArray (dim_vector (1, n));
    return reinterpret_cast<unsigned char *> (row.fortran_vec ());
  });
  return octave_value (row);
}

TopoDS_Shape toshape (const octave_value &value, const std::string &caller)
{
  // Tested before the type, so that [], which is a double, gives the null shape.
  if (value.isempty ())
    return TopoDS_Shape ();
  if (! value.is_uint8_type ())
    callererror (caller, "shape data must be uint8.");
  const uint8NDArray bytes = value.uint8_array_value ();
  const unsigned char *p = reinterpret_cast<const unsigned char *> (bytes.data ());
  const std::size_t n = bytes.numel ();
  TopoDS_Shape shape;
  switch (solid::shapedata::load (p, n, shape))
    {
    case solid::shapedata::verdict::notshape:
      callererror (caller, "shape data is not an Open CASCADE shape.");
    case solid::shapedata::verdict::damaged:
      callererror (caller,
                   "shape data is damaged, or was not made by this version of the package.");
    case solid::shapedata::verdict::ok:
      break;
    }
  return shape;
}

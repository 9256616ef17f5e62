/*
 * Carries shapes between Open CASCADE and Octave as uint8 arrays. An encoding without bytes leaves
 * as a 0x0 array, and an empty array comes back as a null shape. Bytes from Octave are checked
 * before they are decoded, and each kind of refusal has its own message.
 */
#include "octshape.h"

#include <cstring>
#include <vector>

#include <octave/uint8NDArray.h>

#include "shapedata.h"

octave_value todata (const TopoDS_Shape &shape)
{
  const std::vector<unsigned char> bytes = solid::shapedata::encode (shape);
  if (bytes.empty ())
    return octave_value (uint8NDArray (dim_vector (0, 0)));
  uint8NDArray row (dim_vector (1, bytes.size ()));
  std::memcpy (row.fortran_vec (), bytes.data (), bytes.size ());
  return octave_value (row);
}

TopoDS_Shape toshape (const octave_value &value, const std::string &caller)
{
  // Tested before the type, so an empty double [] also gives a null shape.
  if (value.isempty ())
    return TopoDS_Shape ();
  if (! value.is_uint8_type ())
    error ("%s: shape data must be uint8.", caller.c_str ());
  const uint8NDArray bytes = value.uint8_array_value ();
  const unsigned char *p = reinterpret_cast<const unsigned char *> (bytes.data ());
  const std::size_t n = bytes.numel ();
  switch (solid::shapedata::check (p, n))
    {
    case solid::shapedata::verdict::notshape:
      // error () throws, so this case does not run on into the next one.
      error ("%s: shape data is not an Open CASCADE shape.", caller.c_str ());
    case solid::shapedata::verdict::damaged:
      error ("%s: shape data is damaged, or was not made by this version of the package.",
             caller.c_str ());
    case solid::shapedata::verdict::ok:
      break;
    }
  return solid::shapedata::decode (p, n);
}

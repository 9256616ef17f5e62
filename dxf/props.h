// Reading the package's objects: a property as the Octave language gives it,
// and the frame of a geom.UCS.
#pragma once

#include <string>

#include <octave/oct.h>

#include "types.h"

// obj.name through the object's own subsref, so get methods and access
// rules apply; their errors pass unchanged.
octave_value prop (const octave_value &obj, const std::string &name);

// Origin, XAxis, YAxis and Normal of a geom.UCS as read, not normalised.
dxf::Frame ucsframe (const octave_value &ucs);

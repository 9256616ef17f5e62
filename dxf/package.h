// Reading the package's objects: a property as the Octave language gives it,
// and the frame of a geom.UCS.
#pragma once

#include <string>

#include <octave/oct.h>

#include "types.h"

// obj.name through the object's own subsref, so get methods and access
// rules apply; their errors pass unchanged.
octave_value prop (const octave_value &obj, const std::string &name);

// obj.name = value on a copy of obj, through the class's own assignment
// (set methods and checks apply); the changed copy.
octave_value setprop (const octave_value &obj, const std::string &name, const octave_value &value);

// Origin, XAxis, YAxis and Normal of a geom.UCS as read, not normalised.
dxf::Frame ucsframe (const octave_value &ucs);

// Every call into the package's classes and functions: by name, static
// methods, a drawing's methods, property reads and writes, and the objects
// the reader makes most (geom.UCS, geom.Polyline). The process-wide caches
// that make them cheap live in package.cc.
#pragma once

#include <string>

#include <octave/oct.h>

#include "types.h"

// name(args) with nout results asked for, as the function gives them.
octave_value_list calls (const std::string &name, const octave_value_list &args, int nout);

// name(args) with one result asked for; undefined when it returns none.
octave_value call (const std::string &name, const octave_value_list &args);

// A static method ("geom.Path.chain") through a str2func handle.
octave_value callstatic (const std::string &name, const octave_value_list &args);

// d.method (args...) by name with d first; the first result.
octave_value drawcall (const std::string &method, const octave_value &d,
                       const octave_value_list &args);

// Clears the error an Octave function left behind once it has been caught.
void recover ();

// obj.name through the object's own subsref, so get methods and access
// rules apply; their errors pass unchanged.
octave_value prop (const octave_value &obj, const std::string &name);

// obj.name = value on a copy of obj, through the class's own assignment
// (set methods and checks apply); the changed copy.
octave_value setprop (const octave_value &obj, const std::string &name, const octave_value &value);

// Origin, XAxis, YAxis and Normal of a geom.UCS as read, not normalised.
dxf::Frame ucsframe (const octave_value &ucs);

// A geom.UCS for a frame; the identity when the frame is the world's.
octave_value ucsobject (const dxf::Frame &f);

// geom.Polyline (V, "UCS", ucs), or with closed given geom.Polyline (V,
// "Closed", closed, "UCS", ucs).
octave_value polylineobject (const Matrix &v, int closed, const octave_value &ucs);

// While one lives, the objects above are made the cheap way: the world frame
// once, and polylines as copies of one the constructor made, with their
// vertices and frame set, when the class allows it (see package.cc). Made
// around one command's whole conversion; never nested.
class Sharing
{
public:
  Sharing ();
  ~Sharing ();
  Sharing (const Sharing &) = delete;
  Sharing &operator= (const Sharing &) = delete;
};

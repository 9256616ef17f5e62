// One DXF entity record to the package's geometry objects, made by calling
// the package's classes by name. Refusals are dxf::Bad; Octave errors of the
// package's constructors pass through to the caller.
#pragma once

#include <vector>

#include <octave/oct.h>

#include "entities.h"
#include "records.h"

// useframe: whether the package frame in the record's extended data counts.
std::vector<octave_value> natural (const dxf::Rec &r, double scale, bool useframe);

// Vertices in an entity's OCS to one geom.Polyline.
octave_value ocspolyline (std::vector<dxf::PV> vertices, bool closed, dxf::V3 normal,
                          double elevation, const dxf::XFrame *frame);

// A geom.UCS for a frame; the identity when the frame is the world's.
octave_value ucsobject (const dxf::Frame &f);

// geom.Polyline (V, "UCS", ucs), or with closed given geom.Polyline (V,
// "Closed", closed, "UCS", ucs).
octave_value polylineobject (const Matrix &v, int closed, const octave_value &ucs);

// While one lives, the objects above are made the cheap way: the world frame
// once, and polylines as copies of one the constructor made, with their
// vertices and frame set, when the class allows it (see natural.cc). Made
// around one command's whole conversion; never nested.
class Sharing
{
public:
  Sharing ();
  ~Sharing ();
  Sharing (const Sharing &) = delete;
  Sharing &operator= (const Sharing &) = delete;
};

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

// Polylines, splines, ellipses and hatch boundaries as the package's
// objects. Refusals are dxf::Bad "invalid".
#pragma once

#include <vector>

#include <octave/oct.h>

#include "entities.h"
#include "hatchtags.h"
#include "knots.h"
#include "records.h"

// Vertices in an entity's OCS to one geom.Polyline.
octave_value ocspolyline (std::vector<dxf::PV> vertices, bool closed, dxf::V3 normal,
                          double elevation, const dxf::XFrame *frame);

// A geom.Spline from a file's spline data: the package's fit through the
// fit points when it gives the control data back (or there are none), else
// the control data, clamped when unclamped.
octave_value buildspline (int degree, dxf::Nurbs controls, const std::vector<dxf::V3> &fits,
                          const dxf::V3 *start, const dxf::V3 *end, bool closed,
                          const dxf::Frame &frame, bool framed);

// An elliptic arc as a geom.Spline in world coordinates.
octave_value ellipsespline (const dxf::EllipseArc &e);

// The geom.Spline of a SPLINE record, in the package frame of its extended
// data when useframe and the frame is complete.
octave_value splineobject (const dxf::Rec &r, double scale, bool useframe);

// The geom.Region values of a HATCH's boundary, as the package nests them.
std::vector<octave_value> hatchregions (const dxf::HatchIn &h);

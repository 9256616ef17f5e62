// Splines, ellipses and hatch boundaries as the package's objects, made by
// calling its classes by name. Refusals are dxf::Bad "invalid".
#pragma once

#include <vector>

#include <octave/oct.h>

#include "hatchtags.h"
#include "knots.h"
#include "records.h"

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

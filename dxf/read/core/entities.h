// The geometry of entity conversion that needs no Octave: polyline vertices
// in an entity's object coordinate system brought into one plane frame,
// circles and arcs as bulged vertices, widths, and the refusal of a record.
#pragma once

#include <string>
#include <vector>

#include "records.h"
#include "types.h"

namespace dxf {

// A conversion's refusal of one record: one reason word ("skip", "invalid",
// "mesh", ...). Thrown by value, caught by reference, always caught.
struct Bad
{
  std::string reason;
};

// The largest absolute coordinate of the points, but at least 1.
double magnitude (const std::vector<V3> &points);

// The extrusion direction of code 210 as a unit vector; (0, 0, 1) when
// absent, zero or not a number.
V3 normalof (const Rec &r);

// The vertices of an LWPOLYLINE, scaled.
std::vector<PV> lwverts (const Rec &r, double scale);

// The vertices of a 2D POLYLINE, scaled; its spline frame control points
// (vertex flag 16) left out.
std::vector<PV> polyverts (const Rec &r, double scale);

// Vertices (u, w, bulge) in the frame of a polyline's plane.
struct Planar
{
  Frame frame;
  std::vector<PV> vertices;
};

// OCS vertices at an elevation to a plane frame and local vertices: world
// XY for normals along z (mirrored below), the OCS otherwise, the package's
// own frame when it lies in the plane. Throws Bad "invalid" with fewer than
// two distinct vertices.
Planar ocsplanar (std::vector<PV> vertices, bool closed, V3 normal, double elevation,
                  const XFrame *frame);

// A CIRCLE or ARC as OCS vertices (centre and radius scaled); Bad "invalid"
// for a radius not above 0 or an arc of zero sweep.
std::vector<PV> circleverts (const Rec &r, double scale, bool arc);

bool haswidth (const Rec &r);

std::string skiplabel (const Rec &r, const std::string &reason);

// The frame a restored group is brought back into, when its extended data
// holds a complete one (origin, unit x axis, normal perpendicular to it).
bool groupframe (const XFrame &xf, Frame &f);

// Whether the plane of u is the plane of f (parallel normals, f's origin
// in it).
bool sameplane (const Frame &u, const Frame &f);

}

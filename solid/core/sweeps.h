// Solids swept from planar regions: prisms (straight or tapered), turns
// about the region's y axis, lofts, pipes along a spine and along a helix.
// Every result is in world coordinates, holes included. Angles are degrees.
#pragma once

#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include "planar.h"

namespace solid {

// From down below the region's plane to up above it. With a taper on either
// side (a NaN counts as one) each side above zero height is a tapered side,
// the lower one mirrored in the region's plane, and the two are fused.
TopoDS_Shape extrusion (const region &r, double up, double down, double taperup, double taperdown,
                        const std::string &caller);

// About the line through the origin along the region's y axis; 360 or more
// is a full turn, anything else turns by its signed angle.
TopoDS_Shape revolution (const region &r, double angle, const std::string &caller);

// Through the regions in order, ruled or smooth; hole k of every region
// makes one hole solid. Needs two regions and, in each, the first one's
// number of holes.
TopoDS_Shape loft (const std::vector<region> &regions, bool isruled, const std::string &caller);

// The profile swept along the spine: Frenet trihedron, or the default one
// with right corners at the spine's kinks.
TopoDS_Shape pipe (const TopoDS_Wire &spine, const TopoDS_Wire &profile, bool frenet,
                   const std::string &caller);

// The region along the spine, right corners.
TopoDS_Shape sweep (const region &r, const TopoDS_Wire &spine, const std::string &caller);

// The region along a helix about its y axis through its origin, starting at
// the origin plus radius times its x axis, rising pitch per turn.
TopoDS_Shape helix (const region &r, double pitch, double turns, double radius,
                    const std::string &caller);

}

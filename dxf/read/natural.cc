/*
 * Picks a builder by the record's type and returns the resulting objects; HATCH is the one type
 * that can give several. Lengths are scaled here or in the tag readers, before the builders in
 * curves see them. A refusal leaves as Bad, with a reason that the caller turns into a skip label.
 */
#include "natural.h"

#include <cmath>

#include "curves.h"
#include "package.h"
#include "reading.h"
#include "scan.h"

using namespace dxf;

namespace {

octave_value line (const Rec &r, double scale)
{
  const V3 p1 = scale * r.pt (10, {0, 0, 0}), p2 = scale * r.pt (11, {0, 0, 0});
  const double mag = magnitude ({p1, p2});
  // The limit is relative to the coordinates; <= also refuses identical ends when it is zero.
  if (norm (p2 - p1) <= 1e-12 * mag)
    throw Bad {"invalid"};
  // A line of constant z becomes a two-vertex polyline with zero bulges, in a frame raised to the
  // first point's z; a sloping line becomes a geom.Path.
  if (std::fabs (p1.z - p2.z) <= 1e-9 * mag)
    {
      Matrix v (2, 3, 0.0);
      v (0, 0) = p1.x;
      v (0, 1) = p1.y;
      v (1, 0) = p2.x;
      v (1, 1) = p2.y;
      const Frame at {{0, 0, p1.z}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      return polylineobject (v, -1, ucsobject (at));
    }
  return call ("geom.Path", ovl (ptsmat ({p1, p2})));
}

octave_value polyline (const Rec &r, double scale, const XFrame *frame)
{
  const int flags = toint (r.num (70, 0));
  const bool closed = flags & 1;
  // Meshes are refused first, so the test for a 3D polyline (8) below sees no mesh.
  if (flags & (16 | 64))
    throw Bad {"mesh"};
  if (flags & 8)
    {
      std::vector<V3> pts;
      for (const Rec &v : r.children)
        if (! (toint (v.num (70, 0)) & 16))  // spline frame control points
          pts.push_back (scale * v.pt (10, {0, 0, 0}));
      if (pts.size () < 2)
        throw Bad {"invalid"};
      return call ("geom.Path", ovl (ptsmat (pts), "Closed", closed));
    }
  // A 2D POLYLINE carries its elevation as the z of its own point 10, while LWPOLYLINE uses group
  // 38.
  const double elevation = r.pt (10, {0, 0, 0}).z * scale;
  return ocspolyline (polyverts (r, scale), closed, normalof (r), elevation, frame);
}

}

std::vector<octave_value> natural (const Rec &r, double scale, bool useframe)
{
  const XFrame xf = xframe (r.xdata);
  // Null makes the builders ignore the package frame; xf must outlive the calls that get the
  // pointer.
  const XFrame *frame = useframe ? &xf : nullptr;
  const std::string &t = r.type;
  if (t == "LINE")
    return {line (r, scale)};
  if (t == "CIRCLE" || t == "ARC")
    {
      // Circles and arcs never take the package frame.
      std::vector<PV> v = circleverts (r, scale, t == "ARC");
      const double cz = r.pt (10, {0, 0, 0}).z * scale;
      return {ocspolyline (std::move (v), t == "CIRCLE", normalof (r), cz, nullptr)};
    }
  if (t == "POLYLINE")
    return {polyline (r, scale, frame)};
  if (t == "LWPOLYLINE")
    {
      const bool closed = toint (r.num (70, 0)) & 1;
      const double elevation = r.num (38, 0) * scale;
      return {ocspolyline (lwverts (r, scale), closed, normalof (r), elevation, frame)};
    }
  if (t == "ELLIPSE")
    return {ellipsespline (ellipseof (r, scale))};
  if (t == "SPLINE")
    return {splineobject (r, scale, useframe)};
  if (t == "HATCH")
    return hatchregions (hatchtags (r, scale));
  throw Bad {"skip"};
}

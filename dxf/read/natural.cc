#include "natural.h"

#include <cmath>

#include <octave/cdef-class.h>
#include <octave/cdef-object.h>
#include <octave/cdef-utils.h>
#include <octave/ov-classdef.h>

#include "reading.h"
#include "scan.h"
#include "curves.h"

using namespace dxf;

namespace {

// A constructor call costs far more than copying an object the constructor
// made and setting two properties. The copy is used only when the class is a
// value class and a trial shows that the constructor keeps V and the frame
// as given and makes nothing else from them.
struct Proto
{
  bool tried = false;
  octave_value made;  // undefined: call the constructor every time
};

struct Shared
{
  octave_value world;
  Proto polyline[3];  // Closed not given, false, true
};

Shared *shared = nullptr;

octave_value_list polyargs (const Matrix &v, int closed, const octave_value &ucs)
{
  if (closed < 0)
    return ovl (v, "UCS", ucs);
  return ovl (v, "Closed", closed != 0, "UCS", ucs);
}

octave_value copyset (const octave_value &proto, const Matrix &v, const octave_value &ucs)
{
  octave::cdef_object o = proto.classdef_object_value ()->get_object ().copy ();
  o.put ("Vertices", v);
  o.put ("UCS", ucs);
  return octave::to_ov (o);
}

bool valueobject (const octave_value &x)
{
  if (! x.is_classdef_object () || x.numel () != 1)
    return false;
  const octave::cdef_object o = x.classdef_object_value ()->get_object ();
  return o.is_value_object () && o.is_constructed ();
}

bool same (const octave_value &a, const octave_value &b)
{
  return call ("isequal", ovl (a, b)).is_true ();
}

// The first object of its kind by the constructor; the trial decides
// whether the next ones may be copies of it.
octave_value firstpolyline (Proto &p, const Matrix &v, int closed, const octave_value &ucs)
{
  p.tried = true;
  const octave_value obj = call ("geom.Polyline", polyargs (v, closed, ucs));
  try
    {
      if (! valueobject (obj))
        return obj;
      Matrix w (v.rows (), v.columns ());
      for (octave_idx_type i = 0; i < v.numel (); i++)
        w (i) = 2 * v (i) + 1;
      const octave_value made = call ("geom.Polyline", polyargs (w, closed, ucs));
      if (same (copyset (obj, w, ucs), made) && same (copyset (made, v, ucs), obj))
        p.made = obj;
    }
  catch (const octave::execution_exception &)
    {
      recover ();
    }
  return obj;
}

octave_value line (const Rec &r, double scale)
{
  const V3 p1 = scale * r.pt (10, {0, 0, 0}), p2 = scale * r.pt (11, {0, 0, 0});
  const double mag = magnitude ({p1, p2});
  if (norm (p2 - p1) <= 1e-12 * mag)
    throw Bad {"invalid"};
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
  const double elevation = r.pt (10, {0, 0, 0}).z * scale;
  return ocspolyline (polyverts (r, scale), closed, normalof (r), elevation, frame);
}

}

octave_value ucsobject (const Frame &f)
{
  const V3 o = f.origin;
  if (std::fabs (o.x) + std::fabs (o.y) + std::fabs (o.z) == 0 && f.xaxis.x == 1 && f.normal.z == 1
      && f.yaxis.y == 1)
    {
      if (! shared)
        return call ("geom.UCS", octave_value_list ());
      if (shared->world.is_undefined ())
        shared->world = call ("geom.UCS", octave_value_list ());
      return shared->world;
    }
  return call ("geom.UCS", ovl (rowmat (f.normal), rowmat (o), rowmat (o + f.xaxis)));
}

octave_value ocspolyline (std::vector<PV> vertices, bool closed, V3 normal, double elevation,
                          const XFrame *frame)
{
  const Planar p = ocsplanar (std::move (vertices), closed, normal, elevation, frame);
  Matrix v (p.vertices.size (), 3);
  for (std::size_t i = 0; i < p.vertices.size (); i++)
    {
      v (i, 0) = p.vertices[i].x;
      v (i, 1) = p.vertices[i].y;
      v (i, 2) = p.vertices[i].bulge;
    }
  return polylineobject (v, closed, ucsobject (p.frame));
}

octave_value polylineobject (const Matrix &v, int closed, const octave_value &ucs)
{
  if (! shared)
    return call ("geom.Polyline", polyargs (v, closed, ucs));
  Proto &p = shared->polyline[closed < 0 ? 0 : closed ? 2 : 1];
  if (! p.tried)
    return firstpolyline (p, v, closed, ucs);
  if (p.made.is_undefined ())
    return call ("geom.Polyline", polyargs (v, closed, ucs));
  return copyset (p.made, v, ucs);
}

Sharing::Sharing ()
{
  shared = new Shared;
}

Sharing::~Sharing ()
{
  delete shared;
  shared = nullptr;
}

std::vector<octave_value> natural (const Rec &r, double scale, bool useframe)
{
  const XFrame xf = xframe (r.xdata);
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

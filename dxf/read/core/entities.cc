/*
 * Turns polylines, circles and arcs into bulged vertices and places them in a plane. lwverts,
 * polyverts and circleverts read a record's vertices in its object coordinates; ocsplanar takes
 * such a list with a normal such as normalof gives, goes through world coordinates and returns a
 * frame with local vertices. Vertices that make no curve are refused by throwing Bad, while
 * groupframe and sameplane answer with a bool. No state is kept between calls.
 */
#include "entities.h"

#include <algorithm>
#include <cmath>

#include "frames.h"
#include "scan.h"

namespace dxf {

namespace {

V3 unitor (V3 a)
{
  const double l = norm (a);
  return l > 0 ? a / l : a;
}

}

double magnitude (const std::vector<V3> &points)
{
  // Starting at 1 gives tolerances built on the result an absolute floor near the origin. m comes
  // first in the list, so a NaN coordinate loses the comparison and is passed over.
  double m = 1;
  for (const V3 &p : points)
    m = std::max ({m, std::fabs (p.x), std::fabs (p.y), std::fabs (p.z)});
  return m;
}

V3 normalof (const Rec &r)
{
  const V3 n = r.pt (210, {0, 0, 1});
  const double l = norm (n);
  return l > 0 ? n / l : V3 {0, 0, 1};  // NaN fails the test too
}

std::vector<PV> lwverts (const Rec &r, double scale)
{
  std::vector<PV> v;
  for (const Pair &p : r.pairs)
    {
      // Code 10 opens a vertex; 20 and 42 fill in the latest one, so before the first 10 they have
      // nowhere to go and are skipped.
      if (p.code != 10 && (v.empty () || (p.code != 20 && p.code != 42)))
        continue;
      double x = 0;
      // An unreadable number counts as 0, so a bad x still opens its vertex and the values after
      // it do not land on the one before.
      if (! readnum (p.value, x))
        x = 0;
      if (p.code == 10)
        v.push_back ({x * scale, 0, 0});
      else if (p.code == 20)
        v.back ().y = x * scale;
      else
        v.back ().bulge = x;
    }
  return v;
}

std::vector<PV> polyverts (const Rec &r, double scale)
{
  std::vector<PV> v;
  for (const Rec &c : r.children)
    if (! (toint (c.num (70, 0)) & 16))
      v.push_back ({c.num (10, 0) * scale, c.num (20, 0) * scale, c.num (42, 0)});
  return v;
}

Planar ocsplanar (std::vector<PV> vertices, bool closed, V3 normal, double elevation,
                  const XFrame *frame)
{
  const Frame o = ocsframe (normal);
  const double len = norm (normal);
  const V3 n = len > 0 ? normal / len : normal;

  std::vector<V3> w;
  w.reserve (vertices.size ());
  for (const PV &v : vertices)
    w.push_back (v.x * o.xaxis + v.y * o.yaxis + elevation * o.normal);
  const double mag = magnitude (w);

  Planar out;
  Frame &f = out.frame;
  bool flip = false;
  if (std::fabs (n.x) < 1e-12 && std::fabs (n.y) < 1e-12)
    {
      // An elevation of 5 along (0, 0, -1) lies at world z -5. Seen from +z such a curve turns the
      // other way, so its bulges change sign.
      f = {{0, 0, n.z > 0 ? elevation : -elevation}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      flip = n.z < 0;
    }
  else
    {
      f = ocsframe (n);
      f.origin = elevation * f.normal;
    }
  if (frame && frame->hasorigin && ! frame->hassecond)
    {
      const V3 d = frame->first;
      const double dl = norm (d);
      const V3 x = dl > 0 ? d / dl : d;
      // The frame is taken only with a unit x axis along the plane and an origin in it, the latter
      // within a tolerance that grows with the coordinates. Its normal is the OCS one, so bulges
      // keep their sign.
      if (std::fabs (dot (x, o.normal)) < 1e-9 && std::fabs (dl - 1) < 1e-6
          && std::fabs (dot (frame->origin - elevation * o.normal, o.normal)) <= 1e-9 * mag)
        {
          f = {frame->origin, x, unitor (cross (o.normal, x)), o.normal};
          flip = false;
        }
    }

  std::vector<PV> &local = out.vertices;
  const double tol = 1e-12 * mag;
  for (std::size_t i = 0; i < w.size (); i++)
    {
      const V3 d = w[i] - f.origin;
      const PV p {dot (d, f.xaxis), dot (d, f.yaxis),
                  flip ? -vertices[i].bulge : vertices[i].bulge};
      // A zero-length segment goes; the bulge of the one after it stays.
      if (! local.empty () && std::fabs (local.back ().x - p.x) <= tol
          && std::fabs (local.back ().y - p.y) <= tol)
        local.back ().bulge = p.bulge;
      else
        local.push_back (p);
    }
  if (closed)
    {
      // A last vertex that repeats the first only starts a zero-length closing segment, so it goes
      // together with its bulge.
      if (local.size () >= 3 && std::fabs (local.front ().x - local.back ().x) <= tol
          && std::fabs (local.front ().y - local.back ().y) <= tol)
        local.pop_back ();
      if (local.size () < 2)
        throw Bad {"invalid"};
    }
  else
    {
      if (local.size () < 2)
        throw Bad {"invalid"};
      // No segment starts at the last vertex of an open polyline.
      local.back ().bulge = 0;
    }
  return out;
}

std::vector<PV> circleverts (const Rec &r, double scale, bool arc)
{
  const V3 c = scale * r.pt (10, {0, 0, 0});
  const double rad = r.num (40, 0) * scale;
  if (! (rad > 0))
    throw Bad {"invalid"};
  // A bulge is the tangent of a quarter of the segment's angle, so each half turn has tan 45
  // degrees = 1.
  if (! arc)
    return {{c.x + rad, c.y, 1}, {c.x - rad, c.y, 1}};
  const double a0 = r.num (50, 0), a1 = r.num (51, 0);
  // Brings the sweep into 0 to 360: from 350 to 10 the difference -340 becomes 20, with a bulge of
  // tan 5 degrees, about 0.087. Angles a whole turn apart give 0 and are refused.
  const double sweep = std::fmod (std::fmod (a1 - a0, 360) + 360, 360);
  if (sweep == 0)
    throw Bad {"invalid"};
  const double rad0 = a0 * M_PI / 180, rad1 = a1 * M_PI / 180;
  return {
    {c.x + rad * std::cos (rad0), c.y + rad * std::sin (rad0), std::tan (sweep * M_PI / 180 / 4)},
    {c.x + rad * std::cos (rad1), c.y + rad * std::sin (rad1), 0}};
}

bool haswidth (const Rec &r)
{
  if (r.type != "POLYLINE" && r.type != "LWPOLYLINE")
    return false;
  for (const Pair &p : r.pairs)
    if (p.code == 40 || p.code == 41 || p.code == 43)
      {
        double x;
        if (readnum (p.value, x) && x != 0)  // NaN counts as a width
          return true;
      }
  for (const Rec &v : r.children)
    if (v.type == "VERTEX" && (v.num (40, 0) != 0 || v.num (41, 0) != 0))
      return true;
  return false;
}

std::string skiplabel (const Rec &r, const std::string &reason)
{
  // These two reasons are spelled out, as in "invalid ARC"; with others the type stands alone.
  if (reason == "mesh" || reason == "invalid")
    return reason + " " + r.type;
  return r.type;
}

bool groupframe (const XFrame &xf, Frame &f)
{
  if (! xf.hasorigin || ! xf.hassecond)
    return false;
  const double lx = norm (xf.first), ln = norm (xf.second);
  // The negated test refuses NaN too, and f stays untouched unless every check passes.
  if (! (std::fabs (lx - 1) < 1e-6))
    return false;
  const V3 x = lx > 0 ? xf.first / lx : xf.first;
  const V3 n = ln > 0 ? xf.second / ln : xf.second;
  if (! (std::fabs (dot (x, n)) < 1e-9))
    return false;
  f = {xf.origin, x, unitor (cross (n, x)), n};
  return true;
}

bool sameplane (const Frame &u, const Frame &f)
{
  // The absolute value lets opposite normals count as parallel. Both normals must be unit vectors
  // for the comparison with 1 to hold.
  return std::fabs (std::fabs (dot (u.normal, f.normal)) - 1) < 1e-9
         && std::fabs (dot (f.origin - u.origin, u.normal))
              <= 1e-9 * std::max (1.0, norm (u.origin));
}

}

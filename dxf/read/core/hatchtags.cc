/*
 * Reads a hatch record from front to back with one Cursor that the loop readers share. hatchtags
 * collects the first data up to the loop count, then hands each boundary loop to polyloop or
 * edgeloop by its flags, and edgeloop picks a reader by edge type; pattern scale, angle and
 * spacing come after the loops. Since each reader starts where the one before stopped, groups must
 * be asked for in file order, even those whose values are not used. Lines, arcs and polylines stay
 * in object coordinates, while ellipses and splines go to world coordinates through the hatch's
 * frame.
 */
#include "hatchtags.h"

#include <cmath>

#include "entities.h"
#include "frames.h"
#include "scan.h"

namespace dxf {

namespace {

// The reading position in a record's pairs: optional groups are taken only
// where they stand, so every step moves forward or stays.
struct Cursor
{
  const std::vector<Pair> &pairs;
  std::size_t at = 0;
  std::uint64_t defaulted = 0;  // spline knots and points no pair gave

  bool more () const { return at < pairs.size (); }

  // On a miss neither the position nor x changes, which is how opt keeps its default.
  bool take (int code, double &x)
  {
    if (at < pairs.size () && pairs[at].code == code)
      {
        x = pairnum (pairs[at++]);
        return true;
      }
    return false;
  }

  double opt (int code, double def)
  {
    double x = def;
    take (code, x);
    return x;
  }

  std::size_t count (int code)
  {
    double x = 0;
    if (! take (code, x) || ! (x > 0))
      return 0;
    // A count is cut to the pairs left, so it cannot drive a loop far beyond the record: 1000000
    // with 40 left gives 40. A missing, negative or NaN count has already become 0.
    const double left = static_cast<double> (pairs.size () - at);
    return static_cast<std::size_t> (x < left ? x : left);
  }

  // A knot or point made of defaults alone; more of them than the record has
  // pairs only a hostile file asks for.
  void fill ()
  {
    if (++defaulted > pairs.size ())
      throw Bad {"invalid"};
  }
};

double rad (double degrees)
{
  return degrees * M_PI / 180;
}

V3 inplane (const Frame &o, double x, double y, double elevation)
{
  return x * o.xaxis + y * o.yaxis + elevation * o.normal;
}

void polyloop (Cursor &c, HatchIn &h, HLoop &loop, double scale)
{
  const double bulged = c.opt (72, 0);
  // Read only to move past it; left standing, it would hide the 93 behind it and the loop would
  // get no vertices.
  c.opt (73, 0);
  const std::size_t n = c.count (93);
  HPiece piece;
  piece.closed = true;
  for (std::size_t i = 0; i < n && c.more (); i++)
    {
      h.items++;
      const std::size_t was = c.at;
      PV v;
      v.x = c.opt (10, 0) * scale;
      v.y = c.opt (20, 0) * scale;
      if (bulged != 0)
        v.bulge = c.opt (42, 0);
      piece.vertices.push_back (v);
      // Later vertices would repeat this one, which the polyline drops.
      if (c.at == was)
        break;
    }
  loop.pieces.push_back (std::move (piece));
}

HPiece arcedge (Cursor &c, double scale)
{
  const double cx = c.opt (10, 0) * scale, cy = c.opt (20, 0) * scale;
  const double r = c.opt (40, 0) * scale;
  const double a0 = c.opt (50, 0), a1 = c.opt (51, 0);
  double ccw = 1;
  // Without a 73 the edge runs counterclockwise.
  const bool cw = c.take (73, ccw) && ccw == 0;
  double sweep = std::fmod (std::fmod (a1 - a0, 360) + 360, 360);
  // Unlike in circleverts, angles a whole turn apart, such as 0 and 360, mean a full circle, which
  // becomes two half turns below.
  if (sweep == 0)
    sweep = 360;
  // A clockwise edge gives its angles mirrored: 0 to 90 becomes 360 to 270, a quarter turn with
  // bulge -tan 22.5 degrees, about -0.414.
  const double b0 = cw ? 360 - a0 : a0, b1 = cw ? 360 - a1 : a1;
  const auto at = [&] (double t, double bulge) {
    return PV {cx + r * std::cos (rad (t)), cy + r * std::sin (rad (t)), bulge};
  };
  HPiece p;
  if (sweep >= 360)
    {
      p.vertices = {at (b0, cw ? -1 : 1), at (cw ? b0 - 180 : b0 + 180, cw ? -1 : 1)};
      p.closed = true;
    }
  else
    {
      const double bulge = std::tan (rad (sweep) / 4);
      p.vertices = {at (b0, cw ? -bulge : bulge), at (b1, 0)};
    }
  return p;
}

HPiece ellipseedge (Cursor &c, const HatchIn &h, const Frame &o, double scale)
{
  const double cx = c.opt (10, 0) * scale, cy = c.opt (20, 0) * scale;
  const double mx = c.opt (11, 0) * scale, my = c.opt (21, 0) * scale;
  const double ratio = c.opt (40, 1);
  const double start = rad (c.opt (50, 0)), end = rad (c.opt (51, 360));
  double ccw = 1;
  const bool cw = c.take (73, ccw) && ccw == 0;
  HPiece p;
  p.kind = HPiece::ellipse;
  EllipseArc &e = p.arc;
  const V3 m = mx * o.xaxis + my * o.yaxis;
  const double lm = norm (m);
  e.u = lm > 0 ? m / lm : m;
  e.v = cross (o.normal, e.u);
  const double lv = norm (e.v);
  if (lv > 0)
    e.v = e.v / lv;
  // Reversing v makes a growing parameter run clockwise, so start and end need no mirroring as
  // they do in arcedge.
  if (cw)
    e.v = -1.0 * e.v;
  e.centre = inplane (o, cx, cy, h.elevation);
  e.a = std::sqrt (mx * mx + my * my);
  e.b = e.a * ratio;
  // Turns angles into ellipse parameters: with ratio 0.5, 45 degrees becomes atan2 (1.414, 0.707),
  // about 63.4 degrees. atan2 stays within half a turn either way, so an end of 360 degrees comes
  // out near 0; ellipsenurbs adds turns until the end is past the start.
  e.t0 = std::atan2 (std::sin (start) / ratio, std::cos (start));
  e.t1 = std::atan2 (std::sin (end) / ratio, std::cos (end));
  return p;
}

HPiece splineedge (Cursor &c, HatchIn &h, const Frame &o, double scale)
{
  HPiece p;
  p.kind = HPiece::spline;
  p.degree = toint (c.opt (94, 3));
  const double rational = c.opt (73, 0);
  c.opt (74, 0);
  // Both counts stand before either list, so they are read together.
  const std::size_t nk = c.count (95);
  const std::size_t np = c.count (96);
  for (std::size_t i = 0; i < nk; i++)
    {
      h.items++;
      double k = 0;
      // A knot that no pair gives is 0, and fill counts it against the record's size.
      if (! c.take (40, k))
        c.fill ();
      p.data.knots.push_back (k);
    }
  for (std::size_t i = 0; i < np; i++)
    {
      h.items++;
      const std::size_t was = c.at;
      const double x = c.opt (10, 0) * scale, y = c.opt (20, 0) * scale;
      p.data.points.push_back (inplane (o, x, y, h.elevation));
      p.data.weights.push_back (rational != 0 ? c.opt (42, 1) : 1);
      if (c.at == was)
        c.fill ();
    }
  // Fit points are passed over and not stored, so a missing one just ends the loop instead of
  // going through fill.
  const std::size_t nf = c.count (97);
  for (std::size_t i = 0; i < nf; i++)
    {
      h.items++;
      const std::size_t was = c.at;
      c.opt (11, 0);
      c.opt (21, 0);
      if (c.at == was)
        break;
    }
  // The end tangents are dropped as well, but reading them leaves the cursor at the next edge's
  // 72.
  for (int code : {12, 22, 13, 23})
    c.opt (code, 0);
  return p;
}

void edgeloop (Cursor &c, HatchIn &h, HLoop &loop, const Frame &o, double scale)
{
  const std::size_t n = c.count (93);
  for (std::size_t i = 0; i < n && c.more (); i++)
    {
      h.items++;
      const std::size_t was = c.at;
      const int type = toint (c.opt (72, 0));
      switch (type)
        {
        case 1:
          {
            HPiece p;
            // opt moves the cursor, so the reads must keep the order 10, 20, 11, 21.
            const double x1 = c.opt (10, 0), y1 = c.opt (20, 0);
            const double x2 = c.opt (11, 0), y2 = c.opt (21, 0);
            p.vertices = {{x1 * scale, y1 * scale, 0}, {x2 * scale, y2 * scale, 0}};
            loop.pieces.push_back (std::move (p));
          }
          break;
        case 2:
          loop.pieces.push_back (arcedge (c, scale));
          break;
        case 3:
          loop.pieces.push_back (ellipseedge (c, h, o, scale));
          break;
        case 4:
          loop.pieces.push_back (splineedge (c, h, o, scale));
          break;
        default:
          break;
        }
      // An edge that read nothing makes no piece, and neither would the rest.
      if (c.at == was)
        break;
    }
}

}

HatchIn hatchtags (const Rec &r, double scale)
{
  HatchIn h;
  h.normal = normalof (r);
  Cursor c {r.pairs};
  std::size_t nloops = 0;
  bool boundary = false;
  while (c.more () && ! boundary)
    {
      const Pair &p = r.pairs[c.at++];
      if (p.code == 2)
        h.pattern = trim (p.value);
      else if (p.code == 30)
        h.elevation = pairnum (p) * scale;
      else if (p.code == 70)
        h.solid = pairnum (p) != 0;
      else if (p.code == 91)
        {
          // Steps back so that count sees the 91 itself and can cut it to the pairs left.
          c.at--;
          nloops = c.count (91);
          boundary = true;
        }
    }
  if (! boundary)
    return h;
  const Frame o = ocsframe (h.normal);
  for (std::size_t i = 0; i < nloops && c.more (); i++)
    {
      h.items++;
      HLoop loop;
      // Skipping to the next 92 finds the start of a loop again, whatever the reader before it
      // left unread.
      while (c.more () && r.pairs[c.at].code != 92)
        c.at++;
      if (c.more ())
        loop.flags = toint (pairnum (r.pairs[c.at++]));
      if (loop.flags & 2)
        polyloop (c, h, loop, scale);
      else
        edgeloop (c, h, loop, o, scale);
      const std::size_t sources = c.count (97);
      for (std::size_t j = 0; j < sources; j++)
        {
          h.items++;
          double ignored = 0;
          if (! c.take (330, ignored))
            break;
        }
      h.loops.push_back (std::move (loop));
    }
  while (c.more ())
    {
      const Pair &p = r.pairs[c.at++];
      if (p.code == 98)
        break;
      if (p.code == 41)
        h.scale = pairnum (p);
      else if (p.code == 52)
        h.angle = pairnum (p);
      else if (p.code == 45 && h.spacing == 0 && c.more () && r.pairs[c.at].code == 46)
        {
          // The first offset that is not zero sets the spacing, and later pattern lines no longer
          // change it; 3 and 4 give 5 before scaling. The 46 is only looked at here, and the next
          // turn of the loop passes over it.
          const double dx = pairnum (p), dy = pairnum (r.pairs[c.at]);
          h.spacing = std::sqrt (dx * dx + dy * dy) * scale;
        }
    }
  return h;
}

}

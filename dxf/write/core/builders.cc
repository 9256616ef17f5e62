// The entity builders: one piece of geometry in the package's terms to one
// finished item with the group codes of its entity type.
#include <algorithm>
#include <cmath>

#include "ascii.h"
#include "frames.h"
#include "writer.h"

namespace dxf {

namespace {

// One degree in radians: multiplying by it gives radians, dividing by it gives degrees.
constexpr double degree = M_PI / 180;

// A zero vector comes back unchanged instead of being divided by its zero length.
V3 unit (V3 n)
{
  const double l = norm (n);
  return l != 0 ? n / l : n;
}

// The default normal (0, 0, 1), in any length, is left out.
void normalunlessdefault (Body &b, V3 n)
{
  // Judged on the unit vector, so (0, 0, 5) is left out like (0, 0, 1). The sign of z is tested as
  // well, because (0, 0, -1) mirrors the plane and has to be written.
  const V3 u = unit (n);
  if (std::fabs (u.x) < 1e-12 && std::fabs (u.y) < 1e-12 && n.z > 0)
    return;
  b.pt (210, u);
}

// Brings an angle in degrees into the range from 0 up to but not including 360. The first fmod
// keeps the sign, adding 360 lifts negatives, and the second folds the rest: -90 gives 270, 450
// gives 90 and 360 gives 0.
double turn (double a)
{
  return std::fmod (std::fmod (a, 360) + 360, 360);
}

// Some weight is not exactly 1. Weights whose count is not that of the
// control points are all taken as 1, as the reader takes them.
bool rational (const std::vector<double> &weights, std::size_t controls)
{
  if (weights.size () != controls)
    return false;
  for (double w : weights)
    if (! (w == 1))
      return true;
  return false;
}

// DXF numbers the y of a point ten above its x: code 10 goes with 20, and 11 with 21.
void xy (Body &b, int code, double x, double y)
{
  b.num (code, x);
  b.num (code + 10, y);
}

void polyloop (Body &b, const Loop &l)
{
  // The flag in group 72 comes before the vertices, so the bulges have to be scanned first. Once
  // one vertex is bulged, each vertex writes its group 42, zeros included.
  bool bulged = false;
  for (const PV &v : l.vertices)
    bulged = bulged || ! (v.bulge == 0);
  // Bits of the boundary type: 1 external, 16 outermost, 2 polyline. An outer loop gives 19, an
  // inner one 2.
  b.integ (92, (l.outer ? 17 : 0) + 2);
  b.integ (72, bulged ? 1 : 0);
  b.integ (73, 1);
  b.integ (93, l.vertices.size ());
  for (const PV &v : l.vertices)
    {
      xy (b, 10, v.x, v.y);
      if (bulged)
        b.num (42, v.bulge);
    }
}

// Type 1 is a line and type 2 a circular arc; anything else is written as a spline, edge type 4.
void edge (Body &b, const Edge &e)
{
  if (e.type == 1)
    {
      b.integ (72, 1);
      xy (b, 10, e.start.x, e.start.y);
      xy (b, 11, e.end.x, e.end.y);
    }
  else if (e.type == 2)
    {
      b.integ (72, 2);
      xy (b, 10, e.centre.x, e.centre.y);
      b.num (40, e.radius);
      // A clockwise arc is stored with its angles mirrored and its ends swapped: from 30 to 90 it
      // becomes 270 to 330 with the flag in group 73 at 0.
      b.num (50, e.ccw ? e.a0 : 360 - e.a1);
      b.num (51, e.ccw ? e.a1 : 360 - e.a0);
      b.integ (73, e.ccw ? 1 : 0);
    }
  else
    {
      // Never past the end of either coordinate list or the weights.
      const std::size_t n = std::min (e.xs.size (), e.ys.size ());
      // True only when there are exactly n weights, which keeps the index into them below in
      // range.
      const bool rat = rational (e.weights, n);
      b.integ (72, 4);
      b.integ (94, e.degree);
      b.integ (73, rat ? 1 : 0);
      b.integ (74, 0);
      b.integ (95, e.knots.size ());
      b.integ (96, n);
      for (double k : e.knots)
        b.num (40, k);
      for (std::size_t i = 0; i < n; i++)
        {
          xy (b, 10, e.xs[i], e.ys[i]);
          if (rat)
            b.num (42, e.weights[i]);
        }
    }
}

void edgeloop (Body &b, const Loop &l)
{
  // Without the polyline bit of polyloop, a reader expects a count of edges next, and then each
  // edge led by its type.
  b.integ (92, l.outer ? 17 : 0);
  b.integ (93, l.edges.size ());
  for (const Edge &e : l.edges)
    edge (b, e);
}

}

bool circle3 (V3 a, V3 b, V3 c, V3 &centre, double &radius, V3 &normal)
{
  const V3 u = b - a, v = c - a, w = cross (u, v);
  const double uu = dot (u, u), vv = dot (v, v), ww = dot (w, w);
  // ww is uu times vv times the squared sine of the angle at a, so the limit is relative: a sine
  // up to 1e-12 counts as straight at any scale. Coinciding points give 0 on both sides and are
  // caught too. The outputs are then left unset.
  if (ww <= 1e-24 * uu * vv)
    return false;
  // The circumcentre. For (1, 0, 0), (0, 1, 0), (-1, 0, 0): uu is 2, vv is 4 and w is (0, 0, 2),
  // so the offset from a is (-8, 0, 0) / 8 and the centre is the origin.
  centre = a + (uu * cross (v, w) + vv * cross (w, u)) / (2 * ww);
  radius = norm (a - centre);
  // Points so that a, b, c run counterclockwise about it; arc3 relies on that.
  normal = w / std::sqrt (ww);
  return true;
}

void Writer::line (std::vector<Item> &items, const Attr &attr, V3 a, V3 b)
{
  Item it = start ("LINE", attr);
  // The body writes straight into the item, so the item is moved into the list only after its last
  // group. The other builders work the same way.
  Body o {it.body, opts.r12};
  o.marker ("AcDbLine");
  o.pt (10, a);
  o.pt (11, b);
  items.push_back (std::move (it));
}

void Writer::point (std::vector<Item> &items, const Attr &attr, V3 p)
{
  Item it = start ("POINT", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbPoint");
  o.pt (10, p);
  items.push_back (std::move (it));
}

void Writer::lwpoly (std::vector<Item> &items, const Attr &attr, const std::vector<PV> &vertices,
                     bool closed, double elevation, V3 normal)
{
  // R2000 gets one LWPOLYLINE with the elevation stored once; R12 has no such entity and gets a
  // POLYLINE with a child for each vertex.
  if (! opts.r12)
    {
      Item it = start ("LWPOLYLINE", attr);
      // Composed with room for the longest numbers, then cut to its size:
      // grown a group at a time it would be moved four times or more, and
      // the fresh memory that many small polylines hold costs more than
      // the one copy.
      it.body.text.reserve (64 + 3 * 28 * vertices.size ());
      Body o {it.body, false};
      o.marker ("AcDbPolyline");
      o.integ (90, vertices.size ());
      o.integ (70, closed ? 1 : 0);
      if (! (elevation == 0))
        o.num (38, elevation);
      for (const PV &v : vertices)
        {
          xy (o, 10, v.x, v.y);
          if (! (v.bulge == 0))
            o.num (42, v.bulge);
        }
      normalunlessdefault (o, normal);
      it.body.text.shrink_to_fit ();
      items.push_back (std::move (it));
      return;
    }
  Item it = start ("POLYLINE", attr);
  Body o {it.body, true};
  // Announces that VERTEX records follow. The point in group 10 carries only the elevation; its x
  // and y stay 0.
  o.integ (66, 1);
  o.integ (70, closed ? 1 : 0);
  o.pt (10, {0, 0, elevation});
  normalunlessdefault (o, normal);
  it.children.reserve (vertices.size () + 1);
  for (const PV &v : vertices)
    {
      Item vx = start ("VERTEX", attr);
      Body b {vx.body, true};
      b.pt (10, {v.x, v.y, elevation});
      if (! (v.bulge == 0))
        b.num (42, v.bulge);
      it.children.push_back (std::move (vx));
    }
  // Closes the vertex list, so it has to be the last child; the room reserved above counts it.
  it.children.push_back (start ("SEQEND", attr));
  items.push_back (std::move (it));
}

void Writer::arc (std::vector<Item> &items, const Attr &attr, V3 centre, double radius, double a0,
                  double a1, V3 normal)
{
  Item it = start ("ARC", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbCircle");
  // Centre and angles are read in the plane's own axes, unlike the ellipse, whose centre and major
  // axis go out as they were given.
  o.pt (10, tolocal (ocsframe (normal), centre));  // in the OCS of its normal
  o.num (40, radius);
  // The normal belongs to the circle part of the record, so it comes before the arc marker, and
  // the angles come after it.
  normalunlessdefault (o, normal);
  o.marker ("AcDbArc");
  o.num (50, turn (a0));
  o.num (51, turn (a1));
  items.push_back (std::move (it));
}

void Writer::circle (std::vector<Item> &items, const Attr &attr, V3 centre, double radius,
                     V3 normal)
{
  Item it = start ("CIRCLE", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbCircle");
  o.pt (10, tolocal (ocsframe (normal), centre));  // in the OCS of its normal
  o.num (40, radius);
  normalunlessdefault (o, normal);
  items.push_back (std::move (it));
}

void Writer::ellipse (std::vector<Item> &items, const Attr &attr, V3 centre, V3 major, double ratio,
                      double t0, double t1, V3 normal)
{
  Item it = start ("ELLIPSE", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbEllipse");
  o.pt (10, centre);
  o.pt (11, major);
  o.pt (210, unit (normal));
  o.num (40, ratio);
  o.num (41, t0);
  o.num (42, t1);
  items.push_back (std::move (it));
}

void Writer::text (std::vector<Item> &items, const Attr &attr, V3 position, double height,
                   std::string_view value, double rotation)
{
  Item it = start ("TEXT", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbText");
  o.pt (10, position);
  o.num (40, height);
  o.text (value, true);
  if (! (rotation == 0))
    o.num (50, rotation);
  // The TEXT record of DXF carries this marker twice, the second time ahead of its vertical
  // alignment, even when no group follows.
  o.marker ("AcDbText");
  items.push_back (std::move (it));
}

void Writer::insert (std::vector<Item> &items, const Attr &attr, std::string_view block,
                     V3 position, double scale, double rotation)
{
  // The name is registered as used before the item is built; Writer::text makes the same call for
  // the blocks themselves before it looks for a flawed name.
  usename (block, true);
  Item it = start ("INSERT", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbBlockReference");
  o.str (2, block);
  o.pt (10, position);
  if (! (scale == 1))
    {
      o.num (41, scale);
      o.num (42, scale);
      o.num (43, scale);
    }
  if (! (rotation == 0))
    o.num (50, rotation);
  items.push_back (std::move (it));
}

void Writer::dimension (std::vector<Item> &items, const Attr &attr, const DimPts &pts, int type,
                        std::string_view value, double angle, std::string_view block)
{
  Item it = start ("DIMENSION", attr);
  Body o {it.body, opts.r12};
  // Takes the point's number counted from 1 and sets z to 0.
  auto p = [&] (int code, int k) { o.pt (code, {pts[k - 1][0], pts[k - 1][1], 0}); };
  // R12 has no subclass markers, so all six points are written whatever the type. Below, each type
  // writes only the points of its own subclass.
  if (opts.r12)
    {
      o.str (2, block);
      o.str (3, "TAVORINE");
      p (10, 1);
      p (11, 2);
      p (13, 3);
      p (14, 4);
      p (15, 5);
      p (16, 6);
      o.integ (70, type + 32);
      o.text (value, false);
      o.num (50, angle);
      items.push_back (std::move (it));
      return;
    }
  o.marker ("AcDbDimension");
  o.str (2, block);
  p (10, 1);
  p (11, 2);
  // The added 32 says that the block belongs to this dimension alone: type 3 is stored as 35.
  o.integ (70, type + 32);
  o.text (value, false);
  o.str (3, "TAVORINE");
  switch (type)
    {
    // A rotated dimension is an aligned one with more to it: the aligned marker and its points
    // come first, then the angle and the second marker.
    case 0:
      o.marker ("AcDbAlignedDimension");
      p (13, 3);
      p (14, 4);
      o.num (50, angle);
      o.marker ("AcDbRotatedDimension");
      break;
    case 1:
      o.marker ("AcDbAlignedDimension");
      p (13, 3);
      p (14, 4);
      break;
    case 2:
      o.marker ("AcDb2LineAngularDimension");
      p (13, 3);
      p (14, 4);
      p (15, 5);
      p (16, 6);
      break;
    case 3:
    case 4:
      o.marker (type == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
      p (15, 5);
      o.num (40, 0);
      break;
    case 5:
      o.marker ("AcDb3PointAngularDimension");
      p (13, 3);
      p (14, 4);
      p (15, 5);
      break;
    default:
      o.marker ("AcDbOrdinateDimension");
      p (13, 3);
      p (14, 4);
      break;
    }
  items.push_back (std::move (it));
}

void Writer::spline (std::vector<Item> &items, const Attr &attr, int deg,
                     const std::vector<double> &knots, const std::vector<double> &weights,
                     const std::vector<V3> &controls, const std::vector<V3> &fits,
                     const std::optional<V3> &starttangent, const std::optional<V3> &endtangent,
                     bool closed, const std::optional<V3> &normal)
{
  const bool rat = rational (weights, controls.size ());
  Item it = start ("SPLINE", attr);
  Body o {it.body, opts.r12};
  o.marker ("AcDbSpline");
  if (normal)
    o.pt (210, unit (*normal));
  // Bits: 1 closed, 4 rational, 8 planar. A closed rational curve without a normal gives 5. The
  // planar bit and group 210 both hang on the normal, so they agree.
  o.integ (70, (closed ? 1 : 0) + (rat ? 4 : 0) + (normal ? 8 : 0));
  o.integ (71, deg);
  // The counts precede the lists, and have to match the numbers of knots, controls and fit points
  // written below.
  o.integ (72, knots.size ());
  o.integ (73, controls.size ());
  o.integ (74, fits.size ());
  o.num (42, 1e-10);
  o.num (43, 1e-10);
  if (! fits.empty ())
    o.num (44, 1e-10);
  if (starttangent)
    o.pt (12, *starttangent);
  if (endtangent)
    o.pt (13, *endtangent);
  for (double k : knots)
    o.num (40, k);
  if (rat)
    for (double w : weights)
      o.num (41, w);
  for (const V3 &c : controls)
    o.pt (10, c);
  for (const V3 &f : fits)
    o.pt (11, f);
  items.push_back (std::move (it));
}

void Writer::arc3 (std::vector<Item> &items, const Attr &attr, V3 a, V3 b, V3 c,
                   const std::optional<V3> &normal)
{
  V3 centre, n;
  double r;
  // Points on one line have no circle, so a straight line from a to c stands in and b is dropped.
  if (! circle3 (a, b, c, centre, r, n))
    {
      line (items, attr, a, c);
      return;
    }
  // The angle of p about the centre, in degrees along the axes of o. atan2 gives values down to
  // -180, which arc folds through turn.
  auto angle = [&] (const Frame &o, V3 p) {
    const V3 d = p - o.origin, m = centre - o.origin;
    return std::atan2 (dot (d, o.yaxis) - dot (m, o.yaxis), dot (d, o.xaxis) - dot (m, o.xaxis))
           / degree;
  };
  if (normal && dot (n, *normal) < 0)
    {
      // The same arc about the given normal runs from the last point to the first.
      const Frame o = ocsframe (*normal);
      // DXF arcs run counterclockwise, hence the swapped ends. For (-1, 0, 0), (0, 1, 0), (1, 0,
      // 0) and the normal (0, 0, 1), the arc goes from 0 at c to 180 at a and still passes b at
      // 90.
      arc (items, attr, centre, r, angle (o, c), angle (o, a), *normal);
      return;
    }
  const V3 used = normal ? *normal : n;
  const Frame o = ocsframe (used);
  arc (items, attr, centre, r, angle (o, a), angle (o, c), used);
}

void Writer::hatch (std::vector<Item> &items, const Attr &attr, const std::vector<Loop> &loops,
                    std::string_view pattern, bool solid, double angle, double spacing,
                    double elevation, V3 normal)
{
  Item it = start ("HATCH", attr);
  // Only R2000 files hold hatches: the markers are always there.
  Body o {it.body, false};
  o.marker ("AcDbHatch");
  o.pt (10, {0, 0, elevation});
  o.pt (210, unit (normal));
  o.str (2, solid ? std::string ("SOLID") : uppered (pattern));
  o.integ (70, solid ? 1 : 0);
  o.integ (71, 0);
  o.integ (91, loops.size ());
  for (const Loop &l : loops)
    {
      if (l.polyline)
        polyloop (o, l);
      else
        edgeloop (o, l);
      // No source objects are listed for the boundary; this count closes each loop of either kind.
      o.integ (97, 0);
    }
  o.integ (75, 0);
  o.integ (76, 1);
  if (! solid)
    {
      const Pattern *p = findpattern (pattern);
      // A pattern that is not found falls back to a single family of lines at 45 degrees, with
      // scale 1.
      const std::vector<double> angles = p ? p->angles : std::vector<double> {45};
      o.num (52, angle);
      // The scale relative to the pattern's own spacing: 6 asked for where the pattern has 3 gives
      // 2.
      o.num (41, p ? spacing / p->spacing : 1.0);
      o.integ (77, 0);
      o.integ (78, angles.size ());
      for (double a : angles)
        {
          const double t = (a + angle) * degree;
          o.num (53, a + angle);
          o.num (43, 0);
          o.num (44, 0);
          // The step to the next line, at right angles to the line's direction and as long as the
          // spacing. At 0 degrees and spacing 5 it is (0, 5).
          o.num (45, -spacing * std::sin (t));
          o.num (46, spacing * std::cos (t));
          // No dash lengths follow, so the lines of the family are continuous.
          o.integ (79, 0);
        }
    }
  o.integ (98, 0);
  items.push_back (std::move (it));
}

}

/*
 * Turns polylines, splines, paths and regions, held as Octave objects, into writer items. An
 * object's points are read in its own UCS frame and lifted to world coordinates; polylines, region
 * loops and hatches are then projected onto the OCS of their normal. Paths and region loops first
 * become a list of Seg, from which come separate entities, polyline vertices or hatch edges. Index
 * lists returned here are positions in the vector the caller passed, but groupof applies them to
 * the writer's entities, so only items appended there may be grouped.
 */
#include "items.h"

#include <cmath>

#include "failure.h"
#include "frames.h"
#include "package.h"

using dxf::Attr;
using dxf::Frame;
using dxf::PV;
using dxf::V3;
using dxf::Writer;

namespace {

// Row i of a matrix as a point; missing columns are 0.
V3 rowpt (const Matrix &m, octave_idx_type i)
{
  const octave_idx_type c = m.columns ();
  return {c > 0 ? m (i, 0) : 0.0, c > 1 ? m (i, 1) : 0.0, c > 2 ? m (i, 2) : 0.0};
}

// Every element in column-major order.
std::vector<double> elements (const octave_value &v)
{
  const NDArray a = v.array_value ();
  return std::vector<double> (a.data (), a.data () + a.numel ());
}

std::vector<V3> worldrows (const octave_value &v, const Frame &f)
{
  const Matrix m = v.matrix_value ();
  std::vector<V3> p;
  p.reserve (m.rows ());
  for (octave_idx_type i = 0; i < m.rows (); i++)
    p.push_back (toworld (f, rowpt (m, i)));
  return p;
}

// A cell property; an empty non-cell value counts as an empty cell.
Cell cellof (const octave_value &v)
{
  if (! v.iscell () && v.isempty ())
    return Cell ();
  return v.cell_value ();
}

// Every control point within 1e-9 of the frame's plane, relative to the
// magnitude of the coordinates (at least 1).
bool planar (const std::vector<V3> &controls, const Frame &f)
{
  // Starting at 1 keeps the tolerance from falling below 1e-9; with a largest coordinate of 5000
  // it is 5e-6. The negated comparison below makes a NaN distance count as off the plane. An empty
  // list is planar, so a spline given by fit points alone gets the frame's normal.
  double m = 1;
  for (const V3 &p : controls)
    m = std::max ({m, std::fabs (p.x), std::fabs (p.y), std::fabs (p.z)});
  const double tol = 1e-9 * m;
  for (const V3 &p : controls)
    if (! (std::fabs (dot (p - f.origin, f.normal)) <= tol))
      return false;
  return true;
}

void putspline (Writer &w, Items &items, const Attr &attr, const SplineData &sd,
                const std::optional<V3> &normal)
{
  // An absent tangent is passed as an empty optional, which the writer can tell from a zero
  // vector.
  std::optional<V3> t0, t1;
  if (sd.hasstart)
    t0 = sd.starttangent;
  if (sd.hasend)
    t1 = sd.endtangent;
  w.spline (items, attr, sd.degree, sd.knots, sd.weights, sd.controls, sd.fits, t0, t1, sd.closed,
            normal);
}

// OCS x and y of a world point.
V3 inocs (const Frame &o, V3 p)
{
  const V3 d = p - o.origin;
  // With z at 0, circle3 on such points gives a normal along the z axis, so the sign of n.z alone
  // tells the direction of an arc.
  return {dot (d, o.xaxis), dot (d, o.yaxis), 0};
}

double elevation (const Frame &o, V3 p)
{
  return dot (p - o.origin, o.normal);
}

// The bulge of the arc from s through m to e (OCS x and y): the tangent of
// a quarter of its sweep, positive counter-clockwise. Taken from the circle
// through the three points, since m may lie anywhere on the arc.
double bulge3 (V3 s, V3 m, V3 e)
{
  V3 c, n;
  double r;
  // Collinear points have no circle; a bulge of 0 makes the segment straight.
  if (! dxf::circle3 (s, m, e, c, r, n))
    return 0;
  const V3 a = s - c, b = e - c;
  // s, m, e run counter-clockwise about n: the sweep from s to e is in (0, 2 pi).
  double sweep = std::atan2 (dot (n, cross (a, b)), dot (a, b));
  // atan2 ends at pi, so an arc longer than a half circle comes out negative. From (1, 0) through
  // (-1, 0) to (0, -1) it gives -pi/2, which becomes 3 pi/2 and a bulge of tan (3 pi/8), about
  // 2.414.
  if (sweep <= 0)
    sweep += 2 * M_PI;
  // The sweep is positive about n, and n points down for a clockwise arc, so the sign has to come
  // from n.z: (1, 0) through (0, -1) to (-1, 0) gives -1.
  return (n.z < 0 ? -1 : 1) * std::tan (sweep / 4);
}

// A loop without splines as closed polyline vertices in the OCS o.
std::vector<PV> loopvertices (const std::vector<Seg> &segs, const Frame &o)
{
  // Only the start of each segment is stored: its end is the next segment's start, and the closed
  // flag joins the last vertex to the first.
  std::vector<PV> v;
  v.reserve (segs.size ());
  for (const Seg &s : segs)
    {
      const V3 a = inocs (o, s.start);
      const double b =
        s.kind == Seg::Kind::arc ? bulge3 (a, inocs (o, s.mid), inocs (o, s.end)) : 0;
      v.push_back ({a.x, a.y, b});
    }
  return v;
}

double turn (double a)
{
  // The inner fmod lies between -360 and 360, so adding 360 makes it positive before the outer one
  // folds it into [0, 360): -90 becomes 270, and 360 becomes 0.
  return std::fmod (std::fmod (a, 360) + 360, 360);
}

dxf::Edge lineedge (V3 a, V3 b)
{
  dxf::Edge e;
  e.type = 1;
  e.start = {a.x, a.y};
  e.end = {b.x, b.y};
  return e;
}

// A loop with splines as hatch edges in the OCS o; spline segments are
// read in the loop's own frame fl.
std::vector<dxf::Edge> loopedges (const std::vector<Seg> &segs, const Frame &o, const Frame &fl)
{
  std::vector<dxf::Edge> edges;
  edges.reserve (segs.size ());
  for (const Seg &s : segs)
    {
      const V3 a = inocs (o, s.start), b = inocs (o, s.end);
      if (s.kind == Seg::Kind::line)
        {
          edges.push_back (lineedge (a, b));
          continue;
        }
      if (s.kind == Seg::Kind::arc)
        {
          V3 c, n;
          double r;
          if (! dxf::circle3 (a, inocs (o, s.mid), b, c, r, n))
            {
              edges.push_back (lineedge (a, b));
              continue;
            }
          dxf::Edge e;
          e.type = 2;
          e.centre = {c.x, c.y};
          e.radius = r;
          e.ccw = n.z > 0;
          const double a0 = std::atan2 (a.y - c.y, a.x - c.x) * 180 / M_PI;
          const double a1 = std::atan2 (b.y - c.y, b.x - c.x) * 180 / M_PI;
          // The angles are stored so that a0 to a1 runs counter-clockwise, with ccw keeping the
          // direction of travel. The clockwise arc from (1, 0) through (0, -1) to (-1, 0) has ends
          // at 0 and 180 and is stored as 180 to 0.
          e.a0 = turn (e.ccw ? a0 : a1);
          e.a1 = turn (e.ccw ? a1 : a0);
          edges.push_back (e);
          continue;
        }
      const SplineData sd = splinedata (s.spline, fl);
      dxf::Edge e;
      e.type = 4;
      e.degree = sd.degree;
      e.knots = sd.knots;
      e.weights = sd.weights;
      for (const V3 &p : sd.controls)
        {
          // splinedata returns world points, so they are projected like the segment ends.
          const V3 q = inocs (o, p);
          e.xs.push_back (q.x);
          e.ys.push_back (q.y);
        }
      edges.push_back (std::move (e));
    }
  return edges;
}

// One spline is enough to turn a whole loop from polyline to edges, since a bulge can only express
// a circular arc.
bool hasspline (const std::vector<Seg> &segs)
{
  for (const Seg &s : segs)
    if (s.kind == Seg::Kind::spline)
      return true;
  return false;
}

std::vector<int> range (std::size_t from, std::size_t to)
{
  std::vector<int> r;
  for (std::size_t i = from; i < to; i++)
    r.push_back (static_cast<int> (i));
  return r;
}

}

void polyitem (Writer &w, Items &items, const octave_value &obj, const Attr &attr)
{
  const Frame f = ucsframe (prop (obj, "UCS"));
  const Matrix v = prop (obj, "Vertices").matrix_value ();
  const bool closed = prop (obj, "Closed").bool_value ();
  const Frame o = ocsframe (f.normal);
  const octave_idx_type n = v.rows ();
  std::vector<PV> pv;
  pv.reserve (n);
  double elev = 0;
  for (octave_idx_type i = 0; i < n; i++)
    {
      const V3 p = rowpt (v, i);
      // The third column is the bulge, not a height, so it is kept out of the point.
      const V3 world = toworld (f, {p.x, p.y, 0});
      const V3 q = inocs (o, world);
      // The last vertex of an open polyline starts no segment.
      pv.push_back ({q.x, q.y, ! closed && i == n - 1 ? 0 : p.z});
      // Every vertex lies in the frame's plane z = 0, so each gives the same elevation and the
      // last one may stand.
      elev = elevation (o, world);
    }
  w.lwpoly (items, attr, pv, closed, elev, f.normal);
  items.back ().xdata = w.xdataframe ("", f, false);
}

SplineData splinedata (const octave_value &obj, const Frame &f)
{
  SplineData sd;
  sd.degree = prop (obj, "Degree").int_value ();
  sd.knots = elements (prop (obj, "Knots"));
  sd.weights = elements (prop (obj, "Weights"));
  sd.controls = worldrows (prop (obj, "ControlPoints"), f);
  sd.fits = worldrows (prop (obj, "FitPoints"), f);
  if (! sd.fits.empty ())
    {
      const Matrix t = prop (obj, "Tangents").matrix_value ();
      // Tangents count only beside fit points and as two rows, start then end; a NaN in a row's
      // first column means that end has none.
      if (t.rows () == 2 && t.columns () > 0)
        {
          auto direction = [&] (octave_idx_type i) {
            const V3 d = rowpt (t, i);
            // A direction is turned by the axes but not shifted by the origin, unlike the points.
            return d.x * f.xaxis + d.y * f.yaxis + d.z * f.normal;
          };
          sd.hasstart = ! std::isnan (t (0, 0));
          sd.hasend = ! std::isnan (t (1, 0));
          if (sd.hasstart)
            sd.starttangent = direction (0);
          if (sd.hasend)
            sd.endtangent = direction (1);
        }
    }
  sd.closed = prop (obj, "Closed").bool_value ();
  return sd;
}

void splineobjitem (Writer &w, Items &items, const octave_value &obj, const Attr &attr,
                    bool withframe)
{
  const Frame f = ucsframe (prop (obj, "UCS"));
  const SplineData sd = splinedata (obj, f);
  // Left empty when the control points leave the frame's plane.
  std::optional<V3> normal;
  if (planar (sd.controls, f))
    normal = f.normal;
  putspline (w, items, attr, sd, normal);
  if (withframe)
    items.back ().xdata = w.xdataframe ("", f, true);
}

std::vector<Seg> pathsegs (const octave_value &obj, Frame &f)
{
  // The frame is also handed back to the caller, because the path's splines must be read in it.
  f = ucsframe (prop (obj, "UCS"));
  const Matrix v = prop (obj, "Vertices").matrix_value ();
  const Matrix m = prop (obj, "Midpoints").matrix_value ();
  const Cell s = cellof (prop (obj, "Splines"));
  const bool closed = prop (obj, "Closed").bool_value ();
  const octave_idx_type n = v.rows ();
  // Four vertices give four segments when closed, the last returning to vertex 0 by the modulo
  // below, and three when open. An open path without vertices gives -1 and so no segments.
  const octave_idx_type ns = closed ? n : n - 1;
  std::vector<Seg> segs;
  for (octave_idx_type i = 0; i < ns; i++)
    {
      Seg g;
      g.start = toworld (f, rowpt (v, i));
      g.end = toworld (f, rowpt (v, (i + 1) % n));
      // A spline takes precedence over a midpoint in the same row.
      if (i < s.numel () && ! s (i).isempty ())
        {
          g.kind = Seg::Kind::spline;
          g.spline = s (i);
        }
      // A Midpoints matrix short of rows leaves the segments past it straight.
      else if (i < m.rows () && m.columns () > 0 && ! std::isnan (m (i, 0)))
        {
          g.kind = Seg::Kind::arc;
          g.mid = toworld (f, rowpt (m, i));
        }
      segs.push_back (std::move (g));
    }
  return segs;
}

void pathpieces (Writer &w, Items &items, const octave_value &obj, const Attr &attr,
                 const std::optional<V3> &normal)
{
  Frame f;
  const std::vector<Seg> segs = pathsegs (obj, f);
  for (const Seg &s : segs)
    {
      if (s.kind == Seg::Kind::line)
        w.line (items, attr, s.start, s.end);
      else if (s.kind == Seg::Kind::arc)
        w.arc3 (items, attr, s.start, s.mid, s.end, normal);
      else
        {
          const SplineData sd = splinedata (s.spline, f);
          // A region passes its own normal for all pieces; a path passes none, and each spline
          // then gets the frame's normal only if it is planar.
          std::optional<V3> n = normal;
          if (! n && planar (sd.controls, f))
            n = f.normal;
          putspline (w, items, attr, sd, n);
        }
    }
}

std::vector<int> pathitems (Writer &w, Items &items, const octave_value &obj, const Attr &attr)
{
  const std::size_t before = items.size ();
  pathpieces (w, items, obj, attr, std::nullopt);
  return range (before, items.size ());
}

std::vector<int> regionitems (Writer &w, Items &items, const octave_value &obj, const Attr &attr,
                              bool hatch, bool boundaries, const std::string &pattern, double angle,
                              double spacing, bool solid)
{
  const Frame f = ucsframe (prop (obj, "UCS"));
  const V3 n = f.normal;
  const Frame o = ocsframe (n);
  // The outline must stay first: the hatch marks loop 0 as the outer one.
  std::vector<octave_value> loops {prop (obj, "Outline")};
  const Cell holes = cellof (prop (obj, "Holes"));
  for (octave_idx_type k = 0; k < holes.numel (); k++)
    loops.push_back (holes (k));

  std::vector<int> result;
  std::vector<std::vector<Seg>> segs (loops.size ());
  std::vector<Frame> frames (loops.size ());
  for (std::size_t k = 0; k < loops.size (); k++)
    segs[k] = pathsegs (loops[k], frames[k]);

  if (boundaries)
    for (std::size_t k = 0; k < loops.size (); k++)
      {
        // A loop with splines may append several items and one without appends a single polyline,
        // so the indices are taken from the growth of the list.
        const std::size_t before = items.size ();
        if (hasspline (segs[k]))
          pathpieces (w, items, loops[k], attr, n);
        else
          {
            const double elev = segs[k].empty () ? 0 : elevation (o, segs[k].back ().start);
            w.lwpoly (items, attr, loopvertices (segs[k], o), true, elev, n);
          }
        for (int i : range (before, items.size ()))
          result.push_back (i);
      }

  if (hatch)
    {
      std::vector<dxf::Loop> hl;
      // A hatch has one elevation for all its loops. Each loop that is not empty overwrites it,
      // which relies on the holes lying in the outline's plane.
      double elev = 0;
      for (std::size_t k = 0; k < loops.size (); k++)
        {
          dxf::Loop l;
          l.outer = k == 0;
          l.polyline = ! hasspline (segs[k]);
          if (l.polyline)
            l.vertices = loopvertices (segs[k], o);
          else
            l.edges = loopedges (segs[k], o, frames[k]);
          if (! segs[k].empty ())
            elev = elevation (o, segs[k].back ().start);
          hl.push_back (std::move (l));
        }
      w.hatch (items, attr, hl, pattern, solid, angle, spacing, elev, n);
      result.push_back (static_cast<int> (items.size () - 1));
    }
  return result;
}

// The indices must refer to the writer's entities; those of a block's list would mark unrelated
// items or run past the end. An item listed in two groups keeps the later one.
void groupof (Writer &w, const std::vector<int> &indices, const dxf::Groups &xdata)
{
  const int g = static_cast<int> (w.groups.size ());
  w.groups.push_back ({indices, xdata, "", ""});
  for (int i : indices)
    w.entities[i].group = g;
}

void refuser12 (const std::string &caller, const std::string &kind)
{
  // Both a drawing's entity types and the class names of shapes are accepted; any other kind is
  // named as it stands. The R12 option is not tested here, so callers must do that first.
  std::string what = kind;
  if (kind == "path" || kind == "geom.Path")
    what = "a path";
  else if (kind == "spline" || kind == "geom.Spline")
    what = "a spline";
  else if (kind == "region" || kind == "geom.Region")
    what = "a region";
  else if (kind == "hatch")
    what = "a hatch";
  else if (kind == "ellipse")
    what = "an ellipse";
  dxf::fail (caller, "R12 cannot hold " + what + ".");
}

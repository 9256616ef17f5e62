/*
 * Turns decoded polyline, spline, ellipse and hatch data into geom.Polyline, geom.Spline and
 * geom.Region values by calling the package's constructors and static methods. A spline record is
 * unpacked by splineobject and built by buildspline, which tries the package's own fit first and
 * compares it with the file's control data. Hatch edges reuse the same builders: hatchregions
 * makes the pieces of each loop, has them chained into one closed path and lets the package nest
 * the paths.
 */
#include "curves.h"

#include <algorithm>
#include <cmath>

#include "entities.h"
#include "frames.h"
#include "package.h"
#include "reading.h"

using namespace dxf;

namespace {

// A tangent is a direction, so only its components along the axes count; the frame's origin must
// not be subtracted as it is for a point.
V3 localdir (const Frame &f, V3 t)
{
  return {dot (t, f.xaxis), dot (t, f.yaxis), dot (t, f.normal)};
}

Matrix knotrow (const std::vector<double> &knots)
{
  Matrix m (1, knots.size ());
  for (std::size_t i = 0; i < knots.size (); i++)
    m (i) = knots[i];
  return m;
}

Matrix weightcol (const std::vector<double> &weights)
{
  Matrix m (weights.size (), 1);
  for (std::size_t i = 0; i < weights.size (); i++)
    m (i) = weights[i];
  return m;
}

// Returns an undefined value when the package raises an error, which buildspline takes as having
// no fit.
octave_value fitspline (const std::vector<V3> &fits, const V3 *start, const V3 *end, bool closed,
                        const Frame &frame, bool framed, const octave_value &ucs)
{
  try
    {
      // Row 0 is the start tangent and row 1 the end tangent; a row stays NaN when the file gives
      // none or the spline is closed.
      Matrix t (2, 3, octave_NaN);
      const V3 *ends[] = {start, end};
      for (int r = 0; r < 2; r++)
        if (ends[r] && ! closed)
          {
            const V3 d = framed ? localdir (frame, *ends[r]) : *ends[r];
            t (r, 0) = d.x;
            t (r, 1) = d.y;
            t (r, 2) = d.z;
          }
      // Points and tangents go in as local coordinates when framed, because the frame itself is
      // passed along as the UCS.
      std::vector<V3> f = fits;
      if (framed)
        for (V3 &p : f)
          p = tolocal (frame, p);
      return call ("geom.Spline", ovl (ptsmat (f), "Tangents", t, "Closed", closed, "UCS", ucs));
    }
  catch (const octave::execution_exception &)
    {
      // The package cannot fit these points: the control data decide.
      recover ();
      return octave_value ();
    }
}

// Whether the fit gave back the file's control data.
bool samecontrols (const octave_value &fit, const Nurbs &n)
{
  const Matrix p = prop (fit, "ControlPoints").matrix_value ();
  const Matrix k = prop (fit, "Knots").matrix_value ();
  // The sizes must agree before the loops below, which index p and k by the file's counts.
  if (static_cast<std::size_t> (p.rows ()) != n.points.size ()
      || static_cast<std::size_t> (k.numel ()) != n.knots.size ())
    return false;
  // The tolerance grows with the coordinates: a magnitude of 1000 allows a distance of 0.001 per
  // point.
  const double tol = 1e-6 * magnitude (n.points);
  for (std::size_t i = 0; i < n.points.size (); i++)
    {
      const octave_idx_type r = static_cast<octave_idx_type> (i);
      const double c[3] = {n.points[i].x, n.points[i].y, n.points[i].z};
      double sum = 0;
      for (octave_idx_type j = 0; j < 3; j++)
        {
          // Control points without a third column count as having z = 0.
          const double d = (j < p.columns () ? p (r, j) : 0) - c[j];
          sum += d * d;
        }
      // Written as a negated <= so that a NaN distance counts as a mismatch.
      if (! (std::sqrt (sum) <= tol))
        return false;
    }
  // Knots are compared absolutely up to size 1 and relatively above: a knot at 50 may be off by
  // 0.00005.
  for (std::size_t i = 0; i < n.knots.size (); i++)
    if (! (std::fabs (k (i) - n.knots[i]) <= 1e-6 * std::max (1.0, std::fabs (n.knots[i]))))
      return false;
  return true;
}

}

// The vertices and the elevation must already be scaled. Each row handed on is x, y, bulge in the
// plane of the frame that ocsplanar returns, and that frame becomes the UCS.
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

octave_value buildspline (int degree, Nurbs controls, const std::vector<V3> &fits, const V3 *start,
                          const V3 *end, bool closed, const Frame &frame, bool framed)
{
  const octave_value ucs = ucsobject (frame);
  octave_value fit;
  // A fit is tried just for cubic splines with two or more fit points; in other cases fit stays
  // undefined and the control data are used.
  if (degree == 3 && fits.size () >= 2)
    fit = fitspline (fits, start, end, closed, frame, framed, ucs);
  if (controls.points.empty ())
    {
      // Without control points there is nothing to check the fit against, so it is taken as it is;
      // with no fit either, the spline is refused.
      if (fit.is_defined ())
        return fit;
      throw Bad {"invalid"};
    }
  Nurbs n = clampednurbs (degree, std::move (controls));
  // The fit was made from local points, so the control points move to the same frame before the
  // two are compared.
  if (framed)
    for (V3 &p : n.points)
      p = tolocal (frame, p);
  if (fit.is_defined () && samecontrols (fit, n))
    return fit;
  return callstatic ("geom.Spline.nurbs",
                     ovl (ptsmat (n.points), knotrow (n.knots), weightcol (n.weights), "UCS", ucs));
}

octave_value ellipsespline (const EllipseArc &e)
{
  const Nurbs n = ellipsenurbs (e.centre, e.u, e.v, e.a, e.b, e.t0, e.t1);
  return callstatic ("geom.Spline.nurbs",
                     ovl (ptsmat (n.points), knotrow (n.knots), weightcol (n.weights)));
}

octave_value splineobject (const Rec &r, double scale, bool useframe)
{
  SplineIn s = splinetags (r, scale);
  // The world frame stands when useframe is false: the extended data are then not looked at,
  // framed is false and no point is converted.
  Frame f {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const bool framed = useframe && groupframe (xframe (r.xdata), f);
  Nurbs n {std::move (s.controls), std::move (s.knots), std::move (s.weights)};
  // The tangent pointers point into s, which lives until the call returns; null means that the
  // file gives no tangent.
  return buildspline (s.degree, std::move (n), s.fits, s.hasstart ? &s.start : nullptr,
                      s.hasend ? &s.end : nullptr, s.flags & 1, f, framed);
}

// One loop that cannot be closed refuses the whole hatch, since Bad leaves the function with the
// paths built so far.
std::vector<octave_value> hatchregions (const HatchIn &h)
{
  static const Frame world {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<octave_value> paths;
  for (const HLoop &loop : h.loops)
    {
      std::vector<octave_value> pieces;
      for (const HPiece &p : loop.pieces)
        switch (p.kind)
          {
          case HPiece::polyline:
            pieces.push_back (ocspolyline (p.vertices, p.closed, h.normal, h.elevation, nullptr));
            break;
          case HPiece::ellipse:
            pieces.push_back (ellipsespline (p.arc));
            break;
          case HPiece::spline:
            pieces.push_back (
              buildspline (p.degree, p.data, {}, nullptr, nullptr, false, world, false));
            break;
          }
      // A single piece that is closed by itself, such as a closed polyline, is a path already and
      // skips the chaining.
      if (pieces.size () == 1 && prop (pieces[0], "Closed").bool_value ())
        {
          paths.push_back (pieces[0]);
          continue;
        }
      const octave_value c = callstatic ("geom.Path.chain", ovl (cellof (pieces)));
      // Anything but exactly one chain means that the edges do not join into one boundary.
      if (! c.iscell () || c.numel () != 1)
        throw Bad {"invalid"};
      const octave_value path = c.cell_value () (0);
      if (! prop (path, "Closed").bool_value ())
        throw Bad {"invalid"};
      paths.push_back (path);
    }
  if (paths.empty ())
    throw Bad {"invalid"};
  const octave_value nested = callstatic ("geom.Region.nest", ovl (cellof (paths)));
  if (! nested.iscell ())
    throw Bad {"invalid"};
  const Cell c = nested.cell_value ();
  std::vector<octave_value> regions;
  for (octave_idx_type i = 0; i < c.numel (); i++)
    regions.push_back (c (i));
  return regions;
}

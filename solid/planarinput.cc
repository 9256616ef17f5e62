/*
 * Turns Octave matrices and structs into the frames, paths, splines and regions that the solid
 * code works on. A region is built from its frame and from one wire for the outline and one for
 * each hole; each wire starts as a path record, whose curved segments may be splines. Array sizes
 * are compared before elements are indexed, and coordinates are tested for being finite as they
 * are copied. Problems are raised under the caller's name.
 */
#include "planarinput.h"

#include <algorithm>
#include <cmath>

#include <gp.hxx>

#include <octave/ov-struct.h>

#include "finite.h"
#include "octerror.h"
#include "transforms.h"

// The size is tested first so that the origin can be indexed. A larger matrix passes, and its
// extra rows and columns go unread.
void checkframe (const Matrix &frame, const std::string &caller)
{
  if (frame.rows () < 4 || frame.cols () < 3)
    callererror (caller, "a frame must be a 4x3 matrix.");
  // The axes are refused by unitdir; an origin that is not finite would
  // move every shape to NaN and leave no region.
  solid::finite ({frame (0, 0), frame (0, 1), frame (0, 2)}, caller, "positions");
}

gp_XYZ xyzrow (const Matrix &m, octave_idx_type r)
{
  return gp_XYZ (m (r, 0), m (r, 1), m (r, 2));
}

namespace {

// The first n numbers of a field, checked to be there.
NDArray numbers (const octave_scalar_map &s, const char *field, octave_idx_type n,
                 const std::string &caller)
{
  const NDArray a = s.contents (field).array_value ();
  if (a.numel () < n)
    callererror (caller,
                 "a spline needs a weight for every pole and a multiplicity for every knot.");
  // The whole array goes back, so it may hold more than n numbers; tospline reads just the first
  // n.
  return a;
}

// The poles and the knots set the two counts, and the weights and multiplicities are measured
// against them. Surplus weights or multiplicities are dropped.
solid::spline tospline (const octave_value &value, const std::string &caller)
{
  const octave_scalar_map s = value.scalar_map_value ();
  const Matrix poles = s.contents ("poles").matrix_value ();
  const octave_idx_type np = poles.rows ();
  // An empty poles matrix may have no columns at all, so the width matters only once there is a
  // row.
  if (np > 0 && poles.cols () < 3)
    callererror (caller, "spline poles need three coordinates.");
  const NDArray weights = numbers (s, "weights", np, caller);
  const NDArray knots = s.contents ("knots").array_value ();
  const octave_idx_type nk = knots.numel ();
  const NDArray mults = numbers (s, "mults", nk, caller);

  solid::spline out;
  out.poles.reserve (np);
  out.weights.reserve (np);
  for (octave_idx_type i = 0; i < np; i++)
    {
      solid::finite ({poles (i, 0), poles (i, 1), poles (i, 2)}, caller, "spline poles");
      solid::finite ({weights (i)}, caller, "spline weights");
      out.poles.emplace_back (xyzrow (poles, i));
      out.weights.push_back (weights (i));
    }
  out.knots.reserve (nk);
  out.mults.reserve (nk);
  for (octave_idx_type i = 0; i < nk; i++)
    {
      solid::finite ({knots (i)}, caller, "spline knots");
      out.knots.push_back (knots (i));
      out.mults.push_back (octave_value (mults (i)).int_value ());
    }
  out.degree = s.contents ("degree").int_value ();
  return out;
}

}

gp_Trsf intoframe (const Matrix &frame, const std::string &caller)
{
  checkframe (frame, caller);
  const gp_XYZ x = xyzrow (frame, 1), n = xyzrow (frame, 3);
  // Refused here in the caller's words rather than as Open CASCADE's zero
  // norm: a zero, NaN or infinite axis, or an x axis along the normal.
  auto direction = [] (const gp_XYZ &v) {
    // A NaN component makes s NaN, which fails s > 0, and an infinite one fails isfinite.
    // Components so large that their squares overflow, such as 1e200, are refused too.
    const double s = v.SquareModulus ();
    return s > 0 && std::isfinite (s);
  };
  if (! direction (n))
    callererror (caller, "the frame's normal must be a finite direction, not zero.");
  if (! direction (x))
    callererror (caller, "the frame's x axis must be a finite direction, not zero.");
  // Both vectors are scaled to length 1 first, so the modulus is the sine of the angle between
  // them whatever their lengths. For n = (0, 0, 1) and x = (0, 0, 2) it is 0 and the frame is
  // refused; x need not be square to n, only off its line.
  if ((n / n.Modulus ()).Crossed (x / x.Modulus ()).Modulus () <= gp::Resolution ())
    callererror (caller, "the frame's x axis must not lie along its normal.");
  return solid::intoframe (xyzrow (frame, 0), x, n);
}

solid::path topath (const octave_value &value, const std::string &caller)
{
  const octave_scalar_map s = value.scalar_map_value ();
  const Matrix vertices = s.contents ("vertices").matrix_value ();
  const Matrix midpoints = s.contents ("midpoints").matrix_value ();
  const Cell splines = s.contents ("splines").cell_value ();
  solid::path p;
  p.closed = s.contents ("closed").bool_value ();

  const octave_idx_type n = vertices.rows ();
  // A closed path has as many segments as vertices, an open one has one less: four vertices give 4
  // or 3. The max keeps an open path without vertices at 0 rather than -1.
  const octave_idx_type segments = p.closed ? n : std::max<octave_idx_type> (n - 1, 0);
  // The width tests apply only where there is something to read, so a path with no vertices, or an
  // open one with a single vertex, may bring empty matrices.
  if ((n > 0 && vertices.cols () < 3)
      || (segments > 0 && (midpoints.rows () < segments || midpoints.cols () < 3))
      || splines.numel () < segments)
    callererror (caller, "a path needs three coordinates per vertex and a midpoint row and "
                         "a splines element for every segment.");

  // Open CASCADE's sweeps never return from a NaN vertex, deaf to Ctrl-C;
  // an x of NaN is a midpoint's mark of a straight segment.
  p.vertices.reserve (n);
  for (octave_idx_type i = 0; i < n; i++)
    {
      const gp_XYZ v = xyzrow (vertices, i);
      solid::finite ({v.X (), v.Y (), v.Z ()}, caller, "path vertices");
      p.vertices.emplace_back (v);
    }
  p.midpoints.reserve (segments);
  p.splines.reserve (segments);
  for (octave_idx_type i = 0; i < segments; i++)
    {
      // Each pass adds one entry to both midpoints and splines, so index i means the same segment
      // in the two lists. A spline segment keeps its midpoint row unchecked, and a segment without
      // a spline gets an empty spline.
      const gp_XYZ m = xyzrow (midpoints, i);
      p.midpoints.emplace_back (m);
      if (splines (i).isempty ())
        {
          // Only x is looked at for the mark: (NaN, 0, 0) passes as straight, while (0, NaN, 0)
          // goes on to the finite test.
          if (! std::isnan (m.X ()))
            solid::finite ({m.X (), m.Y (), m.Z ()}, caller, "path midpoints");
          p.splines.emplace_back ();
        }
      else
        p.splines.emplace_back (tospline (splines (i), caller));
    }
  return p;
}

TopoDS_Wire chain (const octave_value &value, const std::string &caller)
{
  return solid::chain (topath (value, caller), caller);
}

// The y axis row is read here, unlike in intoframe. checkframe looks only at the size and the
// origin, so the three axes are left to unitdir. orientholes comes last, once the outline and
// every hole are in r.
solid::region toregion (const octave_value &value, const std::string &caller)
{
  const octave_scalar_map s = value.scalar_map_value ();
  const Matrix frame = s.contents ("frame").matrix_value ();
  checkframe (frame, caller);
  solid::region r;
  r.origin = gp_Pnt (xyzrow (frame, 0));
  r.x = solid::unitdir (xyzrow (frame, 1));
  r.y = solid::unitdir (xyzrow (frame, 2));
  r.normal = solid::unitdir (xyzrow (frame, 3));
  r.outline = chain (s.contents ("outline"), caller);
  const Cell holes = s.contents ("holes").cell_value ();
  r.holes.reserve (holes.numel ());
  for (octave_idx_type i = 0; i < holes.numel (); i++)
    r.holes.push_back (chain (holes (i), caller));
  solid::orientholes (r, caller);
  return r;
}

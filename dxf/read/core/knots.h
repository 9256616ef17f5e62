// Spline control data without Octave: a SPLINE record's groups, knot
// insertion, the clamping of unclamped (periodic) knot vectors, and an
// elliptic arc as a rational quadratic NURBS.
#pragma once

#include <vector>

#include "records.h"
#include "types.h"

namespace dxf {

// A SPLINE record as read; points scaled, knots, weights and tangents not.
struct SplineIn
{
  int degree = 3;
  int flags = 0;  // bit 1: closed
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<V3> controls;
  std::vector<V3> fits;
  bool hasstart = false, hasend = false;
  V3 start, end;
};

SplineIn splinetags (const Rec &r, double scale);

// A control point with weight w as (w x, w y, w z, w).
struct Hrow
{
  double x = 0, y = 0, z = 0, w = 1;
};

// Inserts u once into the knots (Boehm); right picks the span when u equals
// a knot. A span outside the rows, or below the degree, is Bad "invalid".
void insertknot (int degree, std::vector<double> &knots, std::vector<Hrow> &rows, double u,
                 bool right);

// Control data of a NURBS curve.
struct Nurbs
{
  std::vector<V3> points;
  std::vector<double> knots;
  std::vector<double> weights;
};

// Checks the control data (Bad "invalid" when they make no curve) and clamps
// an unclamped knot vector to the curve's domain, keeping its shape there.
// Weights that do not match the points in number become all 1.
Nurbs clampednurbs (int degree, Nurbs n);

// The arc of the ellipse centre + a cos t u + b sin t v from t0 to t1 as
// quadratic segments of at most a quarter turn; Bad "invalid" for a
// parameter that is not finite. Knots run 0 0 0 1 1 ... n n n.
Nurbs ellipsenurbs (V3 centre, V3 u, V3 v, double a, double b, double t0, double t1);

// An ELLIPSE record's arc, scaled; Bad "invalid" without a positive major
// axis or ratio.
struct EllipseArc
{
  V3 centre, u, v;
  double a = 0, b = 0, t0 = 0, t1 = 0;
};

EllipseArc ellipseof (const Rec &r, double scale);

}

// Cubic B-splines fitted to a stretch of a run by least squares, with the
// knot vector refined where the curve strays furthest.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "fitpiece.h"

namespace mesh {

// The four cubic basis values that may be non-zero at x; the result is the
// index of the control point the first of them belongs to.
std::size_t basis (const std::vector<double> &knots, double x, double n[4]);

// A spline from start to end (in place of run points a and b, a < b) through
// the run points between them within tol, leaving along t0 and arriving along
// t1 when given. On failure out is left untouched.
bool splinefit (const run &r, std::size_t a, std::size_t b, pt start, pt end,
                const std::optional<pt> &t0, const std::optional<pt> &t1, double tol, piece &out);

}

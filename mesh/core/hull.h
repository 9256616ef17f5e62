// Convex hulls of planar points and circular arcs: a closed outline of line
// and arc pieces, counter-clockwise, the arcs kept exact.
#pragma once

#include <vector>

#include "fitpiece.h"

namespace mesh {

// A hull primitive: a point (radius 0, not an arc) or an arc of the circle
// about centre covering the normal directions from a0 counter-clockwise to
// a1 (a1 - a0 at most 2 pi).
struct prim
{
  pt centre;
  double radius = 0, a0 = 0, a1 = 0;
  bool isarc = false;
};

// The arc of one row: centre, radius, start and end angle in radians. The
// sweep is clipped to a full turn; an end angle that is NaN gives one.
prim arcrow (double x, double y, double radius, double start, double end);

// The hull vertices of a point set, counter-clockwise from the smallest
// point (by x, then y); with at most two points, the sorted set itself.
std::vector<pt> pointhull (std::vector<pt> points);

// The hull outline: line pieces (type line) and arc pieces (type arc, start,
// middle, end), no arc turning by more than half a circle. Points and arcs
// with a value that is not finite are left out. Each step looks only at the
// primitives that can decide it; pruned false looks at every one, the slow
// plain way the pruning must agree with.
std::vector<piece> hull (const std::vector<pt> &points, const std::vector<prim> &arcs,
                         bool pruned = true);

}

// Lines and arcs along a chain: positions by length, arcs through three
// points, tangents at piece ends, least-squares lines, and the two trials
// with which the piece fitter asks whether one line or one arc will do.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "fitpiece.h"

namespace mesh {

struct arc
{
  pt start, end, centre;
  double radius = 0;
  double sweep = 0;  // radians travelled from start to end, in [0, 2 pi)
  bool ccw = true;

  double dist (pt q) const;
};

// The point at distance s along a chain whose cumulative lengths are given
// (one more length than points when closed: s then wraps).
pt along (const std::vector<pt> &points, const std::vector<double> &lengths, bool closed, double s);

// The arc from p1 through p2 to p3; false, and out untouched, when the points
// are collinear or the sweep is not positive.
bool arc3 (pt p1, pt p2, pt p3, arc &out);

// The sweep of an arc from its start, end, centre and direction.
double sweepof (const arc &a);

// Unit tangents at the start and end of a piece, in the direction of travel.
pt starttangent (const piece &p);
pt endtangent (const piece &p);

// Orthogonal least-squares line over the chain between distances a and b;
// the direction runs from a towards b.
void fitline (const std::vector<pt> &points, const std::vector<double> &lengths, bool closed,
              double a, double b, pt &point, pt &direction);

double segdist (pt q, pt a, pt b);

// Where a block's points lie in its frame: along u from t0 to t1, across it
// from o0 to o1, and (when round) from d0 to d1 away from its centre.
struct extent
{
  double t0 = 0, t1 = 0, o0 = 0, o1 = 0, d0 = 0, d1 = 0;
};

// A run's points and segment midpoints summarised in nested blocks, so that
// a line or arc that plainly keeps a whole block within tol need not test its
// points one by one. A block passes only with a margin that rounding cannot
// eat, so the trials answer exactly as they do point by point.
struct coverblock
{
  // Run indices k in [lo, hi): the point k and the midpoint of the segment
  // leading to it; empty past the run's end.
  std::size_t lo = 0, hi = 0;
  // A frame at q0 along the unit u, and the block's extent in it.
  pt q0, u;
  extent box;
  // When round: a circle through three of its points and the distance of q0
  // from its centre.
  bool round = false;
  pt centre;
  double q0o = 0;
};

// A complete binary tree over leaves of equal runs of points from index 1:
// block v has the children 2v and 2v + 1, and the leaves are the blocks from
// `leaves` on, so that a stretch of leaves is found by walking up from its
// two ends.
struct coverindex
{
  std::vector<coverblock> blocks;  // the first is unused, the second holds the whole run
  std::size_t leaves = 0;
  // By run index k: the extent of the points of k's leaf up to k.
  std::vector<extent> heads;
  double scale = 0;  // the largest coordinate magnitude
};

// Empty for a run too short to gain from it.
coverindex makeindex (const run &r);

// Where the piece fitter stands: the next piece starts at run index i, at
// the point S (the end of the previous piece, which need not be a run point).
// With an index (built on the same run) the trials skip the blocks it clears.
struct cursor
{
  const run *r = nullptr;
  std::size_t i = 0;
  pt S;
  double tol = 0;
  const coverindex *index = nullptr;
  // The rest of the leaf where every trial from i starts, summarised once for
  // all of them (in the leaf's frame): for the index it was made with, and i.
  mutable const coverindex *edgeindex = nullptr;
  mutable std::size_t edgeat = 0;
  mutable extent edge {};
};

// One line (arc) from the cursor to run index j > i within tol of every run
// point and segment midpoint it replaces; t, when given, is the unit tangent
// the piece must continue. On failure out is left untouched.
bool lineto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out);
bool arcto (const cursor &c, std::size_t j, const std::optional<pt> &t, piece &out, double &sweep);

// The same trials without their pieces, for a search that keeps only its
// last success: the end point of the line from c.S, or the arc, whose sweep
// is left to sweepof. The pieces they make are linepiece (c.S, end) and
// arcpiece (arc).
bool linetrial (const cursor &c, std::size_t j, const std::optional<pt> &t, pt &end);
bool arctrial (const cursor &c, std::size_t j, const std::optional<pt> &t, arc &out);
piece linepiece (pt start, pt end);
piece arcpiece (arc a);

}

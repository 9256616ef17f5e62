// The planar records of outline fitting: points, fitted pieces and the runs
// of chain they are fitted to.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace mesh {

// What "fit" may use, by the number the user gives as its mode.
enum fitmode : int {
  lineonly = 1,
  witharcs = 2,
  withsplines = 3,
};

// The mode a user's number asks for: below 2 acts as 1, above 3 as 2.
constexpr fitmode tofitmode (int n)
{
  return n < witharcs ? lineonly : n > withsplines ? witharcs : fitmode (n);
}

struct pt
{
  double x = 0, y = 0;
};

inline pt operator+ (pt a, pt b)
{
  return {a.x + b.x, a.y + b.y};
}
inline pt operator- (pt a, pt b)
{
  return {a.x - b.x, a.y - b.y};
}
inline pt operator* (double s, pt a)
{
  return {s * a.x, s * a.y};
}
inline bool operator== (pt a, pt b)
{
  return a.x == b.x && a.y == b.y;
}
inline bool operator!= (pt a, pt b)
{
  return ! (a == b);
}
inline double dot (pt a, pt b)
{
  return a.x * b.x + a.y * b.y;
}
inline double cross (pt a, pt b)
{
  return a.x * b.y - a.y * b.x;
}
inline double norm (pt a)
{
  return std::sqrt (dot (a, a));
}
inline double dist (pt a, pt b)
{
  return norm (a - b);
}
inline bool finite (pt p)
{
  return std::isfinite (p.x) && std::isfinite (p.y);
}

struct piece
{
  enum : int { line = 0, arc = 1, spline = 2 };

  int type = line;
  // A line: start, end. An arc: start, the point halfway along, end.
  // A spline: its control points, the first and last on the curve.
  std::vector<pt> points;
  // The clamped knot vector of a spline; empty otherwise.
  std::vector<double> knots;
  // Run indices where the piece ends and begins; closed chains steer by them.
  std::size_t to = 0, from = 0;
};

// A stretch of chain with the cumulative length at each point. A run never
// wraps: a closed chain comes as a run that repeats its first point.
struct run
{
  std::vector<pt> points;
  std::vector<double> lengths;
};

// Cumulative lengths along a chain: one per point, and for a closed chain
// one more, the perimeter with the closing segment.
std::vector<double> cumulative (const std::vector<pt> &points, bool closed);

run makerun (std::vector<pt> points);

}

// Planar input as Open CASCADE objects: frames, paths of straight, arc and
// spline segments, and regions with holes. No Octave here; planarinput.h reads
// the Octave values into these records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>

namespace solid {

// One B-spline curve; the arrays are taken as they come (the curve's own
// constructor rejects inconsistent ones).
struct spline
{
  std::vector<gp_Pnt> poles;
  std::vector<double> weights;  // one per pole
  std::vector<double> knots;    // distinct, ascending
  std::vector<int> mults;       // one per knot
  int degree = 0;
};

// Segment i runs from vertex i to vertex i + 1 (back to the first when
// closed). A segment with a spline is that spline; otherwise a midpoint
// whose x is NaN, or that lies on the chord's line, makes it straight, and
// any other midpoint makes it the arc through that point.
struct path
{
  std::vector<gp_Pnt> vertices;
  std::vector<gp_Pnt> midpoints;               // at least one per segment
  std::vector<std::optional<spline>> splines;  // at least one per segment
  bool closed = false;
};

struct region
{
  TopoDS_Wire outline;
  std::vector<TopoDS_Wire> holes;  // released before the outline
  gp_Pnt origin;
  gp_Dir x, y, normal;  // each normalised alone, not orthogonalised
};

// World coordinates to the frame's own: the origin goes to (0, 0, 0), the x
// axis to +X and the normal to +Z. The axes are made unit by unitdir.
gp_Trsf intoframe (const gp_XYZ &origin, const gp_XYZ &xaxis, const gp_XYZ &normal);

// One edge per smooth piece of the spline, split at the full-multiplicity
// knots where the tangent turns.
std::vector<TopoDS_Edge> splineedges (const spline &s);

// The straight edge from a to b, or the arc from a through m to b.
TopoDS_Edge segmentedge (const gp_Pnt &a, const gp_Pnt &m, const gp_Pnt &b);

// One wire with one or more edges per segment, in segment order. A path
// without segments, with coordinates beyond 1e99, with a segment whose ends
// Open CASCADE takes for one point, or with segments that do not meet is
// refused under the caller's name.
TopoDS_Wire chain (const path &p, const std::string &caller);

// The planar face bounded by the outline, holes cut out as they come.
TopoDS_Face planarface (const region &r);

// n + 1 points along each edge of the wire, both ends included, in the
// order and the sense in which the wire runs.
std::vector<std::vector<gp_Pnt>> alongwire (const TopoDS_Wire &wire, int n);

// Half the sum of p0 x p1 over 64 chords of each edge, in the order the wire
// runs: a vector square to a planar wire's plane, as long as the area the
// wire encloses, pointing the way the wire turns counter-clockwise about it.
gp_XYZ vectorarea (const TopoDS_Wire &wire);

// Every hole turned to run against its outline, so that the face cuts it
// out whichever way it was traced; a hole of which no point lies inside the
// outline (beside or around it) is refused under the caller's name.
void orientholes (region &r, const std::string &caller);

}

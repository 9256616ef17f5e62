// The package's planar geometry objects (geom.Polyline, geom.Spline,
// geom.Path, geom.Region) as writer items. Points are read in each object's
// own frame and written in world coordinates or the OCS of its normal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <octave/oct.h>

#include "writer.h"

// One segment of a path, in world coordinates.
struct Seg
{
  enum class Kind { line, arc, spline };
  Kind kind = Kind::line;  // an arc runs through mid
  dxf::V3 start, mid, end;
  octave_value spline;  // the segment's geom.Spline when kind is Kind::spline
};

// One spline in world coordinates.
struct SplineData
{
  int degree = 3;
  std::vector<double> knots, weights;
  std::vector<dxf::V3> controls, fits;
  bool hasstart = false, hasend = false;
  dxf::V3 starttangent, endtangent;  // directions
  bool closed = false;
};

using Items = std::vector<dxf::Item>;

// "R12 cannot hold ..." for a kind of object or entity ("path" or
// "geom.Path", "spline", "region", "hatch", "ellipse" ...).
[[noreturn]] void refuser12 (const std::string &caller, const std::string &kind);

// A geom.Polyline: one polyline in the OCS of its frame's normal, the frame
// as the package extended data.
void polyitem (dxf::Writer &w, Items &items, const octave_value &obj, const dxf::Attr &attr);

// A geom.Spline: one SPLINE; withframe attaches the frame as extended data.
void splineobjitem (dxf::Writer &w, Items &items, const octave_value &obj, const dxf::Attr &attr,
                    bool withframe);

// The properties of a geom.Spline read in the frame f.
SplineData splinedata (const octave_value &obj, const dxf::Frame &f);

// The segments of a geom.Path; f receives the path's own frame.
std::vector<Seg> pathsegs (const octave_value &obj, dxf::Frame &f);

// One item per segment; arcs and planar splines about normal when given.
void pathpieces (dxf::Writer &w, Items &items, const octave_value &obj, const dxf::Attr &attr,
                 const std::optional<dxf::V3> &normal);

// pathpieces without a normal; the positions in items of what it added.
std::vector<int> pathitems (dxf::Writer &w, Items &items, const octave_value &obj,
                            const dxf::Attr &attr);

// A geom.Region: its loops as boundaries and, with hatch, one HATCH; the
// positions in items of what it added, boundaries first.
std::vector<int> regionitems (dxf::Writer &w, Items &items, const octave_value &obj,
                              const dxf::Attr &attr, bool hatch, bool boundaries,
                              const std::string &pattern, double angle, double spacing, bool solid);

// A writer group of the entities at these positions, with extended data.
void groupof (dxf::Writer &w, const std::vector<int> &indices, const dxf::Groups &xdata);

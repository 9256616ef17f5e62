// Planar regions out of a shape that lies in the plane z = 0 of a frame:
// every face above an area threshold becomes a region of loops of line, arc
// and spline pieces, flattened to z = 0. No Octave here; regionvalues.h turns
// the records into Octave structs.
#pragma once

#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

namespace solid {

struct piece
{
  const char *type;            // "line", "arc" or "spline"
  std::vector<gp_Pnt> points;  // line: start, end; arc: start, on the arc, end; spline: poles
  // Only for a spline:
  std::vector<double> weights;
  std::vector<double> knots;
  std::vector<double> mults;
  int degree = 0;
};

using loop = std::vector<piece>;

struct regionout
{
  loop outline;
  std::vector<loop> holes;
};

// The point (x, y, 0).
gp_Pnt flat (const gp_Pnt &p);

// The pieces of one edge, in the direction its orientation gives, appended
// to pieces. An edge without a 3D curve gets one built first; the caller
// names the failure when that or the conversion to a B-spline fails.
void sectionedge (const TopoDS_Edge &edge, loop &pieces, const std::string &caller);

// The pieces of one wire of a face, in the order the wire runs.
loop sectionloop (const TopoDS_Wire &wire, const TopoDS_Face &face, const std::string &caller);

// Whether a planar face's normal, in the face's orientation, points to -Z;
// false for a face on any other surface.
bool facesdown (const TopoDS_Face &face);

// One region per face whose area exceeds scale * 1e-12, in explorer order;
// a planar face that faces -Z is read from above, so that every outline
// runs counter-clockwise and every hole clockwise.
std::vector<regionout> facesout (const TopoDS_Shape &shape, double scale,
                                 const std::string &caller);

// A copy of the face with only its boundary edges: internal and external
// edges go, and so does a wire left with none.
TopoDS_Face withoutinternal (const TopoDS_Face &face);

}

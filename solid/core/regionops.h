// Flat geometry as regions in a frame: the faces of a shape (optionally
// rebuilt from its wires, outlines against counters), regions combined, and
// a region offset in its plane. No Octave here.
#pragma once

#include <string>
#include <vector>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include "regions.h"

namespace solid {

// The signed area the wire encloses in the XY plane, positive when it runs
// counter-clockwise seen from +Z: 64 chords per edge, whatever its kind.
double wirearea (const TopoDS_Wire &wire);

// The offset wire with its corner arcs (radius distance, centred on a vertex
// of face) replaced by chamfers tangent at the arc's middle; arcs beside
// other arcs stay round. The input wire when the new one cannot be built.
TopoDS_Wire chamferwire (const TopoDS_Wire &wire, const TopoDS_Face &face, double distance);

// (xmax - xmin) (ymax - ymin) + 1 of the shape's box; 1 for a void box.
double areascale (const TopoDS_Shape &shape);

// The faces of a shape already in frame coordinates; in text mode the faces
// are first rebuilt from its wires, those of the sign of the largest wire
// fused and the others cut out of them.
std::vector<regionout> facesof (const TopoDS_Shape &shape, bool text, const std::string &caller);

// The faces united ("union"), the others cut from the first ("subtract") or
// intersected in turn (any other word), world coordinates kept.
TopoDS_Shape combined (const std::string &op, const std::vector<TopoDS_Face> &faces,
                       const std::string &caller);

// The face (in frame coordinates) offset by distance; corner 1 sharp,
// 2 chamfered, anything else round.
std::vector<regionout> offsetregions (const TopoDS_Face &face, double distance, int corner,
                                      const std::string &caller);

}

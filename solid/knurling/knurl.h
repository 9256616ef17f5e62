// The knurl on Open CASCADE shapes: the toothed skin built from the layout,
// the checks that F can take it, and the rebuild of the solid around it.
// Failures of its own are thrown as `failure` with the finished message;
// Open CASCADE's exceptions pass through to the command's guard.
#pragma once

#include <string>
#include <vector>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include "layout.h"

namespace knurling {

// S with face number `face` knurled: the first solid holding F is rebuilt,
// the others come back as they were, gathered in their order. Face and edge
// numbers name sub-shapes of S.
TopoDS_Shape knurl (const TopoDS_Shape &S, double face, const knurlsettings &settings,
                    const std::vector<endrow> &ends, const std::string &caller);

// One solid with F replaced by the skin; edges is the edge map of the whole
// shape the ends' edge numbers count in.
TopoDS_Shape knurlsolid (const TopoDS_Shape &solid, const TopoDS_Face &F,
                         const TopTools_IndexedMapOfShape &edges, knurlsettings settings,
                         const std::vector<endrow> &ends, const std::string &caller);

// The sewn skin in F's local frame (Z along the axis) between za and zb.
TopoDS_Shape skin (double R, double za, double zb, const knurlsettings &settings,
                   const std::string &caller);

// Open CASCADE's sewing, but for how it gathers the free edges into wires:
// its own way recurses once per edge of a wire and searches the wire for
// every edge it adds, and an end loop of a fine knurl has one edge per
// groove. Here each wire is one connected group of free edges, found by a
// walk whose depth stays the same however long the wire is; the sewing only
// asks of these wires whether they shrink to a point, which the order of
// their edges does not change.
class sewing : public BRepBuilderAPI_Sewing
{
public:
  using BRepBuilderAPI_Sewing::BRepBuilderAPI_Sewing;

protected:
  void GetFreeWires (TopTools_IndexedMapOfShape &free, TopTools_SequenceOfShape &wires) override;
};

// True when the ring about the frame's axis between radii r1 and r2 and
// axial coordinates z1 and z2 lies inside the solid.
bool wholering (const TopoDS_Shape &solid, const gp_Ax3 &frame, double r1, double r2, double z1,
                double z2, const std::string &caller);

// Signed area the wire encloses seen in the frame's XY plane, from 16
// points per edge.
double wirearea (const TopoDS_Wire &wire, const gp_Ax3 &frame);

}

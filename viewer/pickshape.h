// The presentable object of the shown shape or mesh, the numbering of its
// sub-shapes, and the filter that keeps hidden ones out of picks.
#pragma once

// Xlib before Open CASCADE: its window headers expect the X types declared.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <AIS_ColoredShape.hxx>
#include <Graphic3d_ArrayOfSegments.hxx>
#include <Quantity_Color.hxx>
#include <SelectMgr_Filter.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <set>
#include <vector>

class pickshape : public AIS_ColoredShape
{
public:
  explicit pickshape (const TopoDS_Shape &shape) : AIS_ColoredShape (shape) { }
  ~pickshape () override = default;

  void Compute (const Handle (PrsMgr_PresentationManager) &manager,
                const Handle (Prs3d_Presentation) &presentation,
                const Standard_Integer mode) override;
  void ComputeSelection (const Handle (SelectMgr_Selection) &selection,
                         const Standard_Integer mode) override;

  bool mesh = false;
  std::vector<Quantity_Color> colours;  // one per triangle corner
  Handle (Graphic3d_ArrayOfSegments) overlay;

  DEFINE_STANDARD_RTTI_INLINE (pickshape, AIS_ColoredShape)
};

// The shown shape's sub-shapes as the package numbers them, from 1, with the
// edges and vertices that can never be picked.
struct numbering
{
  TopTools_IndexedMapOfShape edges, faces, vertices, solids;
  std::vector<std::int32_t> facesolid;  // by face number; 0 for a face of no solid
  std::set<int> hiddenedges, hiddenvertices;

  void number (const TopoDS_Shape &shape);
};

// Keeps seams, degenerated edges and the vertices only they hold out of picks.
class seamfilter : public SelectMgr_Filter
{
public:
  explicit seamfilter (const numbering &numbers) : numbers (numbers) { }
  ~seamfilter () override = default;

  Standard_Boolean IsOk (const Handle (SelectMgr_EntityOwner) &owner) const override;

private:
  const numbering &numbers;
};

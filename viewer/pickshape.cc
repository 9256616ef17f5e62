// The shown shape's presentable object: mesh faces drawn with their corner
// colours and edge overlay, faces selectable triangle by triangle; its
// sub-shape numbering; and the seam filter.
#include "pickshape.h"

#include <AIS_DisplayMode.hxx>
#include <BRep_Tool.hxx>
#include <Graphic3d_ArrayOfTriangles.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_AspectLine3d.hxx>
#include <Graphic3d_Group.hxx>
#include <Poly_Triangulation.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Select3D_SensitiveTriangulation.hxx>
#include <SelectMgr_Selection.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

Standard_Boolean seamfilter::IsOk (const Handle (SelectMgr_EntityOwner) &owner) const
{
  Handle (StdSelect_BRepOwner) o = Handle (StdSelect_BRepOwner)::DownCast (owner);
  if (o.IsNull () || ! o->HasShape ())
    return true;
  const TopoDS_Shape &s = o->Shape ();
  if (s.ShapeType () == TopAbs_EDGE)
    return numbers.hiddenedges.count (numbers.edges.FindIndex (s)) == 0;
  if (s.ShapeType () == TopAbs_VERTEX)
    return numbers.hiddenvertices.count (numbers.vertices.FindIndex (s)) == 0;
  return true;
}

void pickshape::Compute (const Handle (PrsMgr_PresentationManager) &manager,
                         const Handle (Prs3d_Presentation) &presentation,
                         const Standard_Integer mode)
{
  if (! mesh || mode != AIS_Shaded)
    {
      AIS_ColoredShape::Compute (manager, presentation, mode);
      return;
    }
  TopLoc_Location loc;
  const Handle (Poly_Triangulation) &tri = BRep_Tool::Triangulation (TopoDS::Face (Shape ()), loc);
  if (tri.IsNull ())
    return;
  const int n = tri->NbNodes ();
  // The colours are those of the mesh this face was made from; a count
  // that differs is never read past its end.
  const bool coloured = ! colours.empty () && colours.size () == std::size_t (n);
  Handle (Graphic3d_ArrayOfTriangles) array = new Graphic3d_ArrayOfTriangles (
    n, 0, Graphic3d_ArrayFlags_VertexNormal | (coloured ? Graphic3d_ArrayFlags_VertexColor : 0));
  for (int i = 0; i < n; i++)
    {
      const gp_Pnt p = tri->Node (i + 1);
      gp_Vec3f nrm;
      tri->Normal (i + 1, nrm);
      array->AddVertex (float (p.X ()), float (p.Y ()), float (p.Z ()), nrm.x (), nrm.y (),
                        nrm.z ());
      if (coloured)
        array->SetVertexColor (i + 1, colours[i]);
    }

  Handle (Graphic3d_AspectFillArea3d) aspect =
    new Graphic3d_AspectFillArea3d (*myDrawer->ShadingAspect ()->Aspect ());
  if (coloured)
    {
      // White materials let the corner colours show as they are.
      Graphic3d_MaterialAspect front = aspect->FrontMaterial (), back = aspect->BackMaterial ();
      front.SetColor (Quantity_NOC_WHITE);
      back.SetColor (Quantity_NOC_WHITE);
      aspect->SetFrontMaterial (front);
      aspect->SetBackMaterial (back);
      aspect->SetInteriorColor (Quantity_Color (Quantity_NOC_WHITE));
    }
  // Pushes the faces back so that lines drawn over them stay visible.
  aspect->SetPolygonOffsets (Aspect_POM_Fill, 1.0f, 1.0f);
  Handle (Graphic3d_Group) group = presentation->NewGroup ();
  group->SetGroupPrimitivesAspect (aspect);
  group->AddPrimitiveArray (array);

  if (! overlay.IsNull ())
    {
      Handle (Graphic3d_Group) lines = presentation->NewGroup ();
      lines->SetGroupPrimitivesAspect (new Graphic3d_AspectLine3d (
        Quantity_Color (0.2, 0.2, 0.2, Quantity_TOC_sRGB), Aspect_TOL_SOLID, 1.0));
      lines->AddPrimitiveArray (overlay);
    }
}

void pickshape::ComputeSelection (const Handle (SelectMgr_Selection) &selection,
                                  const Standard_Integer mode)
{
  if (mode != AIS_Shape::SelectionMode (TopAbs_FACE))
    {
      AIS_ColoredShape::ComputeSelection (selection, mode);
      return;
    }
  // Every face as a triangulation, so that a detection tells its triangle.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (Shape (), TopAbs_FACE, faces);
  // Faces of hidden solids are left out, so that clicks reach what lies
  // behind them. A face of several solids goes with the last, as its
  // reported solid number does.
  std::vector<bool> hidden (std::size_t (faces.Extent ()) + 1, false);
  if (! CustomAspectsMap ().IsEmpty ())
    {
      TopTools_IndexedMapOfShape solids;
      TopExp::MapShapes (Shape (), TopAbs_SOLID, solids);
      for (int s = 1; s <= solids.Extent (); s++)
        {
          const Handle (AIS_ColoredDrawer) *aspects = CustomAspectsMap ().Seek (solids (s));
          const bool h = aspects && (*aspects)->IsHidden ();
          for (TopExp_Explorer x (solids (s), TopAbs_FACE); x.More (); x.Next ())
            if (int f = faces.FindIndex (x.Current ()))
              hidden[f] = h;
        }
    }
  for (int i = 1; i <= faces.Extent (); i++)
    {
      if (hidden[i])
        continue;
      const TopoDS_Face &face = TopoDS::Face (faces (i));
      TopLoc_Location loc;
      const Handle (Poly_Triangulation) &tri = BRep_Tool::Triangulation (face, loc);
      if (tri.IsNull () || tri->NbTriangles () == 0)
        continue;
      Handle (StdSelect_BRepOwner) owner = new StdSelect_BRepOwner (face, this, 5, true);
      selection->Add (new Select3D_SensitiveTriangulation (owner, tri, loc, true));
    }
}

void numbering::number (const TopoDS_Shape &shape)
{
  edges.Clear ();
  faces.Clear ();
  hiddenedges.clear ();
  TopExp::MapShapes (shape, TopAbs_EDGE, edges);
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  solids.Clear ();
  TopExp::MapShapes (shape, TopAbs_SOLID, solids);

  facesolid.assign (std::size_t (faces.Extent ()) + 1, 0);
  for (int s = 1; s <= solids.Extent (); s++)
    for (TopExp_Explorer x (solids (s), TopAbs_FACE); x.More (); x.Next ())
      if (int f = faces.FindIndex (x.Current ()))
        facesolid[f] = s;

  // Seams and degenerated edges can never be picked.
  TopTools_IndexedDataMapOfShapeListOfShape edgefaces;
  TopExp::MapShapesAndAncestors (shape, TopAbs_EDGE, TopAbs_FACE, edgefaces);
  for (int e = 1; e <= edges.Extent (); e++)
    {
      const TopoDS_Edge &edge = TopoDS::Edge (edges (e));
      bool hide = BRep_Tool::Degenerated (edge);
      if (! hide)
        if (const TopTools_ListOfShape *owners = edgefaces.Seek (edge))
          for (const TopoDS_Shape &f : *owners)
            if (BRep_Tool::IsClosed (edge, TopoDS::Face (f)))
              {
                hide = true;
                break;
              }
      if (hide)
        hiddenedges.insert (e);
    }

  // A vertex stays pickable only as the end of a visible open edge.
  vertices.Clear ();
  hiddenvertices.clear ();
  TopExp::MapShapes (shape, TopAbs_VERTEX, vertices);
  TopTools_IndexedDataMapOfShapeListOfShape vertexedges;
  TopExp::MapShapesAndAncestors (shape, TopAbs_VERTEX, TopAbs_EDGE, vertexedges);
  for (int v = 1; v <= vertices.Extent (); v++)
    {
      bool visible = false;
      if (const TopTools_ListOfShape *owners = vertexedges.Seek (vertices (v)))
        for (const TopoDS_Shape &s : *owners)
          {
            const TopoDS_Edge &edge = TopoDS::Edge (s);
            if (hiddenedges.count (edges.FindIndex (edge)))
              continue;
            if (! TopExp::FirstVertex (edge).IsSame (TopExp::LastVertex (edge)))
              {
                visible = true;
                break;
              }
          }
      if (! visible)
        hiddenvertices.insert (v);
    }
}

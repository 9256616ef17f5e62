// The shown shape or mesh: sub-shape numbering, hidden edges and vertices,
// display meshing, mesh faces with their colours and edges, opacity.
#include "viewer.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_ArrayOfTriangles.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_AspectLine3d.hxx>
#include <Graphic3d_Group.hxx>
#include <Poly_Triangulation.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Select3D_SensitiveTriangulation.hxx>
#include <SelectMgr_Selection.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <Standard_ProgramError.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Payload numbers are little-endian, as this machine is.
template <typename T>
T get (const char *p)
{
  T v;
  std::memcpy (&v, p, sizeof v);
  return v;
}

gp_Pnt vertexat (const char *vertices, std::uint32_t i)
{
  const char *p = vertices + 24 * std::size_t (i);
  return gp_Pnt (get<double> (p), get<double> (p + 8), get<double> (p + 16));
}

// 8-bit sRGB channels, converted once per byte value instead of per corner.
Quantity_Color rgb (const char *p)
{
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> t {};
    for (int i = 0; i < 256; i++)
      t[i] = Quantity_Color::Convert_sRGB_To_LinearRGB (i / 255.0);
    return t;
  }();
  const auto *b = reinterpret_cast<const unsigned char *> (p);
  return Quantity_Color (linear[b[0]], linear[b[1]], linear[b[2]], Quantity_TOC_RGB);
}

}

Standard_Boolean seamfilter::IsOk (const Handle (SelectMgr_EntityOwner) &owner) const
{
  Handle (StdSelect_BRepOwner) o = Handle (StdSelect_BRepOwner)::DownCast (owner);
  if (o.IsNull () || ! o->HasShape ())
    return true;
  const TopoDS_Shape &s = o->Shape ();
  if (s.ShapeType () == TopAbs_EDGE)
    return hiddenedges.count (edges.FindIndex (s)) == 0;
  if (s.ShapeType () == TopAbs_VERTEX)
    return hiddenvertices.count (vertices.FindIndex (s)) == 0;
  return true;
}

void pickshape::Compute (const Handle (PrsMgr_PresentationManager) &manager,
                         const Handle (Prs3d_Presentation) &presentation,
                         const Standard_Integer mode)
{
  if (! mesh || mode != 1)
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
  if (mode != 4)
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

void viewer::setshape (const TopoDS_Shape &shape, bool mesh)
{
  if (pickkind != 0)
    finish (false);
  if (single != 0)
    endone ("cancel");
  meshshown = mesh;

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

  const bool had = ! shown.IsNull ();
  if (had)
    {
      context->Remove (shown, false);
      shown.Nullify ();
    }
  if (shape.IsNull ())
    return;

  if (! mesh)
    {
      Bnd_Box box;
      BRepBndLib::Add (shape, box, true);
      double d = 0;
      if (! box.IsVoid ())
        {
          double x0, y0, z0, x1, y1, z1;
          box.Get (x0, y0, z0, x1, y1, z1);  // the gap included
          d = std::sqrt ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
        }
      // A shape without extent has nothing to mesh, and the mesher refuses
      // a deflection of 0.
      if (d > 0)
        BRepMesh_IncrementalMesh (shape, 0.001 * d, false, 0.25, true);
    }

  Handle (pickshape) p = new pickshape (shape);
  p->mesh = mesh;
  if (mesh)
    {
      p->Attributes ()->SetAutoTriangulation (false);
      dress (p);
    }
  shown = p;
  p->SetColor (Quantity_Color (0.72, 0.74, 0.78, Quantity_TOC_sRGB));
  p->SetMaterial (Graphic3d_NameOfMaterial_Plastified);
  if (! mesh)
    for (const auto &[n, colour] : solidcolours)
      if (n >= 1 && n <= solids.Extent ())
        p->SetCustomColor (solids (n), colour);
  context->Display (p, 1, 4, false);
  restore ();
  if (! had)
    fit ();
}

void viewer::meshlooks (std::string_view payload, std::uint64_t nv, std::uint64_t nt,
                        std::uint64_t flags)
{
  const char *verts = payload.data ();
  const char *tris = verts + 24 * nv;
  const char *vcols = tris + 12 * nt;
  const char *tcols = vcols + (flags & 1 ? 3 * nv : 0);

  vertexcolours.clear ();
  trianglecolours.clear ();
  if (flags & 1)
    vertexcolours.reserve (3 * nt);
  if (flags & 2)
    trianglecolours.reserve (3 * nt);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  pairs.reserve (3 * nt);
  for (std::uint64_t t = 0; t < nt; t++)
    for (int k = 0; k < 3; k++)
      {
        const std::uint32_t a = get<std::uint32_t> (tris + 12 * t + 4 * k);
        const std::uint32_t b = get<std::uint32_t> (tris + 12 * t + 4 * ((k + 1) % 3));
        if (flags & 1)
          vertexcolours.push_back (rgb (vcols + 3 * std::size_t (a)));
        if (flags & 2)
          trianglecolours.push_back (rgb (tcols + 3 * t));
        pairs.emplace_back (std::min (a, b), std::max (a, b));
      }
  std::sort (pairs.begin (), pairs.end ());
  pairs.erase (std::unique (pairs.begin (), pairs.end ()), pairs.end ());

  segments = new Graphic3d_ArrayOfSegments (int (2 * pairs.size ()));
  for (const auto &[a, b] : pairs)
    {
      segments->AddVertex (vertexat (verts, a));
      segments->AddVertex (vertexat (verts, b));
    }
}

TopoDS_Shape viewer::meshface (std::string_view payload, std::uint64_t nv, std::uint64_t nt)
{
  TopoDS_Face face;
  // A triangulation without triangles is refused inside Open CASCADE.
  if (nt == 0)
    {
      BRep_Builder ().MakeFace (face);
      return face;
    }
  const char *verts = payload.data ();
  const char *tris = verts + 24 * nv;
  Handle (Poly_Triangulation) tri = new Poly_Triangulation (int (3 * nt), int (nt), false, true);
  for (std::uint64_t t = 0; t < nt; t++)
    {
      const gp_Pnt p = vertexat (verts, get<std::uint32_t> (tris + 12 * t));
      const gp_Pnt q = vertexat (verts, get<std::uint32_t> (tris + 12 * t + 4));
      const gp_Pnt r = vertexat (verts, get<std::uint32_t> (tris + 12 * t + 8));
      const gp_Vec n = gp_Vec (p, q).Crossed (gp_Vec (p, r));
      const double len = n.Magnitude ();
      // Divided as it is: a length that overflows must not raise, as a
      // gp_Dir of the quotient would.
      const gp_Vec3f dir =
        len > 0 ? gp_Vec3f (float (n.X () / len), float (n.Y () / len), float (n.Z () / len))
                : gp_Vec3f (0.0f, 0.0f, 1.0f);
      const int first = int (3 * t) + 1;
      tri->SetNode (first, p);
      tri->SetNode (first + 1, q);
      tri->SetNode (first + 2, r);
      for (int k = 0; k < 3; k++)
        tri->SetNormal (first + k, dir);
      tri->SetTriangle (int (t) + 1, Poly_Triangle (first, first + 1, first + 2));
    }
  BRep_Builder ().MakeFace (face, tri);
  return face;
}

void viewer::opacity (int solid, double value)
{
  if (shown.IsNull ())
    return;
  if (meshshown)
    {
      if (value <= 0)
        {
          context->Erase (shown, false);
          return;
        }
      if (! context->IsDisplayed (shown))
        {
          context->Display (shown, 1, 4, false);
          restore ();
        }
      if (value < 1)
        shown->SetTransparency (1 - value);
      else
        shown->UnsetTransparency ();
      return;
    }
  if (solid < 1 || solid > solids.Extent ())
    return;
  shown->CustomAspects (solids (solid))->SetHidden (value <= 0);
  if (value > 0)
    shown->SetCustomTransparency (solids (solid), 1 - value);
}

int viewer::look () const
{
  if (colourlook == 2)
    return 2;
  if (colourlook == 0 && ! trianglecolours.empty ())
    return 0;
  if (colourlook == 1 && ! vertexcolours.empty ())
    return 1;
  if (! trianglecolours.empty ())
    return 0;
  if (! vertexcolours.empty ())
    return 1;
  return 2;
}

void viewer::restyle ()
{
  if (shown.IsNull () || ! meshshown)
    return;
  dress (shown);
  shown->SetToUpdate ();
  context->Redisplay (shown, false);
}

void viewer::dress (const Handle (pickshape) &p) const
{
  switch (look ())
    {
    case 0:
      p->colours = trianglecolours;
      break;
    case 1:
      p->colours = vertexcolours;
      break;
    default:
      p->colours.clear ();
      break;
    }
  p->overlay = edgeoverlay ? segments : Handle (Graphic3d_ArrayOfSegments) ();
}

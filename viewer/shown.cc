// The shown shape or mesh: what replaces it, display meshing, mesh faces
// with their colours and edges, opacity and the mesh's looks.
#include "viewer.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS_Face.hxx>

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
  // Copied rather than read through a cast pointer, because the payload offset need not be aligned
  // for T.
  std::memcpy (&v, p, sizeof v);
  return v;
}

gp_Pnt vertexat (const char *vertices, std::uint32_t i)
{
  // A vertex is three doubles, 24 bytes, counted from 0. Widening the index first keeps the
  // product from wrapping at 32 bits.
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
  // Unsigned, since a plain char above 127 could become a negative index into the table.
  const auto *b = reinterpret_cast<const unsigned char *> (p);
  return Quantity_Color (linear[b[0]], linear[b[1]], linear[b[2]], Quantity_TOC_RGB);
}

}

void viewer::showshape (const TopoDS_Shape &shape, const std::vector<payloads::colourrow> &colours)
{
  // Filled before setshape, which gives these colours to the solids once they are numbered.
  solidcolours.clear ();
  for (const payloads::colourrow &r : colours)
    solidcolours.emplace_back (r.solid, Quantity_Color (r.rgb[0] / 255.0, r.rgb[1] / 255.0,
                                                        r.rgb[2] / 255.0, Quantity_TOC_sRGB));
  setshape (shape, false);
}

void viewer::showmesh (std::string_view payload, const payloads::meshcounts &counts)
{
  // Must come first: setshape dresses the new object from the colours and segments stored here.
  meshlooks (payload, counts.vertices, counts.triangles, counts.flags);
  setshape (meshface (payload, counts.vertices, counts.triangles), true);
}

void viewer::setopacities (const std::vector<payloads::opacityrow> &rows)
{
  for (const payloads::opacityrow &r : rows)
    opacity (r.solid, r.value);
  // Redisplaying recomputes the selection too, so hidden solids leave it.
  if (! shown.IsNull ())
    context->Redisplay (shown, false, false);
}

void viewer::setshape (const TopoDS_Shape &shape, bool mesh)
{
  // Running picks end while the numbering still describes the shape they were made on.
  if (picked.session != 0)
    finish (false);
  if (picked.single != 0)
    endone ("cancel");
  meshshown = mesh;

  // Runs for a null shape too, which leaves the numbering empty instead of stale.
  numbered.number (shape);

  // Remembered so that the camera is fitted only when nothing was shown before; replacing one
  // shape by another keeps the view. Showing an empty shape in between makes the next one fit
  // again.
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
          // The deflection follows the box diagonal: sides of 30, 40 and 0 give 50, hence an
          // absolute deflection of 0.05. The 0.25 beside it is an angle in radians.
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
      // The face has triangles but no surface, so there is nothing to mesh it again from.
      p->Attributes ()->SetAutoTriangulation (false);
      dress (p);
    }
  shown = p;
  p->SetColor (Quantity_Color (0.72, 0.74, 0.78, Quantity_TOC_sRGB));
  p->SetMaterial (Graphic3d_NameOfMaterial_Plastified);
  // Numbers outside the shape's solids are skipped: with two solids, a row for solid 3 has no
  // effect.
  if (! mesh)
    for (const auto &[n, colour] : solidcolours)
      if (n >= 1 && n <= numbered.solids.Extent ())
        p->SetCustomColor (numbered.solids (n), colour);
  context->Display (p, AIS_Shaded, AIS_Shape::SelectionMode (TopAbs_FACE), false);
  restore ();
  if (! had)
    fit ();
}

void viewer::meshlooks (std::string_view payload, std::uint64_t nv, std::uint64_t nt,
                        std::uint64_t flags)
{
  // The blocks follow one another without gaps: with 4 vertices, 2 triangles and both flags set,
  // triangles start at byte 96, vertex colours at 120 and triangle colours at 132. Counts and
  // indices are used as given, so they must be checked before the call.
  const char *verts = payload.data ();
  const char *tris = verts + 24 * nv;
  const char *vcols = tris + 12 * nt;
  const char *tcols = vcols + (flags & 1 ? 3 * nv : 0);

  // A list left empty tells drawncolours that the mesh lacks that kind of colour.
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
        // Corners are visited in the order in which meshface numbers its nodes, so entry 3t + k
        // colours node 3t + k + 1.
        const std::uint32_t a = get<std::uint32_t> (tris + 12 * t + 4 * k);
        const std::uint32_t b = get<std::uint32_t> (tris + 12 * t + 4 * ((k + 1) % 3));
        if (flags & 1)
          vertexcolours.push_back (rgb (vcols + 3 * std::size_t (a)));
        if (flags & 2)
          trianglecolours.push_back (rgb (tcols + 3 * t));
        // Smaller index first, so that neighbours running along an edge in opposite directions
        // give equal pairs.
        pairs.emplace_back (std::min (a, b), std::max (a, b));
      }
  // Sorting brings equal pairs together, as unique drops only adjacent ones. Triangles 0 1 2 and 0
  // 2 3 give six pairs, of which five remain, drawn with ten vertices.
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
      // This face is not null, so setshape still displays it; Compute finds no triangulation and
      // draws nothing.
      BRep_Builder ().MakeFace (face);
      return face;
    }
  const char *verts = payload.data ();
  const char *tris = verts + 24 * nv;
  // Each triangle gets three nodes of its own, so that neighbours can differ in normal and colour
  // at a shared vertex.
  Handle (Poly_Triangulation) tri = new Poly_Triangulation (int (3 * nt), int (nt), false, true);
  for (std::uint64_t t = 0; t < nt; t++)
    {
      const gp_Pnt p = vertexat (verts, get<std::uint32_t> (tris + 12 * t));
      const gp_Pnt q = vertexat (verts, get<std::uint32_t> (tris + 12 * t + 4));
      const gp_Pnt r = vertexat (verts, get<std::uint32_t> (tris + 12 * t + 8));
      // The normal follows the corner order; a triangle without area gets +Z instead of a division
      // by zero.
      const gp_Vec n = gp_Vec (p, q).Crossed (gp_Vec (p, r));
      const double len = n.Magnitude ();
      // Divided as it is: a length that overflows must not raise, as a
      // gp_Dir of the quotient would.
      const gp_Vec3f dir =
        len > 0 ? gp_Vec3f (float (n.X () / len), float (n.Y () / len), float (n.Z () / len))
                : gp_Vec3f (0.0f, 0.0f, 1.0f);
      // Nodes count from 1: triangle 2 takes nodes 7, 8 and 9.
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

// A mesh takes the value as a whole, whatever the solid number; otherwise it applies to that one
// solid.
void viewer::opacity (int solid, double value)
{
  if (shown.IsNull ())
    return;
  if (meshshown)
    {
      if (value <= 0)
        {
          // Erased but still held in shown, so a later value above 0 can display it again.
          context->Erase (shown, false);
          return;
        }
      if (! context->IsDisplayed (shown))
        {
          context->Display (shown, AIS_Shaded, AIS_Shape::SelectionMode (TopAbs_FACE), false);
          restore ();
        }
      // Transparency is the complement: an opacity of 0.25 gives 0.75.
      if (value < 1)
        shown->SetTransparency (1 - value);
      else
        shown->UnsetTransparency ();
      return;
    }
  if (solid < 1 || solid > numbered.solids.Extent ())
    return;
  // ComputeSelection reads this flag to leave out the solid's faces, which takes effect at the
  // Redisplay in setopacities.
  shown->CustomAspects (numbered.solids (solid))->SetHidden (value <= 0);
  if (value > 0)
    shown->SetCustomTransparency (numbered.solids (solid), 1 - value);
}

// The colours asked for when the mesh has them, else the first it has.
colouring viewer::drawncolours () const
{
  // Grey is always honoured. If face colours are asked for and the mesh has only vertex colours,
  // those are drawn; the request itself stays unchanged for the next mesh.
  if (colourlook == colouring::grey)
    return colouring::grey;
  if (colourlook == colouring::face && ! trianglecolours.empty ())
    return colouring::face;
  if (colourlook == colouring::vertex && ! vertexcolours.empty ())
    return colouring::vertex;
  if (! trianglecolours.empty ())
    return colouring::face;
  if (! vertexcolours.empty ())
    return colouring::vertex;
  return colouring::grey;
}

void viewer::setcolouring (colouring c)
{
  // Kept even when no mesh is shown, since setshape dresses the next one from it.
  colourlook = c;
  restyle ();
}

void viewer::setedgeoverlay (bool on)
{
  edgeoverlay = on;
  restyle ();
}

void viewer::restyle ()
{
  if (shown.IsNull () || ! meshshown)
    return;
  dress (shown);
  // Dressing changes only the object's fields; it must be marked outdated for Redisplay to run
  // Compute again.
  shown->SetToUpdate ();
  context->Redisplay (shown, false);
}

void viewer::dress (const Handle (pickshape) &p) const
{
  switch (drawncolours ())
    {
    case colouring::face:
      p->colours = trianglecolours;
      break;
    case colouring::vertex:
      p->colours = vertexcolours;
      break;
    case colouring::grey:
      p->colours.clear ();
      break;
    }
  // A null overlay makes Compute skip the lines.
  p->overlay = edgeoverlay ? segments : Handle (Graphic3d_ArrayOfSegments) ();
}

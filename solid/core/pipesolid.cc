#include "pipesolid.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <gp.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "interrupt.h"

namespace solid {

namespace {

// An end's face faces out when its first edge runs the other way round in
// the shell's face beside it.
bool outward (const TopoDS_Face &end, const TopTools_IndexedDataMapOfShapeListOfShape &faces)
{
  TopExp_Explorer ex (end, TopAbs_EDGE);
  const TopoDS_Shape edge = ex.Current ();
  const TopTools_ListOfShape *beside = faces.Seek (edge);
  if (! beside || beside->IsEmpty ())
    return true;
  for (ex.Init (beside->First (), TopAbs_EDGE); ex.More (); ex.Next ())
    if (ex.Current ().IsSame (edge))
      return ex.Current ().Orientation () != edge.Orientation ();
  return true;
}

// An end wire made a planar face; null for an end shrunk to a point (all its
// edges degenerate), which needs no face. Sets ok false when it has no plane.
TopoDS_Face endface (const TopoDS_Shape &end, bool &ok)
{
  bool point = true;
  for (TopExp_Explorer ex (end, TopAbs_EDGE); ex.More (); ex.Next ())
    if (! BRep_Tool::Degenerated (TopoDS::Edge (ex.Current ())))
      point = false;
  if (point)
    return TopoDS_Face ();
  if (end.ShapeType () == TopAbs_FACE)
    return TopoDS::Face (end);
  if (end.ShapeType () != TopAbs_WIRE)
    {
      ok = false;
      return TopoDS_Face ();
    }
  BRepBuilderAPI_MakeFace make (TopoDS::Wire (end), true);
  if (! make.IsDone ())
    {
      ok = false;
      return TopoDS_Face ();
    }
  return make.Face ();
}

}

TopoDS_Shape pipesolid (BRepOffsetAPI_MakePipeShell &pipe)
{
  TopoDS_Shape shape = pipe.Shape ();
  if (shape.IsNull () || shape.ShapeType () != TopAbs_SHELL)
    return TopoDS_Shape ();
  TopoDS_Shell shell = TopoDS::Shell (shape);
  BRep_Builder b;
  if (! shell.Closed ())
    {
      TopTools_IndexedDataMapOfShapeListOfShape faces;
      TopExp::MapShapesAndAncestors (shell, TopAbs_EDGE, TopAbs_FACE, faces);
      bool ok = true;
      const TopoDS_Face first = endface (pipe.FirstShape (), ok);
      const TopoDS_Face last = endface (pipe.LastShape (), ok);
      if (! ok)
        return TopoDS_Shape ();
      shell.Free (true);
      for (TopoDS_Face end : {first, last})
        if (! end.IsNull ())
          b.Add (shell, outward (end, faces) ? end : TopoDS::Face (end.Reversed ()));
      shell.Closed (true);
    }
  TopoDS_Solid solid;
  b.MakeSolid (solid);
  b.Add (solid, shell);
  // Face by face, so that a stop is seen between them.
  double volume = 0;
  for (TopExp_Explorer f (solid, TopAbs_FACE); f.More (); f.Next ())
    {
      breakpoint ();
      const TopoDS_Face &face = TopoDS::Face (f.Current ());
      BRepGProp_Face surface (face);
      BRepGProp_Domain bounds (face);
      volume += BRepGProp_Vinert (surface, bounds, gp::Origin ()).Mass ();
    }
  return volume < 0 ? solid.Reversed () : solid;
}

}

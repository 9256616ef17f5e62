#include "interrupt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>

namespace solid {

Standard_Boolean breakable::UserBreak ()
{
  return breakasked ();
}

Message_ProgressRange stoppable ()
{
  // The range keeps a plain pointer to its indicator: it must outlive every
  // algorithm of the command, so one is kept for good.
  static const Handle (breakable) indicator = new breakable ();
  return indicator->Start ();
}

namespace {

bool noerror (const BRepCheck_ListOfStatus &list)
{
  for (const BRepCheck_Status status : list)
    if (status != BRepCheck_NoError)
      return false;
  return true;
}

// A face of more edges than this takes the analyzer's checks one sub-shape
// at a time: the analyzer looks for each vertex among all the face's edges,
// and an end of a fine knurl with thousands of edges takes seconds so.
const int edgesatonce = 64;

// The analyzer's checks of a face and all it holds, with a stop seen
// between sub-shapes: each vertex in its edges and in the face, each edge
// and wire in the face, then the face's wires against each other.
bool facevalid (const TopoDS_Face &F)
{
  TopTools_IndexedDataMapOfShapeListOfShape holders;
  TopExp::MapShapesAndAncestors (F, TopAbs_VERTEX, TopAbs_EDGE, holders);
  for (int i = 1; i <= holders.Extent (); i++)
    {
      breakpoint ();
      BRepCheck_Vertex v (TopoDS::Vertex (holders.FindKey (i)));
      if (! noerror (v.Status ()))
        return false;
      TopTools_MapOfShape seen;
      for (const TopoDS_Shape &E : holders (i))
        if (seen.Add (E))
          {
            v.InContext (E);
            if (! noerror (v.StatusOnShape (E)))
              return false;
          }
      v.InContext (F);
      if (! noerror (v.StatusOnShape (F)))
        return false;
    }
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes (F, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent (); i++)
    {
      breakpoint ();
      const TopoDS_Edge &E = TopoDS::Edge (edges (i));
      BRepCheck_Edge e (E);
      if (e.CheckPolygonOnTriangulation (E) != BRepCheck_NoError || ! noerror (e.Status ()))
        return false;
      e.InContext (F);
      if (! noerror (e.StatusOnShape (F)))
        return false;
    }
  BRepCheck_Face face (F);
  if (! noerror (face.Status ()))
    return false;
  for (TopoDS_Iterator it (F); it.More (); it.Next ())
    {
      breakpoint ();
      BRepCheck_Wire w (TopoDS::Wire (it.Value ()));
      if (! noerror (w.Status ()))
        return false;
      w.InContext (F);
      if (! noerror (w.StatusOnShape (F)))
        return false;
    }
  breakpoint ();
  return face.IntersectWires () == BRepCheck_NoError && face.ClassifyWires () == BRepCheck_NoError
         && face.OrientationOfWires () == BRepCheck_NoError;
}

// Whether a face is checked one sub-shape at a time; false too for a face
// holding more than wires, which the analyzer checks whole.
bool large (const TopoDS_Face &F)
{
  int edges = 0;
  for (TopoDS_Iterator w (F); w.More (); w.Next ())
    {
      if (w.Value ().ShapeType () != TopAbs_WIRE)
        return false;
      for (TopoDS_Iterator e (w.Value ()); e.More (); e.Next ())
        edges++;
    }
  return edges > edgesatonce;
}

// Small faces go to the analyzer in groups of neighbours, so that an edge
// and its vertices, checked in each group that holds them, are checked
// about as often as in one run over the whole shape.
const int edgespergroup = 1000;

bool groupsvalid (const TopTools_IndexedMapOfShape &faces)
{
  BRep_Builder b;
  TopoDS_Compound group;
  int edges = 0;
  const auto flush = [&] () {
    breakpoint ();
    const bool ok = edges == 0 || BRepCheck_Analyzer (group, true, false).IsValid ();
    edges = 0;
    return ok;
  };
  for (int i = 1; i <= faces.Extent (); i++)
    {
      const TopoDS_Face &F = TopoDS::Face (faces (i));
      try
        {
          if (large (F))
            {
              breakpoint ();
              if (! facevalid (F))
                return false;
              continue;
            }
        }
      catch (const Standard_Failure &)
        {
          return false;
        }
      if (edges == 0)
        b.MakeCompound (group);
      b.Add (group, F);
      for (TopExp_Explorer e (F, TopAbs_EDGE); e.More (); e.Next ())
        edges++;
      if (edges >= edgespergroup && ! flush ())
        return false;
    }
  return flush ();
}

}

bool validstoppably (const TopoDS_Shape &shape)
{
  if (! shape.IsNull () && shape.ShapeType () == TopAbs_FACE)
    {
      TopTools_IndexedMapOfShape one;
      one.Add (shape);
      return groupsvalid (one);
    }
  if (shape.IsNull () || shape.ShapeType () != TopAbs_SOLID)
    return BRepCheck_Analyzer (shape, true, false).IsValid ();
  // The analyzer checks a vertex, an edge or a wire only in the context of
  // the edges and faces that hold it, so a face's own analyzer sees all of
  // that; beyond faces it asks the solid's minimum, each shell's minimum
  // and each shell in its solid, as here. Like the analyzer, a check that
  // throws counts as a failed one.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  if (! groupsvalid (faces))
    return false;
  breakpoint ();
  try
    {
      // The analyzer looks at the first status of a shape's own list.
      const BRepCheck_Solid solid (TopoDS::Solid (shape));
      if (solid.Status ().First () != BRepCheck_NoError)
        return false;
      for (TopoDS_Iterator it (shape); it.More (); it.Next ())
        {
          if (it.Value ().ShapeType () != TopAbs_SHELL)
            return BRepCheck_Analyzer (shape, true, false).IsValid ();
          BRepCheck_Shell shell (TopoDS::Shell (it.Value ()));
          if (shell.Status ().First () != BRepCheck_NoError)
            return false;
          shell.InContext (shape);
          if (! noerror (shell.StatusOnShape (shape)))
            return false;
        }
    }
  catch (const Standard_Failure &)
    {
      return false;
    }
  return true;
}

}

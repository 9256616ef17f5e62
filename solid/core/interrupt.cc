#include "interrupt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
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

}

bool validstoppably (const TopoDS_Shape &shape)
{
  if (shape.IsNull () || shape.ShapeType () != TopAbs_SOLID)
    return BRepCheck_Analyzer (shape, true, false).IsValid ();
  // The analyzer checks a vertex, an edge or a wire only in the context of
  // the edges and faces that hold it, so a face's own analyzer sees all of
  // that; beyond faces it asks the solid's minimum, each shell's minimum
  // and each shell in its solid, as here. Like the analyzer, a check that
  // throws counts as a failed one.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent (); i++)
    {
      breakpoint ();
      if (! BRepCheck_Analyzer (faces (i), true, false).IsValid ())
        return false;
    }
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

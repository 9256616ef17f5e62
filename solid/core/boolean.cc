/*
 * Runs a boolean that already has its arguments and tools, turns kernel failures into the caller's
 * error and returns the simplified shape. A cut gets one more test, before simplifying merges any
 * faces: each tool face is looked for in the result, and one that should have left a trace but did
 * not ends the operation.
 */
#include "boolean.h"
#include "interrupt.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <Message_Report.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt2d.hxx>

#include "reporting.h"

namespace solid {

namespace {

// A point on the boundary, within 1e-7, is neither inside nor outside, so a face in doubt is not
// reported as lost.
bool inside (const TopoDS_Shape &solid, const gp_Pnt &p)
{
  return BRepClass3d_SolidClassifier (solid, p, 1e-7).State () == TopAbs_IN;
}

bool outside (const TopoDS_Shape &solid, const gp_Pnt &p)
{
  return BRepClass3d_SolidClassifier (solid, p, 1e-7).State () == TopAbs_OUT;
}

// A tool face whose middle lies inside an argument and in no other tool
// must have left a trace in the result.
bool lost (BRepAlgoAPI_BooleanOperation &op, const TopTools_IndexedMapOfShape &kept,
           const TopoDS_Face &face, const TopTools_ListOfShape &tools, int self)
{
  // The map ignores orientation, which a cut reverses on the tool faces it keeps.
  if (kept.Contains (face))
    return false;
  for (const TopoDS_Shape &m : op.Modified (face))
    if (kept.Contains (m))
      return false;
  double u0, u1, v0, v1;
  BRepTools::UVBounds (face, u0, u1, v0, v1);
  const gp_Pnt2d uv ((u0 + u1) / 2, (v0 + v1) / 2);
  // The middle of the parameter box can miss the face: on a flat ring it falls in the hole, and
  // such a face is passed over.
  if (BRepClass_FaceClassifier (face, uv, 1e-7, false, 0.1).State () != TopAbs_IN)
    return false;
  const gp_Pnt p = BRep_Tool::Surface (face)->Value (uv.X (), uv.Y ());
  bool within = false;
  for (const TopoDS_Shape &a : op.Arguments ())
    if (inside (a, p))
      {
        within = true;
        break;
      }
  if (! within)
    return false;
  int i = 0;
  // The tool itself is skipped, since its face lies on its own boundary.
  for (const TopoDS_Shape &t : tools)
    if (i++ != self && ! outside (t, p))
      return false;
  return true;
}

}

void checkcut (BRepAlgoAPI_BooleanOperation &op, const TopoDS_Shape &result,
               const std::string &caller)
{
  // A tool that swallows the whole shape leaves this empty and still passes, as its faces lie
  // outside the argument.
  TopTools_IndexedMapOfShape kept;
  if (! result.IsNull ())
    TopExp::MapShapes (result, TopAbs_FACE, kept);
  const TopTools_ListOfShape &tools = op.Tools ();
  int self = 0;
  for (const TopoDS_Shape &t : tools)
    {
      for (TopExp_Explorer ex (t, TopAbs_FACE); ex.More (); ex.Next ())
        if (lost (op, kept, TopoDS::Face (ex.Current ()), tools, self))
          callerfails (caller, "Open CASCADE returned the shape uncut although"
                               " a tool reaches inside it.");
      self++;
    }
}

TopoDS_Shape boolean (BRepAlgoAPI_BooleanOperation &op, const std::string &caller, const char *word)
{
  buildstoppably (op);
  if (! op.GetReport ()->GetAlerts (Message_Fail).IsEmpty () || ! op.IsDone ())
    callerfails (caller, "Open CASCADE could not compute the %s.", word);
  if (op.Operation () == BOPAlgo_CUT)
    checkcut (op, op.Shape (), caller);
  // Afterwards op's shape and history both describe the simplified result, so callers can still
  // trace solids through op.
  op.SimplifyResult (true, true, 1e-12);
  return op.Shape ();
}

TopoDS_Shape cutall (const TopoDS_Shape &shape, const std::vector<TopoDS_Shape> &tools,
                     const std::string &caller)
{
  return booleanof<BRepAlgoAPI_Cut> (shape, tools, caller, "holes");
}

}

// The one way every boolean operation runs: build, refuse kernel failures
// and cuts that silently ignored a tool, simplify.
#pragma once

#include <string>
#include <vector>

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

// Builds op (a fuse, cut or common with its arguments and tools set) and
// returns the simplified result. A failure throws the caller's message that
// names the operation by word ("union", "difference", ...).
TopoDS_Shape boolean (BRepAlgoAPI_BooleanOperation &op, const std::string &caller,
                      const char *word);

// Throws when the built cut op lost a tool: some tool face is neither in
// result nor split into it, yet its middle lies inside an argument and
// outside every other tool.
void checkcut (BRepAlgoAPI_BooleanOperation &op, const TopoDS_Shape &result,
               const std::string &caller);

// Runs the operation Op (BRepAlgoAPI_Fuse, _Cut, _Common) with object as its
// argument and all tools at once; no tools returns object untouched.
template <class Op>
TopoDS_Shape booleanof (const TopoDS_Shape &object, const std::vector<TopoDS_Shape> &tools,
                        const std::string &caller, const char *word)
{
  if (tools.empty ())
    return object;
  Op op;
  TopTools_ListOfShape args, with;
  args.Append (object);
  for (const TopoDS_Shape &t : tools)
    with.Append (t);
  op.SetArguments (args);
  op.SetTools (with);
  return boolean (op, caller, word);
}

// Cuts every tool from shape; no tools returns shape untouched.
TopoDS_Shape cutall (const TopoDS_Shape &shape, const std::vector<TopoDS_Shape> &tools,
                     const std::string &caller);

}

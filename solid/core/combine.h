// Combining the solids of several shapes into one, with the lineage of each
// result solid over the input solids of all arguments in order.
#pragma once

#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "shapes.h"

namespace solid {

// A result shape and the lineage of its solids, in map order.
struct outcome
{
  TopoDS_Shape shape;
  lineagesets sets;
};

// Union. Solids whose boxes meet are grouped and fused group by group;
// solids apart from all others come back untouched and run no boolean.
outcome fusion (const std::vector<TopoDS_Shape> &shapes, const std::string &caller);

// Every solid of target cut separately by every tool.
outcome difference (const TopoDS_Shape &target, const std::vector<TopoDS_Shape> &tools,
                    const std::string &caller);

// Running intersection, one further shape at a time, so that the caller can
// stop reading arguments once nothing is left (empty()).
struct commonrun
{
  TopoDS_Shape shape;
  lineagesets sets;
  int offset = 0;  // input solids taken so far

  explicit commonrun (const TopoDS_Shape &first);
  bool empty () const;
  void with (const TopoDS_Shape &next, const std::string &caller);
};

// One compound of the arguments, one level of nesting removed; arguments
// without faces (a null shape among them) are left out.
outcome compounded (const std::vector<TopoDS_Shape> &shapes);

}

// Stopping Open CASCADE's algorithms when the user asks: they see the
// host's break test (common's breaktest.h) through a progress indicator.
#pragma once

#include "breaktest.h"

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

using ::breakasked;
using ::breakpoint;
using ::breaktest;
using ::interruption;
using ::setbreaktest;

// The indicator handed to Open CASCADE: only its break test matters.
class breakable : public Message_ProgressIndicator
{
public:
  Standard_Boolean UserBreak () override;
  void Show (const Message_ProgressScope &, const Standard_Boolean) override { }
};

// A progress range whose break test is the host's; one indicator serves the
// whole process.
Message_ProgressRange stoppable ();

// Builds an algorithm with a stoppable range, then stops if a stop was asked,
// so that no partial result goes on.
template <class A>
void buildstoppably (A &algo)
{
  algo.Build (stoppable ());
  breakpoint ();
}

// BRepCheck_Analyzer (shape, true, false).IsValid () with a stop seen between
// faces: it takes no progress range, and on a solid with thousands of faces
// it runs for tens of seconds. Each face is checked with all it holds (a
// face of many edges one sub-shape at a time), then what lies beyond single
// faces (each shell, alone and in its solid, and each solid), which is the
// same verdict. A face is checked as in a solid; other shapes are checked
// whole.
bool validstoppably (const TopoDS_Shape &shape);

}

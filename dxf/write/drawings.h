// A draw.Drawing as writer items: the write command's part for a drawing.
#pragma once

#include <string>

#include <octave/oct.h>

#include "writer.h"

// Fills w from the drawing d: expanded first when the option Blocks is
// expand; its layers declared; the number of its last dimension block
// taken; its entities as items; and, unless expanded, its blocks, each
// name once and nested ones after their parents.
void drawingwrite (dxf::Writer &w, const octave_value &d, const std::string &caller);

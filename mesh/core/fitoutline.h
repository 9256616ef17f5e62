// Outline fitting: a planar chain, open or closed, replaced by a few lines,
// arcs and cubic splines within tol, cut at its sharp corners.
#pragma once

#include <string>
#include <vector>

#include "fitpiece.h"

namespace mesh {

// mode: lines only, lines and arcs, or all three; angle in radians; length
// is the feature length over which turning is measured.
std::vector<piece> fitpolygon (std::vector<pt> points, bool closed, fitmode mode, double tol,
                               double angle, double length);

// Refuses a chain with a coordinate that is not finite, under the caller's name.
void needfinite (const std::vector<pt> &points, const std::string &caller);

}

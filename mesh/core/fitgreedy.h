// The greedy piece fitter: a run replaced from its first point to its last by
// the longest lines and arcs that stay within tol, joined smoothly where the
// data allow, and in mode 3 splines over stretches that only short lines or
// small arcs could follow.
#pragma once

#include <vector>

#include "fitpiece.h"

namespace mesh {

// mode: lines, lines and arcs, or also splines with minimum sizes for
// lines and arcs (2 % of extent, the shortest line that stands on its own).
// With most given, the fit stops after the step that made its most-th piece:
// those are the first pieces of the whole fit, which has more only when the
// last of them ends before the run's end.
std::vector<piece> fitrun (const run &r, fitmode mode, double tol, double extent,
                           std::size_t most = std::size_t (-1));

}

// The solid of a built pipe shell, made so that a stop asked on the way is
// seen within a face or two.
#pragma once

#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

// The swept shell closed by its two planar ends into a solid of positive
// volume; null when an end has no plane. It does what the shell's own
// MakeSolid does, without MakeSolid's classification of a far point: that
// takes no progress range and most of a long helix's time, and long helices
// of many spans fool it (a 38-turn coil came out inside out), while the
// sign of a coarse volume is cheap and does not depend on such a ray.
TopoDS_Shape pipesolid (BRepOffsetAPI_MakePipeShell &pipe);

}

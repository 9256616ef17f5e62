// The commands of __occt__, one function per command word. Each reads its
// arguments through the arglist in the order the command table gives and
// returns the call's one result.
#pragma once

#include <string>

#include <octave/oct.h>

#include "entry.h"

namespace cmd {

// primitives.cc
octave_value_list box (const arglist &, const std::string &);
octave_value_list cone (const arglist &, const std::string &);
octave_value_list wedge (const arglist &, const std::string &);
octave_value_list torus (const arglist &, const std::string &);
octave_value_list sphere (const arglist &, const std::string &);
octave_value_list cylinder (const arglist &, const std::string &);

// placements.cc
octave_value_list place (const arglist &, const std::string &);
octave_value_list translate (const arglist &, const std::string &);
octave_value_list rotate (const arglist &, const std::string &);
octave_value_list mirror (const arglist &, const std::string &);
octave_value_list scale (const arglist &, const std::string &);
octave_value_list gscale (const arglist &, const std::string &);

// queries.cc
octave_value_list valid (const arglist &, const std::string &);
octave_value_list count (const arglist &, const std::string &);
octave_value_list bbox (const arglist &, const std::string &);
octave_value_list version (const arglist &, const std::string &);

// analysis.cc
octave_value_list volume (const arglist &, const std::string &);
// Shape at position 2 and a number at 3, as for volume, counting positions from zero. Returns x,
// y, z as one row.
octave_value_list centroid (const arglist &, const std::string &);
// Needs only the shape at position 2; unlike volume and centroid it reads no number after it.
octave_value_list area (const arglist &, const std::string &);
// Shape at position 2. Returns a description of the counts, not a changed shape.
octave_value_list strays (const arglist &, const std::string &);
// Shape at position 2, deflection at 3 and angle in degrees at 4. Returns a 1 by 3 cell whose
// second and third entries have one row per triangle.
octave_value_list tessellate (const arglist &, const std::string &);
// Takes the same operands as tessellate, with the angle in degrees too, but returns a plain matrix
// with one point per row and no triangles.
octave_value_list points (const arglist &, const std::string &);

// roundingcommands.cc
octave_value_list fillet (const arglist &, const std::string &);
octave_value_list chamfer (const arglist &, const std::string &);
octave_value_list shell (const arglist &, const std::string &);

// combinecommands.cc
octave_value_list fuse (const arglist &, const std::string &);
// The shape at position 2 is the one kept and cut; those from position 3 on are taken from it, so
// the order of the first two matters.
octave_value_list cut (const arglist &, const std::string &);
// Takes shapes from position 2 on, at least one. Arguments after the point where the result
// becomes empty are not decoded, so a bad one there raises no error.
octave_value_list common (const arglist &, const std::string &);
// Takes shapes from position 2 on, like fuse, and decodes all of them before they are put
// together.
octave_value_list compound (const arglist &, const std::string &);

// reportcommands.cc
octave_value_list edges (const arglist &, const std::string &);
octave_value_list faces (const arglist &, const std::string &);
octave_value_list loopcheck (const arglist &, const std::string &);

// stepcommands.cc
octave_value_list writestep (const arglist &, const std::string &);
octave_value_list readstep (const arglist &, const std::string &);

// assemblycommands.cc
octave_value_list writeassembly (const arglist &, const std::string &);
// File name at position 2 and a name at 3, both passed to the reader. Returns a 1 by 6 cell of
// parallel cells: names, shapes, colours, tables, component names, solid names. An empty shape
// marks an assembly, and the first column of its table holds node numbers counted from one.
octave_value_list readassembly (const arglist &, const std::string &);

// knurlcommand.cc
octave_value_list knurl (const arglist &, const std::string &);

// sectioncommand.cc
octave_value_list section (const arglist &, const std::string &);

// sweepcommands.cc
octave_value_list extrude (const arglist &, const std::string &);
octave_value_list revolve (const arglist &, const std::string &);
octave_value_list loft (const arglist &, const std::string &);
octave_value_list sweep (const arglist &, const std::string &);
octave_value_list helix (const arglist &, const std::string &);

// fullroundcommand.cc
octave_value_list fullround (const arglist &, const std::string &);

// pointsolids.cc
octave_value_list polyhedron (const arglist &, const std::string &);
octave_value_list surface (const arglist &, const std::string &);

// regioncommands.cc
octave_value_list projection (const arglist &, const std::string &);
octave_value_list faces2d (const arglist &, const std::string &);
octave_value_list region2d (const arglist &, const std::string &);
octave_value_list offset2d (const arglist &, const std::string &);

}

// The commands of __occt__, one function per command word. Each reads its
// arguments through the arglist in the order the command table gives and
// returns the call's one result (undefined for the writing commands).
#pragma once

#include <string>

#include <octave/oct.h>

#include "args.h"

using command = octave_value (*) (const arglist &, const std::string &caller);

namespace cmd {

// primitives.cc
octave_value box (const arglist &, const std::string &);
octave_value cone (const arglist &, const std::string &);
octave_value wedge (const arglist &, const std::string &);
octave_value torus (const arglist &, const std::string &);
octave_value sphere (const arglist &, const std::string &);
octave_value cylinder (const arglist &, const std::string &);
octave_value place (const arglist &, const std::string &);
octave_value translate (const arglist &, const std::string &);
octave_value rotate (const arglist &, const std::string &);
octave_value mirror (const arglist &, const std::string &);
octave_value scale (const arglist &, const std::string &);
octave_value gscale (const arglist &, const std::string &);
octave_value valid (const arglist &, const std::string &);
octave_value count (const arglist &, const std::string &);
octave_value bbox (const arglist &, const std::string &);
octave_value version (const arglist &, const std::string &);

// analysis.cc
octave_value volume (const arglist &, const std::string &);
octave_value centroid (const arglist &, const std::string &);
octave_value area (const arglist &, const std::string &);
octave_value strays (const arglist &, const std::string &);
octave_value tessellate (const arglist &, const std::string &);
octave_value points (const arglist &, const std::string &);

// rounds.cc
octave_value fillet (const arglist &, const std::string &);
octave_value chamfer (const arglist &, const std::string &);
octave_value shell (const arglist &, const std::string &);

// booleans.cc
octave_value fuse (const arglist &, const std::string &);
octave_value cut (const arglist &, const std::string &);
octave_value common (const arglist &, const std::string &);
octave_value compound (const arglist &, const std::string &);

// octsection.cc
octave_value section (const arglist &, const std::string &);

}

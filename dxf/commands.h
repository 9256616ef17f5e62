// The three commands of __dxf__, each given the whole argument list (the
// word first) and the caller name its messages start with.
#pragma once

#include "entry.h"

octave_value_list cmdwrite (const arglist &args, const std::string &caller);
octave_value_list cmdreadgeom (const arglist &args, const std::string &caller);
octave_value_list cmdreaddraw (const arglist &args, const std::string &caller);

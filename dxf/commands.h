// The three commands of __dxf__, each given the whole argument list.
#pragma once

#include <octave/oct.h>

void cmdwrite (const octave_value_list &args, octave_value_list &out);
void cmdreadgeom (const octave_value_list &args, octave_value_list &out);
void cmdreaddraw (const octave_value_list &args, octave_value_list &out);

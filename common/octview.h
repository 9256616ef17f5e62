// An Octave matrix seen by the cores without copying it.
#pragma once

#include <cstddef>

#include <octave/oct.h>

#include "matview.h"

inline matview view (const Matrix &a)
{
  return {a.data (), std::size_t (a.rows ()), std::size_t (a.columns ())};
}

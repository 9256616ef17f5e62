// How __dxf__ and its test module are entered: the command word first, the
// caller name last, and the one guard that keeps every foreign exception
// from reaching Octave.
#pragma once

#include "entry.h"

extern const entrypolicy dxfpolicy;

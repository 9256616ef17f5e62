// Left for octsweeps.cc alone until it includes occtcommands.h itself; then
// this file goes.
#pragma once

#include "occtcommands.h"

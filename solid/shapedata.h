// The viewer finds the shape-data check here until it includes it from
// core/ itself; then this file goes.
#pragma once

#include "core/shapedata.h"

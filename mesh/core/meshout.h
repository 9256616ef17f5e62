// The mesh matrices as "write" takes them, each viewed in place.
#pragma once

#include "matview.h"

namespace mesh {

using ::matview;

// V, F, VC, FC.
struct meshout
{
  matview v, f, vc, fc;
};

}

// DXF bytes parsed as the readers take them, with empty hooks; false when
// the loader refused them (with a message under the caller's name).
#pragma once

#include <string>

#include "fuzzing.h"
#include "loader.h"

namespace fuzzing {

inline bool parsed (dxf::Reader &r, std::string text)
{
  bool loaded = false;
  refused ([&] {
    r.parse ("f.dxf", std::move (text), caller);
    loaded = true;
  });
  return loaded;
}

}

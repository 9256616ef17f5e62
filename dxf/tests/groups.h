// Group lists as "code value" lines, so a test compares a whole body at once.
#pragma once

#include <string>

#include "lines.h"

inline std::string show (const dxf::Groups &g)
{
  std::string s;
  for (const dxf::Group &x : g)
    s += std::to_string (x.code) + " " + x.value + "\n";
  return s;
}

// The skip summary of one reading command: what was left out, one label per
// kind, counted, in the order the labels first occurred.
#pragma once

#include <string>
#include <vector>

namespace dxf {

struct Skips
{
  std::vector<std::string> labels;
  std::vector<double> counts;

  void add (const std::string &label);
};

}

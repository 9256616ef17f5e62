// Knurl settings as the tests build them: pitch 1 and a 90 degree tooth
// unless a test asks for others.
#pragma once

#include <vector>

#include "layout.h"

inline knurling::knurlsettings makesettings (std::vector<double> angles, double depth = 0,
                                             bool raised = false, knurling::knurlend low = {},
                                             knurling::knurlend high = {})
{
  knurling::knurlsettings s;
  s.pitch = 1;
  s.tooth = 90;
  s.depth = depth;
  s.angles = angles;
  s.raised = raised;
  s.ends = {low, high};
  return s;
}

// The settings s with another pitch and tooth angle.
inline knurling::knurlsettings pitched (knurling::knurlsettings s, double pitch, double tooth = 90)
{
  s.pitch = pitch;
  s.tooth = tooth;
  return s;
}

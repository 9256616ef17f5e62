// Records made in place and the reason a conversion refuses them with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entities.h"

inline dxf::Rec rec (const std::string &type, std::vector<dxf::Pair> pairs)
{
  dxf::Rec r;
  r.type = type;
  r.pairs = std::move (pairs);
  return r;
}

// The reason word of the dxf::Bad that f throws; "" when it throws none.
inline std::string reason (const std::function<void ()> &f)
{
  try
    {
      f ();
    }
  catch (const dxf::Bad &b)
    {
      return b.reason;
    }
  return "";
}

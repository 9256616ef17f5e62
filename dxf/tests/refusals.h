// Records made in place, the reason a conversion refuses them with, and
// planar vertices compared.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "entities.h"

// A text that outlives the test, for pairs made from strings built on the
// fly: a pair only views its value.
inline std::string_view kept (std::string text)
{
  static std::deque<std::string> texts;
  texts.push_back (std::move (text));
  return texts.back ();
}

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

inline void near (const std::vector<dxf::PV> &got, const std::vector<dxf::PV> &want)
{
  ASSERT_EQ (got.size (), want.size ());
  for (std::size_t i = 0; i < got.size (); i++)
    {
      EXPECT_NEAR (got[i].x, want[i].x, 1e-12) << i;
      EXPECT_NEAR (got[i].y, want[i].y, 1e-12) << i;
      EXPECT_NEAR (got[i].bulge, want[i].bulge, 1e-12) << i;
    }
}

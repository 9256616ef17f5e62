// Group-code text read back as "code value" lines, so a test compares a whole
// body or record at once.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lines.h"

struct Pair
{
  int code;
  std::string value;
};

using Pairs = std::vector<Pair>;

// The text as pairs of lines; every code line is checked to be "%3d" and
// every code to have its value line.
inline Pairs parse (const std::string &text)
{
  Pairs g;
  std::istringstream in (text);
  std::string code, value;
  while (std::getline (in, code))
    {
      if (! std::getline (in, value))
        {
          ADD_FAILURE () << "code line " << code << " without a value";
          break;
        }
      char buf[16];
      std::snprintf (buf, sizeof buf, "%3d", std::stoi (code));
      EXPECT_EQ (code, buf);
      g.push_back ({std::stoi (code), value});
    }
  EXPECT_TRUE (text.empty () || text.back () == '\n') << text;
  return g;
}

inline std::string show (const Pairs &g)
{
  std::string s;
  for (const Pair &x : g)
    s += std::to_string (x.code) + " " + x.value + "\n";
  return s;
}

inline std::string show (const dxf::Groups &g)
{
  return show (parse (g.text));
}

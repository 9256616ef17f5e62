// Colour numbers, lineweight codes and dimension block numbers from any
// double or name, worked out by hand.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "codes.h"

using namespace dxf;

namespace {

const double inf = std::numeric_limits<double>::infinity ();
const double nan = std::numeric_limits<double>::quiet_NaN ();

// The fraction is dropped toward zero, so -3.9 gives -3 and -0.5 gives 0. The range is tested
// after truncation: 2147483647.5 still fits, while 2147483648 gives 256. The usable range is
// symmetric, so -2147483648 gives 256 too.
TEST (codes, colours_truncate_and_the_unusable_are_by_layer)
{
  const struct
  {
    double x;
    int code;
  } rows[] = {
    {3.9, 3},
    {-3.9, -3},
    {7, 7},
    {0.5, 0},
    {-0.5, 0},
    {256, 256},
    {0, 0},
    {2147483647.0, 2147483647},
    {-2147483647.0, -2147483647},
    {2147483647.5, 2147483647},
    {2147483648.0, 256},
    {-2147483648.0, 256},
    {1e300, 256},
    {-1e300, 256},
    {nan, 256},
    {inf, 256},
    {-inf, 256},
  };
  for (const auto &r : rows)
    EXPECT_EQ (colourcode (r.x), r.code) << r.x;
}

// Millimetres are compared as hundredths: 2.1 is 210, nearer to 211 than to 200. Midway values
// such as 0.07, 0.14 and 0.45 go to the lower code, but 0.025 goes up to 5. NaN alone gives -1.
TEST (codes, lineweights_take_the_nearest_standard_code)
{
  const struct
  {
    double mm;
    int code;
  } rows[] = {
    {0.25, 25}, {0.255, 25}, {0.30, 30},   {0.3, 30},   {0.07, 5},  {0.14, 13}, {0.45, 40},
    {0.025, 5}, {0.004, 0},  {1.06, 106},  {1.58, 158}, {2.0, 200}, {2.1, 211}, {2.5, 211},
    {0, 0},     {-1, 0},     {1e300, 211}, {-1e300, 0}, {inf, 211}, {-inf, 0},  {nan, -1},
  };
  for (const auto &r : rows)
    EXPECT_EQ (lwcode (r.mm), r.code) << r.mm;
}

// One to seven digits must follow the prefix and end the name. Leading zeros count as digits but
// not in the value, so *D007 gives 7.
TEST (codes, dimension_block_numbers)
{
  const struct
  {
    const char *name;
    int n;
  } rows[] = {
    {"*D4", 4},   {"*d12", 12}, {"*D0", 0},         {"*D007", 7}, {"*D1234567", 1234567},
    {"*D", -1},   {"*DX5", -1}, {"*D12345678", -1}, {"*D5x", -1}, {"*D-1", -1},
    {"*D 1", -1}, {"D12", -1},  {"*A1", -1},        {"", -1},     {"**D1", -1},
  };
  for (const auto &r : rows)
    EXPECT_EQ (dimblocknumber (r.name), r.n) << r.name;
}

}

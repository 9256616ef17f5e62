/*
 * Holds readnumber to the answers of the C library's strtod. Listed edge cases and 20000 generated
 * numbers go through sameasstrtod, which compares the position reached and the bits of the value.
 * A second test passes buffers with no zero byte and an end short of the text.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "numbers.h"

namespace {

// What strtod makes of the text: the value and how many bytes it read.
struct reading
{
  double value;
  long used;
};

reading bystrtod (const std::string &t)
{
  char *stop;
  const double v = std::strtod (t.c_str (), &stop);
  return {v, stop - t.c_str ()};
}

void sameasstrtod (const std::string &t)
{
  const reading want = bystrtod (t);
  // A sentinel: it must survive when no number is read.
  double got = -12345;
  const char *end = readnumber (t.data (), t.data () + t.size (), got);
  if (want.used == 0)
    {
      EXPECT_EQ (end, nullptr) << t;
      EXPECT_EQ (got, -12345) << t;
      return;
    }
  ASSERT_NE (end, nullptr) << t;
  EXPECT_EQ (end - t.data (), want.used) << t;
  // NaNs may differ in their bits, so only being NaN counts; elsewhere memcmp tells -0 from 0,
  // which == would not.
  if (std::isnan (want.value))
    EXPECT_TRUE (std::isnan (got)) << t;
  else
    EXPECT_EQ (std::memcmp (&got, &want.value, sizeof got), 0) << t << " " << got;
}

TEST (readnumber, reads_what_strtod_reads)
{
  const char *cases[] = {
    "0",
    "-0",
    "+1.5",
    "  \t\n42 rest",
    ".5",
    "-.5e-3",
    "1e",
    "1e+",
    "5.",
    "1,5",
    "0x1p3",
    "-0X10",
    "0x",
    "inf",
    "-Infinity",
    "nan",
    "NaN(12)",
    "1e400",
    "-1e400",
    "1e-400",
    "4.9e-324",
    "2.2250738585072011e-308",
    "+-1",
    "-+1",
    "--1",
    "+",
    "-",
    ".",
    "e5",
    "",
    "   ",
    "abc",
    "1.0000000000000000000000000000001",
    "9007199254740993",
    "0.1e-9999999999",
    "123456789012345678901234567890",
  };
  for (const char *c : cases)
    sameasstrtod (c);

  // The seed is fixed, so a failing text comes up again on the next run.
  std::mt19937_64 g (7);
  std::uniform_int_distribution<int> digits (1, 19), expo (-330, 330);
  for (int i = 0; i < 20000; i++)
    {
      std::string t = (g () & 1) ? "-" : "";
      const int n = digits (g);
      for (int k = 0; k < n; k++)
        t += char ('0' + g () % 10);
      // The offset from the end is 0 to n - 1, so a digit always precedes the point: "-123"
      // becomes "-1.23", "-12.3" or "-123.".
      if (g () & 1)
        t.insert (t.size () - std::size_t (g () % n), ".");
      t += "e" + std::to_string (expo (g));
      sameasstrtod (t);
    }
}

TEST (readnumber, stops_at_the_end_it_is_given)
{
  // No zero byte is needed: "12" of "1234" is read as 12.
  const char text[] = {'1', '2', '3', '4'};
  double x = 0;
  EXPECT_EQ (readnumber (text, text + 2, x), text + 2);
  EXPECT_EQ (x, 12);
  EXPECT_EQ (readnumber (text, text, x), nullptr);
  const char hex[] = {'0', 'x', '1', '0'};
  // The end cuts off the last digit: "0x1" gives 1, not 16.
  EXPECT_EQ (readnumber (hex, hex + 3, x), hex + 3);
  EXPECT_EQ (x, 1);
}

}

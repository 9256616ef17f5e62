// Group-code lines, number text and the escape form of non-ASCII text.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "lines.h"

using namespace dxf;

namespace {

// Text is compared exactly, so the rows pin digits and notation alike: as a double 0.1 + 0.2 is
// 0.30000000000000004, and rounding to 15 significant digits gives "0.3".
TEST (fmtnum, table)
{
  const double inf = std::numeric_limits<double>::infinity ();
  const struct
  {
    // The cut to zero lies between 5e-15, which gives "0.0", and 1e-14, which keeps its value.
    // Negative zero loses its sign.
    double x;
    const char *text;
  } rows[] = {
    {1, "1.0"},         {-2, "-2.0"},
    {0.5, "0.5"},       {100, "100.0"},
    {0.1 + 0.2, "0.3"}, {1e20, "1e+20"},
    {-1e20, "-1e+20"},  {1e-10, "1e-10"},
    {1e-14, "1e-14"},   {5e-15, "0.0"},
    {-5e-15, "0.0"},    {0.0, "0.0"},
    {-0.0, "0.0"},      {1.234567890123456e15, "1.23456789012346e+15"},
    {2.5, "2.5"},       {10, "10.0"},
    {1000, "1000.0"},   {1.34, "1.34"},
    {1e15, "1e+15"},    {123456789012345, "123456789012345.0"},
    {1e-4, "0.0001"},   {1e-5, "1e-05"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (fmtnum (r.x), r.text) << r.x;
  // The longest texts.
  for (const char *text : {"-1.23456789012346e+300", "-1.23456789012346e-14",
                           "-0.000123456789012345", "-123456789012345.0"})
    EXPECT_EQ (fmtnum (std::stod (text)), text);
  // Other readers would take "nan" and "inf" for numbers.
  for (double x : {std::nan (""), inf, -inf})
    EXPECT_THROW (fmtnum (x), nonfinite) << x;
}

// Beyond the table: every number reads as "%.15g" does, plus ".0" where bare.
TEST (fmtnum, same_as_printf)
{
  // The fixed seed gives the same engine output on each run, so a failure can be repeated.
  std::mt19937_64 rng (7);
  std::uniform_real_distribution<double> mant (-10, 10);
  std::uniform_int_distribution<int> expo (-30, 30);
  for (int i = 0; i < 20000; i++)
    {
      // Exponents from -30 to 30 reach both sides of the zero cut, and both plain and exponent
      // notation.
      const double x = mant (rng) * std::pow (10.0, expo (rng));
      char buf[64];
      std::snprintf (buf, sizeof buf, "%.15g", x);
      std::string want = buf;
      // The cut has to be tested first, because "%.15g" prints 5e-15 as "5e-15". After it "100"
      // becomes "100.0", while "1e+20" contains an "e" and stays.
      if (std::fabs (x) < 1e-14)
        want = "0.0";
      else if (want.find_first_of (".eEin") == std::string::npos)
        want += ".0";
      ASSERT_EQ (fmtnum (x), want) << buf;
    }
}

TEST (encodetext, table)
{
  const struct
  {
    // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
    // upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00. A sequence cut short gives
    // a single "?", even with several of its bytes present.
    std::string in, out;
  } rows[] = {
    {"plain ASCII \\ stays", "plain ASCII \\ stays"},
    {"caf\xC3\xA9", "caf\\U+00E9"},
    {"\xC2\xB5m", "\\U+00B5m"},
    {"\xE2\x82\xAC", "\\U+20AC"},
    {"\xEF\xBF\xBF", "\\U+FFFF"},
    {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},
    {"\xF0\x90\x80\x80", "\\U+D800\\U+DC00"},
    {"\xFF", "?"},
    {"\xF8z", "?z"},
    {"\x80"
     "A",
     "?A"},
    {"a\xE2\x82", "a?"},
    {"x\xF0\x9F\x98", "x?"},
    {"\xC3", "?"},
    // Following bytes are not checked, overlong forms not refused.
    {"\xC3"
     "A",
     "\\U+00C1"},
    {"\xC0\x80", "\\U+0000"},
    {"", ""},
    // A backslash that would start an escape is escaped itself.
    {"\\U+0041", "\\U+005CU+0041"},
    {"a\\U+00e9\\U+", "a\\U+005CU+00e9\\U+"},
    {"\\U+12G4 \\U+123 \\u+1234", "\\U+12G4 \\U+123 \\u+1234"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (encodetext (r.in), r.out) << r.in;
}

// Readers take "^" and the character after it for one character in TEXT.
TEST (caretcoded, table)
{
  const struct
  {
    // A control byte becomes a caret and the byte XOR 0x40: newline 0x0A gives "J" (0x4A), DEL
    // 0x7F gives "?" (0x3F). The explicit length in the NUL row keeps the zero byte, which would
    // otherwise end the string.
    std::string in, out;
  } rows[] = {
    {"plain", "plain"},           {"a^Jb", "a^ Jb"},
    {"x^ y^", "x^  y^ "},         {"line one\nline two", "line one^Jline two"},
    {"col\ttab\r", "col^Itab^M"}, {std::string ("nul\0", 4), "nul^@"},
    {"\x1B\x1F\x7F", "^[^_^?"},   {"caf\xC3\xA9 \\P", "caf\xC3\xA9 \\P"},
  };
  for (const auto &r : rows)
    EXPECT_EQ (caretcoded (r.in), r.out) << r.in;
}

TEST (put, lines)
{
  const struct
  {
    // Codes are right-aligned to three columns, the minus sign included; longer codes such as 1001
    // are not cut.
    int code;
    std::string value, text;
  } rows[] = {
    {0, "SECTION", "  0\nSECTION\n"},
    {70, "0", " 70\n0\n"},
    {100, "AcDbLine", "100\nAcDbLine\n"},
    {1001, "TAVORINE", "1001\nTAVORINE\n"},
    {5, "1F", "  5\n1F\n"},
    {-5, "x", " -5\nx\n"},
    {8, "", "  8\n\n"},
    // Names are escaped on the way out; code 1 text was escaped by its builder.
    {2, "caf\xC3\xA9", "  2\ncaf\\U+00E9\n"},
    {3, "\xC3\xA9", "  3\n\\U+00E9\n"},
    {6, "\xC3\xA9", "  6\n\\U+00E9\n"},
    {7, "\xC3\xA9", "  7\n\\U+00E9\n"},
    {8, "\xC3\xA9", "  8\n\\U+00E9\n"},
    {1, "caf\xC3\xA9", "  1\ncaf\xC3\xA9\n"},
    {1000, "caf\xC3\xA9", "1000\ncaf\xC3\xA9\n"},
    // Other codes are written exactly, control characters and all.
    {1000, "a\tb\nc", "1000\na\tb\nc\n"},
    {300, "\x7F", "300\n\x7F\n"},
  };
  for (const auto &r : rows)
    {
      // The buffer starts non-empty to prove that put appends and does not overwrite.
      std::string out = "x";
      put (out, r.code, r.value);
      EXPECT_EQ (out, "x" + r.text) << r.code;
    }
  std::string out;
  // One call writes three pairs, the code rising by 10 for each coordinate: 10, 20, 30.
  putp (out, 10, {1, -2, 0});
  EXPECT_EQ (out, " 10\n1.0\n 20\n-2.0\n 30\n0.0\n");
}

TEST (put, refuses_what_it_cannot_write_and_leaves_the_buffer)
{
  const int codes[] = {1, 2, 3, 6, 7, 8};
  const struct
  {
    // The check is stricter than encodetext, which turns the overlong "\xC0\x80" into "\\U+0000";
    // here the same bytes are refused.
    std::string value;
    fault why;
  } bad[] = {
    {"a\nb", fault::control},
    {"\r", fault::control},
    {"tab\there", fault::control},
    {"\x7F", fault::control},
    {std::string ("nul\0x", 5), fault::control},
    {"\x1F", fault::control},
    {"\xFF", fault::notutf8},
    {"caf\xE9", fault::notutf8},
    {"\xC0\x80", fault::notutf8},      // overlong
    {"\xED\xA0\xBD", fault::notutf8},  // a surrogate
    {"a\xE2\x82", fault::notutf8},
  };
  for (int code : codes)
    for (const auto &b : bad)
      {
        // A complete record already in the buffer makes a half-written pair visible, such as a
        // code line put out before its value was checked.
        std::string out = "  0\nLINE\n";
        try
          {
            put (out, code, b.value);
            ADD_FAILURE () << code << " " << b.value;
          }
        catch (const unwritable &u)
          {
            EXPECT_EQ (u.why, b.why) << code << " " << b.value;
          }
        EXPECT_EQ (out, "  0\nLINE\n");
      }
  // Other codes take any bytes.
  std::string out;
  // The newline in the value is kept and put adds its own, hence the two at the end.
  put (out, 1000, "\xFF\n");
  EXPECT_EQ (out, "1000\n\xFF\n\n");
}

}

/*
 * Trims value lines and turns them into numbers. Integer values are read leniently, up to the
 * first character that is no digit and clamped to the int range, while a code must be well formed
 * throughout or is refused.
 */
#include "scan.h"

#include <climits>
#include <cmath>

#include "numbers.h"

namespace dxf {

namespace {

// What a value line is trimmed of; atoi and strtod skip every blank.
bool padding (char c)
{
  return c == ' ' || c == '\t' || c == '\r';
}

bool digit (char c)
{
  return c >= '0' && c <= '9';
}

}

// The result views the caller's characters and must not outlive them.
std::string_view trimmed (std::string_view text)
{
  std::size_t a = 0, b = text.size ();
  while (a < b && padding (text[a]))
    a++;
  while (b > a && padding (text[b - 1]))
    b--;
  return text.substr (a, b - a);
}

std::string trim (std::string_view text)
{
  return std::string (trimmed (text));
}

int readint (std::string_view text)
{
  std::size_t i = 0;
  while (i < text.size () && blank (text[i]))
    i++;
  bool neg = false;
  if (i < text.size () && (text[i] == '+' || text[i] == '-'))
    neg = text[i++] == '-';
  long long v = 0;
  for (; i < text.size () && digit (text[i]); i++)
    {
      v = v * 10 + (text[i] - '0');
      // The cap keeps the next v * 10 from overflowing: "99999999999" ends as INT_MAX.
      if (v > 1LL << 32)
        v = 1LL << 32;  // far enough past either bound; stop growing
    }
  if (neg)
    v = -v;
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return static_cast<int> (v);
}

bool readnum (std::string_view text, double &x)
{
  return readnumber (text.data (), text.data () + text.size (), x) != nullptr;
}

int toint (double x)
{
  // NaN would pass both comparisons below and reach the cast, which is undefined for it.
  if (std::isnan (x))
    return 0;
  if (x >= 2147483647.0)
    return INT_MAX;
  if (x <= -2147483648.0)
    return INT_MIN;
  return static_cast<int> (x);
}

// Writes code only on success: " 10 " gives 10, "10a" returns false.
bool readcode (std::string_view line, int &code)
{
  const std::string_view t = trimmed (line);
  std::size_t i = 0;
  if (i < t.size () && (t[i] == '+' || t[i] == '-'))
    i++;
  // Empty, or a sign without digits.
  if (i == t.size ())
    return false;
  long long v = 0;
  for (std::size_t k = i; k < t.size (); k++)
    {
      if (! digit (t[k]))
        return false;
      v = v * 10 + (t[k] - '0');
      if (v > 1LL << 32)
        return false;
    }
  if (t[0] == '-')
    v = -v;
  if (v > INT_MAX || v < INT_MIN)
    return false;
  code = static_cast<int> (v);
  return true;
}

}

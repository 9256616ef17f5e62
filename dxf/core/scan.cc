/*
 * Reads integers, reals and group codes out of text views. readint and toint saturate at the int
 * range, while readnum and readcode return false and leave the caller's variable as it was.
 * readcode demands that the whole trimmed line is a number; readint and readnum take a leading
 * number and ignore what follows it.
 */
#include "scan.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace dxf {

namespace {

bool blank (char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What isspace accepts in the C locale, as atoi and strtod skip it.
bool space (char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit (char c) { return c >= '0' && c <= '9'; }

}

// The result points into the caller's text and must not outlive it; all-blank text gives an empty
// view.
std::string_view trimmed (std::string_view text)
{
  std::size_t a = 0, b = text.size ();
  while (a < b && blank (text[a]))
    a++;
  while (b > a && blank (text[b - 1]))
    b--;
  return text.substr (a, b - a);
}

std::string trim (std::string_view text) { return std::string (trimmed (text)); }

// Text without leading digits gives 0, and "-12abc" gives -12.
int readint (std::string_view text)
{
  std::size_t i = 0;
  while (i < text.size () && space (text[i]))
    i++;
  bool neg = false;
  if (i < text.size () && (text[i] == '+' || text[i] == '-'))
    neg = text[i++] == '-';
  long long v = 0;
  for (; i < text.size () && digit (text[i]); i++)
    {
      v = v * 10 + (text[i] - '0');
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
  std::size_t i = 0;
  while (i < text.size () && space (text[i]))
    i++;
  const std::size_t start = i;
  bool neg = false;
  if (i < text.size () && (text[i] == '+' || text[i] == '-'))
    neg = text[i++] == '-';
  const char *first = text.data () + i, *last = text.data () + text.size ();
  if (first < last && (*first == '-' || *first == '+'))
    return false;  // from_chars would take a second sign
  // from_chars would read "0x1F" as 0, stop at the x and report success, so hexadecimal must
  // bypass it.
  const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
  double v = 0;
  auto r = std::from_chars (first, last, v);
  if (! hex && r.ec == std::errc ())
    {
      x = neg ? -v : v;
      return true;
    }
  if (! hex && r.ec != std::errc::result_out_of_range)
    return false;
  // Rare forms (hexadecimal, overflow, underflow): strtod's own answer on a
  // bounded copy of the number's text.
  std::size_t end = i;
  while (end < text.size () && ! space (text[end]))
    end++;
  // The copy starts at the sign, so strtod's result already carries it and neg is not applied
  // again.
  const std::string copy (text.substr (start, end - start));
  char *stop = nullptr;
  const double w = std::strtod (copy.c_str (), &stop);
  if (stop == copy.c_str ())
    return false;
  x = w;
  return true;
}

int toint (double x)
{
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan (x))
    return 0;
  if (x >= 2147483647.0)
    return INT_MAX;
  if (x <= -2147483648.0)
    return INT_MIN;
  return static_cast<int> (x);
}

bool readcode (std::string_view line, int &code)
{
  const std::string_view t = trimmed (line);
  std::size_t i = 0;
  if (i < t.size () && (t[i] == '+' || t[i] == '-'))
    i++;
  // Refuses an empty line or a lone sign, so t[0] exists below.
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

/*
 * Builds DXF text group by group: put appends a code line and a value line to the caller's string,
 * and putp sends a point through it as three groups. Numbers become text in fmtnum; free text
 * becomes ASCII in encodetext, which spells code points through escape. No state is kept between
 * calls, and refused values leave as exceptions.
 */
#include "lines.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace dxf {

namespace {

bool freetext (int code)
{
  return code == 1 || code == 2 || code == 3 || code == 6 || code == 7 || code == 8;
}

bool hascontrol (std::string_view v)
{
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7F)
      return true;
  return false;
}

void escape (std::string &out, std::uint32_t unit)
{
  static const char hex[] = "0123456789ABCDEF";
  char buf[16];
  int n = 0;
  // Digits come lowest first and are read back in reverse: 0xE9 stores 9, then E, and is padded to
  // \U+00E9.
  do
    {
      buf[n++] = hex[unit & 0xF];
      unit >>= 4;
    }
  while (unit != 0);
  out += "\\U+";
  for (int i = n; i < 4; i++)
    out += '0';
  while (n > 0)
    out += buf[--n];
}

}

void put (std::string &out, int code, std::string_view value)
{
  // Tested before anything is appended, so a throw leaves out unchanged. A line break inside a
  // value would shift every later code and value line.
  if (freetext (code) && hascontrol (value))
    throw controlchar ();
  char buf[16];
  auto r = std::to_chars (buf, buf + sizeof buf, code);
  const std::size_t n = r.ptr - buf;
  if (n < 3)
    out.append (3 - n, ' ');
  out.append (buf, n);
  out += '\n';
  if (code != 1 && freetext (code))
    out += encodetext (value);
  else
    out += value;
  out += '\n';
}

void putp (std::string &out, int code, V3 p)
{
  // A NaN or infinite y or z throws after the earlier groups are already in out.
  put (out, code, fmtnum (p.x));
  put (out, code + 10, fmtnum (p.y));
  put (out, code + 20, fmtnum (p.z));
}

const char nonfinitetext[] = "a coordinate or another number is NaN or infinite, which DXF "
                             "cannot store.";

std::string fmtnum (double x)
{
  if (! std::isfinite (x))
    throw nonfinite ();
  if (std::fabs (x) < 1e-14)
    return "0.0";
  // to_chars in general form with a precision prints exactly as "%.15g".
  char buf[40];
  auto r = std::to_chars (buf, buf + sizeof buf, x, std::chars_format::general, 15);
  std::string s (buf, r.ptr);
  // 3 becomes 3.0, while 1e+20 stays as it is.
  if (s.find_first_of (".eE") == std::string::npos)
    s += ".0";
  return s;
}

std::string encodetext (std::string_view text)
{
  std::string out;
  out.reserve (text.size ());
  const std::size_t n = text.size ();
  std::size_t i = 0;
  while (i < n)
    {
      const unsigned char lead = text[i];
      if (lead < 0x80)
        {
          out += char (lead);
          i++;
          continue;
        }
      std::size_t len;
      std::uint32_t cp;
      if (lead >= 0xC0 && lead <= 0xDF)
        len = 2, cp = lead & 0x1F;
      else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3, cp = lead & 0x0F;
      else if (lead >= 0xF0 && lead <= 0xF7)
        len = 4, cp = lead & 0x07;
      else
        {
          out += '?';
          i++;
          continue;
        }
      // A sequence cut off by the end of the text becomes a single ? and ends the loop.
      if (len > n - i)
        {
          out += '?';
          break;
        }
      // Following bytes are taken as they come: only their low six bits count.
      for (std::size_t k = 1; k < len; k++)
        cp = (cp << 6) | (static_cast<unsigned char> (text[i + k]) & 0x3F);
      i += len;
      if (cp <= 0xFFFF)
        escape (out, cp);
      else
        {
          // 0x1F600 gives D83D and DE00; the low ten bits need no subtraction, as 0x10000 leaves
          // them unchanged.
          escape (out, 0xD800 + ((cp - 0x10000) >> 10));
          escape (out, 0xDC00 + (cp & 0x3FF));
        }
    }
  return out;
}

}

/*
 * Turns codes and values into the two-line groups of an ASCII DXF file. Checked writing goes from
 * put through refused to compose, while callers that want to postpone a refusal use the last two
 * themselves. Numbers pass through numtext, which works in a caller's buffer and allocates
 * nothing. Non-ASCII text becomes escapes in appendencoded, and caretcoded, where wanted, has to
 * run before it.
 */
#include "lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "utf8.h"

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

// Digits are collected from the lowest up and written in reverse, padded to four: 0xE9 gives '9',
// 'E' in buf, then two zeros, so "\U+00E9".
void escape (std::string &out, std::uint32_t unit)
{
  static const char hex[] = "0123456789ABCDEF";
  char buf[16];
  int n = 0;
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

fault refused (int code, std::string_view value)
{
  if (! freetext (code))
    return fault::none;
  if (hascontrol (value))
    return fault::control;
  return validutf8 (value) ? fault::none : fault::notutf8;
}

void compose (std::string &out, int code, std::string_view value)
{
  char buf[16];
  auto r = std::to_chars (buf, buf + sizeof buf, code);
  const std::size_t n = r.ptr - buf;
  if (n < 3)
    out.append (3 - n, ' ');
  out.append (buf, n);
  out += '\n';
  // Code 1 goes out as it is because Body::text has already escaped it. A second pass would take
  // the backslash of each finished escape for literal text and turn it into "\U+005C".
  if (code != 1 && freetext (code))
    appendencoded (out, value);
  else
    out += value;
  out += '\n';
}

void put (std::string &out, int code, std::string_view value)
{
  if (const fault f = refused (code, value); f != fault::none)
    throw unwritable {f};
  compose (out, code, value);
}

void putp (std::string &out, int code, V3 p)
{
  char buf[numroom];
  put (out, code, std::string_view (buf, numtext (buf, p.x)));
  put (out, code + 10, std::string_view (buf, numtext (buf, p.y)));
  put (out, code + 20, std::string_view (buf, numtext (buf, p.z)));
}

const char nonfinitetext[] = "a coordinate or another number is NaN or infinite, which DXF "
                             "cannot store.";

int numtext (char *buf, double x)
{
  if (! std::isfinite (x))
    throw nonfinite ();
  // Also catches negative zero, which would otherwise print as "-0".
  if (std::fabs (x) < 1e-14)
    {
      std::memcpy (buf, "0.0", 3);
      return 3;
    }
  // to_chars in general form with a precision prints exactly as "%.15g",
  // at most 22 characters ("-1.23456789012345e-308").
  char *const end = std::to_chars (buf, buf + numroom - 2, x, std::chars_format::general, 15).ptr;
  // The exponent counts too: 1e20 prints as "1e+20" and must not get ".0" after it, while 5
  // becomes "5.0". No terminating zero is written, so callers need the returned length.
  if (std::find_if (buf, end, [] (char c) { return c == '.' || c == 'e' || c == 'E'; }) != end)
    return end - buf;
  std::memcpy (end, ".0", 2);
  return end + 2 - buf;
}

std::string fmtnum (double x)
{
  char buf[numroom];
  return std::string (buf, numtext (buf, x));
}

std::string encodetext (std::string_view text)
{
  std::string out;
  out.reserve (text.size ());
  appendencoded (out, text);
  return out;
}

void appendencoded (std::string &out, std::string_view text)
{
  const std::size_t n = text.size ();
  std::size_t i = 0;
  while (i < n)
    {
      const unsigned char lead = text[i];
      unsigned escaped;
      // Only the backslash is replaced and the rest is copied as plain text, so a literal
      // "\U+00E9" comes out as "\U+005CU+00E9".
      if (lead == '\\' && escapeat (text, i, escaped))
        {
          escape (out, lead);
          i++;
          continue;
        }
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
      // A sequence cut off by the end of the text gives one "?" for all its remaining bytes.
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
          // U+1F600 gives 0xF600 >> 10 = 0x3D, so D83D, then the low ten bits 0x200, so DE00. The
          // low half needs no subtraction, as 0x10000 has none of those bits.
          escape (out, 0xD800 + ((cp - 0x10000) >> 10));
          escape (out, 0xDC00 + (cp & 0x3FF));
        }
    }
}

std::string caretcoded (std::string_view text)
{
  std::string out;
  out.reserve (text.size () + 8);
  for (char c : text)
    {
      const unsigned char u = c;
      if (c == '^')
        out += "^ ";
      else if (u < 0x20 || u == 0x7F)
        {
          out += '^';
          // Flipping bit 0x40 maps 0x0A to 'J' and 0x7F to '?'.
          out += static_cast<char> (u ^ 0x40);
        }
      else
        out += c;
    }
  return out;
}

}

/*
 * Finds protocol frames at the front of a byte buffer, keeping nothing between calls. next looks
 * for the line feed, payloadsize turns the counts on the line into a byte total, and next then
 * waits, refuses or hands out the frame. The caller drops the used bytes before it calls again.
 * The line and payload of a frame are views into the caller's buffer and end with its next change.
 */
#include "framing.h"

#include <cstring>

#include "numbers.h"

namespace framing {

namespace {

// Reads the counts after a prefix as decimal numbers: leading white space,
// an optional '+', digits. A missing number reads as 0, and so does every
// number after it, since nothing further is consumed. A minus sign or a
// number past 64 bits refuses the line.
bool counts (std::string_view text, std::uint64_t *out, int n)
{
  std::size_t i = 0;
  for (int k = 0; k < n; k++)
    {
      out[k] = 0;
      std::size_t j = i;
      while (j < text.size () && blank (text[j]))
        j++;
      if (j < text.size () && (text[j] == '+' || text[j] == '-'))
        {
          bool minus = text[j] == '-';
          j++;
          // A sign without a digit, even a minus, is a missing number and no refusal; i stays
          // before it, so the later counts read 0 too.
          if (j >= text.size () || text[j] < '0' || text[j] > '9')
            continue;
          if (minus)
            return false;
        }
      if (j >= text.size () || text[j] < '0' || text[j] > '9')
        continue;
      std::uint64_t v = 0;
      for (; j < text.size () && text[j] >= '0' && text[j] <= '9'; j++)
        if (__builtin_mul_overflow (v, 10u, &v)
            || __builtin_add_overflow (v, unsigned (text[j] - '0'), &v))
          return false;
      out[k] = v;
      i = j;
    }
  return true;
}

// a*b + c within maxpayload.
bool muladd (std::uint64_t a, std::uint64_t b, std::uint64_t &acc)
{
  // A failed call may leave a wrapped or too large acc, which is why payloadsize resets size on
  // refusal.
  std::uint64_t p;
  return ! __builtin_mul_overflow (a, b, &p) && ! __builtin_add_overflow (acc, p, &acc)
         && acc <= maxpayload;
}

bool startswith (std::string_view s, std::string_view p)
{
  return s.size () >= p.size () && std::memcmp (s.data (), p.data (), p.size ()) == 0;
}

}

bool payloadsize (std::string_view line, std::uint64_t &size, std::string &why)
{
  std::uint64_t c[3];
  size = 0;
  bool ok = true;
  // "shape 10 2" announces 10 + 2*7 = 24 bytes; "mesh 4 2 3" announces 96 + 24 + 12 + 6 = 138.
  if (startswith (line, "shape "))
    ok = counts (line.substr (6), c, 2) && muladd (c[0], 1, size) && muladd (c[1], 7, size);
  else if (startswith (line, "opacity "))
    ok = counts (line.substr (8), c, 1) && muladd (c[0], 12, size);
  else if (startswith (line, "mesh "))
    ok = counts (line.substr (5), c, 3) && muladd (c[0], 24, size) && muladd (c[1], 12, size)
         && muladd (c[0], c[2] & 1 ? 3 : 0, size) && muladd (c[1], c[2] & 2 ? 3 : 0, size);
  if (! ok)
    {
      size = 0;
      why = "the payload counts are out of range";
    }
  return ok;
}

frame next (std::string_view pending)
{
  frame f;
  std::size_t eol = pending.find ('\n');
  if (eol == std::string_view::npos)
    {
      if (pending.size () > maxline)
        {
          f.what = state::refused;
          f.why = "the command line is too long";
          f.used = pending.size ();
          f.unfinished = true;
        }
      return f;
    }
  f.line = pending.substr (0, eol);
  std::uint64_t size;
  if (! payloadsize (f.line, size, f.why))
    {
      f.what = state::refused;
      f.used = eol + 1;
      return f;
    }
  // eol lies inside pending, so the subtraction cannot wrap.
  if (pending.size () - (eol + 1) < size)
    {
      // used is still 0 here, so the same line is parsed again once more bytes have come.
      f.line = {};
      return f;
    }
  f.what = state::ready;
  f.payload = pending.substr (eol + 1, size);
  f.used = eol + 1 + size;
  return f;
}

std::string oneline (std::string_view text)
{
  std::string s (text);
  for (char &c : s)
    if (c == '\n' || c == '\r')
      c = ' ';
  return s;
}

}

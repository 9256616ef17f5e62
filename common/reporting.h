// How every core reports: one exception type carrying the finished message
// (caller name included), and warnings through a sink that the Octave layer
// turns into warning ("%s", text) at once, so they arrive before a later error.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class failure : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

using warnsink = std::function<void (const std::string &)>;

// printf into a string; fmt is always one of our own literal formats, the
// caller name and any foreign text go in as %s arguments.
inline std::string vsays (const char *fmt, va_list ap)
{
  va_list again;
  va_copy (again, ap);
  const int n = std::vsnprintf (nullptr, 0, fmt, ap);
  std::string out;
  if (n > 0)
    {
      std::vector<char> buf (static_cast<std::size_t> (n) + 1);
      std::vsnprintf (buf.data (), buf.size (), fmt, again);
      out.assign (buf.data (), static_cast<std::size_t> (n));
    }
  va_end (again);
  return out;
}

inline std::string says (const char *fmt, ...) __attribute__ ((format (printf, 1, 2)));

inline std::string says (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string out = vsays (fmt, ap);
  va_end (ap);
  return out;
}

// The one spelling of a message under its caller's name: "CALLER: " and the
// sentence fmt makes.
inline std::string vcallersays (std::string_view caller, const char *fmt, va_list ap)
{
  std::string out (caller);
  out += ": ";
  out += vsays (fmt, ap);
  return out;
}

inline std::string callersays (std::string_view caller, const char *fmt, ...)
  __attribute__ ((format (printf, 2, 3)));

inline std::string callersays (std::string_view caller, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string out = vcallersays (caller, fmt, ap);
  va_end (ap);
  return out;
}

// Throws the failure callersays gives; how a core refuses.
[[noreturn]] inline void callerfails (std::string_view caller, const char *fmt, ...)
  __attribute__ ((format (printf, 2, 3)));

[[noreturn]] inline void callerfails (std::string_view caller, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  std::string text = vcallersays (caller, fmt, ap);
  va_end (ap);
  throw failure (text);
}

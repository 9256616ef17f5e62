// How the mesh core reports: one exception type carrying the finished message
// (caller name included), and warnings through a sink that the caller turns
// into an Octave warning at once, so they arrive before any later error.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

class failure : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

using warnsink = std::function<void (const std::string &)>;

// printf into a string; fmt is always one of our own literal formats, the
// caller name and any foreign text go in as %s arguments.
std::string says (const char *fmt, ...) __attribute__ ((format (printf, 1, 2)));

[[noreturn]] void fail (const std::string &text);

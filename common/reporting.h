// How every core reports: one exception type carrying the finished message
// (caller name included), and warnings through a sink that the Octave layer
// turns into warning ("%s", text) at once, so they arrive before a later error.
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

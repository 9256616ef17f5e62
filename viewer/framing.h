// Framing of the viewer's standard input into command lines and payloads.
// Pure byte work, no X and no Open CASCADE, so it can be tested alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framing {

// A payload beyond this is refused at once instead of being waited for:
// no caller sends 4 GiB, and a wrapped or hostile count would otherwise
// stall the protocol or grow the input buffer without end.
constexpr std::uint64_t maxpayload = std::uint64_t (1) << 32;

// A command line longer than this with no line feed in sight is refused,
// and the rest of it is dropped as it arrives, so input never piles up.
constexpr std::size_t maxline = std::size_t (1) << 20;

enum class state { wait, ready, refused };

struct frame
{
  state what = state::wait;
  std::string_view line;  // without its line feed
  std::string_view payload;
  std::size_t used = 0;     // bytes to drop from the front once handled
  std::string why;          // text of a refusal
  bool unfinished = false;  // refused before its line feed came
};

// Payload size that the start of a line announces ("shape ", "opacity ",
// "mesh "), 0 for every other line; false with a reason when the counts are
// negative, overflow or announce more than maxpayload.
bool payloadsize (std::string_view line, std::uint64_t &size, std::string &why);

// Looks at the front of the pending input: a complete line with all its
// payload, a line to refuse (its payload is never waited for), or wait.
frame next (std::string_view pending);

// A foreign message made fit for one protocol line: line breaks become blanks.
std::string oneline (std::string_view text);

}

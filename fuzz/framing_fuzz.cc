// The viewer's standard input: framed line by line as it arrives, cut at a
// point the first two bytes choose, and the frames' claims checked.
#include "framing.h"
#include "fuzzing.h"

using namespace fuzzing;

namespace {

// Frames what is pending until more input is needed; returns the bytes used.
std::size_t drain (std::string_view pending)
{
  std::size_t used = 0;
  for (;;)
    {
      const framing::frame f = framing::next (pending.substr (used));
      if (f.what == framing::state::wait)
        return used;
      claim (f.used > 0 && f.used <= pending.size () - used);
      if (f.what == framing::state::ready)
        {
          std::uint64_t size;
          std::string why;
          claim (framing::payloadsize (f.line, size, why) && size == f.payload.size ()
                 && size <= framing::maxpayload);
          const char *b = pending.data () + used, *e = pending.data () + pending.size ();
          claim (f.line.data () >= b && f.line.data () + f.line.size () <= e);
          claim (f.payload.empty ()
                 || (f.payload.data () >= b && f.payload.data () + f.payload.size () <= e));
        }
      else
        claim (! f.why.empty ());
      used += f.used;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  bytes in {data, size};
  const std::size_t cut = in.raw<std::uint16_t> ();
  const std::string input (in.rest ());
  const std::string first = input.substr (0, cut < input.size () ? cut : input.size ());
  // What is left of the first piece comes again with the rest.
  const std::size_t used = drain (first);
  drain (std::string_view (input).substr (used));
  return 0;
}

// The viewer's command lines and payloads after framing: operands read as
// the handlers read them, and the payload checks, whose acceptance must
// mean the payload holds exactly what its counts say.
#include "framing.h"
#include "fuzzing.h"
#include "payloads.h"

using namespace fuzzing;
using namespace payloads;

namespace {

void run (std::string_view line, std::string_view payload)
{
  operands in {line};
  const std::string_view word = in.word ();
  in.failed = false;
  if (word == "shape")
    {
      std::string_view shape;
      std::vector<colourrow> rows;
      if (! shapeparts (in, payload, shape, rows))
        claim (shape.size () + 7 * rows.size () == payload.size ()
               && shape.data () == payload.data ());
    }
  else if (word == "mesh")
    {
      meshcounts m;
      if (! meshparts (in, payload, m))
        {
          const std::uint64_t extra =
            (m.flags & 1 ? 3 * m.vertices : 0) + (m.flags & 2 ? 3 * m.triangles : 0);
          claim (24 * m.vertices + 12 * m.triangles + extra == payload.size ());
          for (std::uint64_t i = 0; i < 3 * m.triangles; i++)
            {
              std::uint32_t k;
              std::memcpy (&k, payload.data () + 24 * m.vertices + 4 * i, 4);
              claim (k < m.vertices);
            }
        }
    }
  else if (word == "opacity")
    {
      std::vector<opacityrow> rows;
      if (! opacityparts (in, payload, rows))
        claim (12 * rows.size () == payload.size ());
    }
  else
    {
      in.word ();
      in.number<double> (1.0);
      in.number<int> ();
      in.text ();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  std::string_view pending (reinterpret_cast<const char *> (data), size);
  for (;;)
    {
      const framing::frame f = framing::next (pending);
      if (f.what == framing::state::wait)
        break;
      if (f.what == framing::state::ready)
        run (f.line, f.payload);
      pending.remove_prefix (f.used);
    }
  // A line that arrived without its payload is checked against what came.
  const std::size_t eol = pending.find ('\n');
  if (eol != pending.npos)
    run (pending.substr (0, eol), pending.substr (eol + 1));
  return 0;
}

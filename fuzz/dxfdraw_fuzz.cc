// DXF bytes as "readdraw" takes them, up to its drawing calls: the blocks
// chosen and their build order, the inserted names, TEXT and MTEXT as plain
// text, DIMENSION records as dimension calls; and the bytes themselves as
// MTEXT markup.
#include <algorithm>

#include "buildorder.h"
#include "dimensions.h"
#include "entities.h"
#include "dxfinput.h"
#include "mtext.h"

using namespace fuzzing;
using namespace dxf;

namespace {

void draw (const Reader &rd, const Rec &r)
{
  if (r.type == "TEXT" || r.type == "MTEXT")
    entitytext (rd, r);
  else if (r.type == "DIMENSION")
    {
      const DimCall c = dimcall (r, rd.scale);
      claim (! c.method.empty ());
    }
}

void each (const Reader &rd, const Recs &records)
{
  insertnames (records);
  eachrecord (records, [&] (const Rec &r) { draw (rd, r); });
}

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string text (reinterpret_cast<const char *> (data), size);
  mtextplain (text);
  Reader r;
  if (! parsed (r, text))
    return 0;
  const std::vector<std::size_t> chosen = chosenblocks (r);
  std::vector<std::size_t> order = buildorder (r, chosen);
  // The same blocks, each once, only in another order.
  std::vector<std::size_t> sorted = chosen;
  std::sort (order.begin (), order.end ());
  std::sort (sorted.begin (), sorted.end ());
  claim (order == sorted);
  for (std::size_t b : chosen)
    each (r, r.blocks[b].entities);
  each (r, r.entities);
  return 0;
}

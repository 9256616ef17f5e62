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
#include "utf8.h"

using namespace fuzzing;
using namespace dxf;

namespace {

void draw (const Reader &rd, const Rec &r)
{
  // Every name and text a reader gives is UTF-8, whatever the file holds.
  claim (validutf8 (r.type) && validutf8 (r.layer) && validutf8 (r.linetype));
  if (r.type == "TEXT" || r.type == "MTEXT")
    claim (validutf8 (entitytext (rd, r)));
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
  // Markup takes nothing from UTF-8 text but whole characters.
  claim (! validutf8 (text) || validutf8 (mtextplain (text)));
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
  for (const Reader::Blk &b : r.blocks)
    claim (validutf8 (b.name));
  for (const Reader::Lay &l : r.layers)
    claim (validutf8 (l.name) && validutf8 (l.linetype));
  for (std::size_t b : chosen)
    each (r, r.blocks[b].entities);
  each (r, r.entities);
  return 0;
}

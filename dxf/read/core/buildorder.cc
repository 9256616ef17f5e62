#include "buildorder.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "ascii.h"
#include "scan.h"

namespace dxf {

std::vector<std::string> insertnames (const Recs &records)
{
  std::vector<std::string> names;
  // Only the INSERT records are made.
  for (std::size_t i = 0; i < records.size (); i++)
    if (sameword (records.type (i), "INSERT"))
      {
        const Rec r = records[i];
        std::string name;
        for (const Pair &p : r.pairs)
          if (p.code == 2)
            {
              name = uppered (trimmed (p.value));
              break;
            }
        names.push_back (std::move (name));
      }
  return names;
}

std::vector<std::size_t> chosenblocks (const Reader &r)
{
  std::unordered_set<std::string> referenced;
  for (std::string &n : insertnames (r.entities))
    referenced.insert (std::move (n));
  for (const Reader::Blk &b : r.blocks)
    for (std::string &n : insertnames (b.entities))
      referenced.insert (std::move (n));
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < r.blocks.size (); i++)
    {
      const std::string name = uppered (r.blocks[i].name);
      if (name.empty ())
        continue;
      if (! referenced.count (name)
          && (name[0] == '*' || name == "$MODEL_SPACE" || name == "$PAPER_SPACE"))
        continue;
      chosen.push_back (i);
    }
  return chosen;
}

std::vector<std::size_t> buildorder (const Reader &r, const std::vector<std::size_t> &chosen)
{
  // The rounds of the pending-list loop: a block is ready in round k when
  // every defined name it inserts was done in a round before k, and a name
  // is done with the first of its blocks that is ready. Walking the blocks
  // breadth first from those that insert no defined name meets them in
  // the order of their rounds; blocks never met wait on a cycle.
  const std::size_t n = chosen.size ();
  std::unordered_map<std::string, std::size_t> id;
  std::vector<std::size_t> nameof (n);
  for (std::size_t i = 0; i < n; i++)
    nameof[i] = id.emplace (uppered (r.blocks[chosen[i]].name), id.size ()).first->second;
  const std::size_t names = id.size ();
  // users[m]: the blocks inserting name m, once per insert; left[b]: the
  // inserts of defined names that block b still waits on.
  std::vector<std::vector<std::size_t>> users (names);
  std::vector<std::size_t> left (n, 0);
  for (std::size_t i = 0; i < n; i++)
    for (const std::string &m : insertnames (r.blocks[chosen[i]].entities))
      {
        const auto f = id.find (m);
        if (f == id.end ())
          continue;
        users[f->second].push_back (i);
        left[i]++;
      }
  const std::int64_t never = -1;
  std::vector<std::int64_t> round (n, never);
  std::vector<bool> done (names, false);
  std::vector<std::size_t> queue;
  for (std::size_t i = 0; i < n; i++)
    if (left[i] == 0)
      {
        round[i] = 0;
        queue.push_back (i);
      }
  for (std::size_t q = 0; q < queue.size (); q++)
    {
      const std::size_t b = queue[q];
      const std::size_t m = nameof[b];
      if (done[m])
        continue;
      done[m] = true;
      for (std::size_t u : users[m])
        if (--left[u] == 0)
          {
            round[u] = round[b] + 1;
            queue.push_back (u);
          }
    }
  std::vector<std::size_t> order (n);
  for (std::size_t i = 0; i < n; i++)
    order[i] = i;
  const std::int64_t last = static_cast<std::int64_t> (n) + 1;
  std::stable_sort (order.begin (), order.end (), [&] (std::size_t a, std::size_t b) {
    const std::int64_t ra = round[a] == never ? last : round[a];
    const std::int64_t rb = round[b] == never ? last : round[b];
    return ra < rb;
  });
  std::vector<std::size_t> out (n);
  for (std::size_t i = 0; i < n; i++)
    out[i] = chosen[order[i]];
  return out;
}

}

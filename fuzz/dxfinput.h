// DXF bytes parsed as the readers take them, with empty hooks; false when
// the loader refused them (with a message under the caller's name). Records
// then go one by one through a conversion that may refuse each.
#pragma once

#include <string>

#include "entities.h"
#include "fuzzing.h"
#include "loader.h"

namespace fuzzing {

inline bool parsed (dxf::Reader &r, std::string text)
{
  bool loaded = false;
  refused ([&] {
    r.parse ("f.dxf", std::move (text), caller);
    loaded = true;
  });
  return loaded;
}

// Each record through convert; a refusal only labels that record's skip,
// as the readers do, and the next one goes on.
template <typename F>
void eachrecord (const dxf::Recs &records, F convert)
{
  for (const dxf::Rec &r : records)
    try
      {
        convert (r);
      }
    catch (const dxf::Bad &b)
      {
        dxf::skiplabel (r, b.reason);
      }
}

// The model's records, then every block's.
template <typename F>
void allrecords (const dxf::Reader &rd, F convert)
{
  eachrecord (rd.entities, convert);
  for (const dxf::Reader::Blk &b : rd.blocks)
    eachrecord (b.entities, convert);
}

}

// The paths and regions that the package wrote as groups of entities,
// rebuilt as one object each from their member records.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <octave/oct.h>

#include "loader.h"

struct GroupHit
{
  // Each restored object under the smallest entity index among its members.
  std::map<std::uint64_t, octave_value> objects;
  std::set<std::uint64_t> members;
};

// Never fails: a group that cannot be restored is dropped and its members
// stay single records.
GroupHit restoregroups (const dxf::Reader &r, bool useframe);

// One group's object; throws dxf::Bad or lets an Octave error through.
octave_value groupobject (const dxf::Reader &r, const dxf::Reader::Grp &g,
                          const std::vector<std::uint64_t> &indices, bool useframe);

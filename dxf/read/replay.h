// Replaying DXF records onto a draw.Drawing through its own methods, with
// each record's layer, linetype, colour and lineweight.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <octave/oct.h>

#include "loader.h"
#include "records.h"
#include "restore.h"
#include "skips.h"

struct Replay
{
  const dxf::Reader &reader;
  dxf::Skips &skips;
  // What the run last gave the drawing's Layer, Linetype, Colour and
  // LineWeight, so that a property is set only when a record changes it.
  std::string layer = "0";
  std::string linetype = "byLayer";
  int colour = 256;
  int lineweight = -1;

  // The records drawn on d; an INSERT only of a block in names (upper
  // case). groups, for the main list, stand in for their members.
  octave_value run (octave_value d, const dxf::Recs &records, const std::set<std::string> &names,
                    const GroupHit *groups);
  // Sets d's attributes from the record where they change; an assignment
  // made stands even when a later one fails.
  void attrs (octave_value &d, const dxf::Rec &r);
  // Moves d's new entities to pieces, so each call works on few of them.
  octave_value aside (octave_value d, std::vector<octave_value> &pieces, const octave_value &empty);
  // One record; dxf::Bad with a reason when it is not drawn.
  octave_value one (octave_value d, const dxf::Rec &r, const std::set<std::string> &names);
};

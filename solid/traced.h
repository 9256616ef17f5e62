// The result cell of the commands that change solids: {shape data, lineage
// matrix}, one row per result solid listing its input solids, ascending,
// padded with zeros.
#pragma once

#include <octave/oct.h>

#include "combine.h"

octave_value traced (const solid::outcome &result);

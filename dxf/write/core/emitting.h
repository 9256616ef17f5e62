// What the R12 and the R2000 file are made of: named steps, one per section
// and one per table, each writing its part from the writer, the version and
// the handles of the R2000 file. Records both versions hold are written by
// one routine that leaves out what R12 does not know.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "writer.h"

namespace dxf {

// The handles of the R2000 file's fixed objects, every one taken before the
// first line is written; all empty in R12. Blocks, items and groups keep
// theirs in the writer.
struct Handles
{
  // The tables, in the order of the TABLES section.
  std::string vport, ltype, layer, style, view, ucs, appid, dimstyle, blockrecord;
  std::string active;               // the *Active viewport
  std::vector<std::string> ltypes;  // ByBlock, ByLayer, Continuous, then the writer's
  std::vector<std::string> layers;
  std::string textstyle, appacad, apptavorine, dimstandard, dimtavorine;
  std::string modelrecord, paperrecord;
  std::string root, dgroup, dlayout, dmline, dplotsettings, dplotstyle, placeholder;
  std::string mlinestyle, layoutmodel, layoutpaper, modelbegin, modelend, paperbegin, paperend;
  std::string seed;
};

// What every step reads.
struct Emit
{
  const Writer &w;
  bool r12;
  Handles h;
};

using stepfn = void (*) (const Emit &e, std::string &out);

// One section of a file: its name and what it holds.
struct Section
{
  const char *name;
  stepfn write;
};

void putint (std::string &out, int code, long long n);
void putnum (std::string &out, int code, double x);
// Groups composed ahead; unwritable when one of their free texts cannot be
// written.
void putall (std::string &out, const Groups &groups);

// The element i of a handle list, or none (R12 has no handles).
std::string_view handleat (const std::vector<std::string> &list, std::size_t i);

// The head of a symbol table record: the type and, outside R12, the handle
// (under handlecode), the owner and the two subclass markers.
void recordhead (std::string &out, bool r12, std::string_view type, std::string_view handle,
                 std::string_view owner, std::string_view subclass, int handlecode = 5);

// Gives every table of an R2000 file its handle, in the tables' order.
void tablehandles (Writer &w, Handles &h);

// The steps both versions share.
void puttables (const Emit &e, std::string &out);
void putblocks (const Emit &e, std::string &out);
void putentities (const Emit &e, std::string &out);

// Every section in order, each between SECTION and ENDSEC, then EOF.
template <std::size_t N>
void putsections (const Emit &e, std::string &out, const Section (&sections)[N])
{
  for (const Section &s : sections)
    {
      put (out, 0, "SECTION");
      put (out, 2, s.name);
      s.write (e, out);
      put (out, 0, "ENDSEC");
    }
  put (out, 0, "EOF");
}

}

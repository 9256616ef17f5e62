// PLY files: ascii, binary little- and big-endian read, ascii and binary
// little-endian written.
#pragma once

#include <string>
#include <string_view>

#include "facemesh.h"
#include "reporting.h"
#include "meshout.h"
#include "meshread.h"

namespace mesh {

struct plytype
{
  int size;   // 1, 2, 4 or 8 bytes
  char kind;  // 'i' signed, 'u' unsigned, 'f' floating point
};

// The type of one of the 16 type names; false (type untouched) for others.
bool plytypeof (std::string_view name, plytype &type);

// The mesh of a PLY file's bytes as the file gives it.
facelist plyfaces (std::string_view bytes, const std::string &caller, const warnsink &warn);

facelist readplyfaces (const std::string &path, const std::string &caller, const warnsink &warn);

// The soup of a PLY file's bytes.
meshread parseply (std::string_view bytes, const std::string &caller, const warnsink &warn);

meshread readply (const std::string &path, const std::string &caller, const warnsink &warn);

std::string writeply (const meshout &m, bool binary, const std::string &caller);

}

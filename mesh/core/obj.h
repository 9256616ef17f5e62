// OBJ files with their MTL material libraries: read and written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "facemesh.h"
#include "reporting.h"
#include "meshout.h"
#include "meshread.h"
#include "writing.h"

namespace mesh {

// The next logical line of [p, end), p moved past it: a physical line
// (one carriage return before its line feed dropped) joined to the next
// ones while it ends in a backslash, which becomes a blank; an empty
// physical line ends the joining. The line is cut at its first '#'. It
// lies in the text itself, or in scratch when lines were joined.
std::string_view nextline (const char *&p, const char *end, std::string &scratch);

// The first word of line; rest is what follows it without the white space
// around it.
std::string_view keyword (std::string_view line, std::string_view &rest);

struct colour
{
  double c[3];
};

using materials = std::unordered_map<std::string, colour>;

// The Kd colours of an MTL library's bytes, into map.
void parsemtl (std::string_view bytes, const std::string &caller, materials &map);

// parsemtl of the file at path; false, and map untouched, when it is no
// readable regular file (missing, a folder, a FIFO): a library that did
// not open.
bool readmtl (const std::string &path, const std::string &caller, materials &map);

// How parseobj opens a library: readmtl, or a stand-in in tests.
using mtlopener = std::function<bool (const std::string &path, materials &map)>;

// The mesh of an OBJ file's bytes as the file gives it; path is where the
// file is, its libraries are looked for beside it.
facelist objfaces (std::string_view bytes, const std::string &path, const std::string &caller,
                   const warnsink &warn, const mtlopener &open);

facelist readobjfaces (const std::string &path, const std::string &caller, const warnsink &warn);

// The soup of an OBJ file's bytes; path is where the file is, its libraries
// are looked for beside it.
meshread parseobj (std::string_view bytes, const std::string &path, const std::string &caller,
                   const warnsink &warn, const mtlopener &open);

meshread readobj (const std::string &path, const std::string &caller, const warnsink &warn);

// The library written beside the OBJ file path: its last '.' after any
// '/' or '\' and what follows replaced by (or, with none, followed by) .mtl.
std::string mtlpath (const std::string &path);

// The files that writing path as OBJ makes, in order: the library (when FC
// has rows), then the OBJ file.
std::vector<outfile> writeobj (const std::string &path, const meshout &m,
                               const std::string &caller);

}

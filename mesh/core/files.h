// Whole-file reading with the mesh plug-in's message; files are written with
// putwhole (filetexts.h).
#pragma once

#include <string>

namespace mesh {

// The bytes of the regular file at path. Anything that is not a readable
// regular file fails with "FILE is not a readable <kind> file.".
std::string slurp (const std::string &path, const std::string &caller, const char *kind);

}

// Whole-file reading and writing with the mesh plug-in's messages.
#pragma once

#include <string>
#include <string_view>

// The bytes of the regular file at path; the string's own terminating zero
// marks the end for the parsers. Anything that is not a readable regular file
// fails with "FILE is not a readable <kind> file.".
std::string slurp (const std::string &path, const std::string &caller, const char *kind);

// Writes bytes as the whole file at path; a failed write leaves no partial file.
void putfile (const std::string &path, const std::string &caller, std::string_view bytes);

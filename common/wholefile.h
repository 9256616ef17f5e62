// Whole-file reading and writing shared by the file plug-ins: a file is
// read in one piece into one buffer, and written from one complete buffer.
#pragma once

#include <string>
#include <string_view>

enum class fileresult
{
  ok,
  cannotopen,  // missing, no permission, or a name with a NUL byte
  notregular,  // a directory, FIFO, device: never read, never blocked on
  failed,      // a read or write error after opening
};

// Reads the regular file at path into out (replaced). Never blocks on a FIFO.
fileresult readwhole (const std::string &path, std::string &out);

// Writes bytes to the regular file at path, replacing its contents. A FIFO,
// device or directory is refused untouched (notregular); on a failed write
// the half-written file is removed; a failure to open leaves any file as it was.
fileresult writewhole (const std::string &path, std::string_view bytes);

// Whole-file reading and writing shared by the file plug-ins: a file is
// read in one piece into one buffer, and written from one complete buffer.
#pragma once

#include <string>
#include <string_view>

enum class fileresult {
  ok,
  cannotopen,  // missing, no permission, or a name with a NUL byte
  notregular,  // a directory, FIFO, device: never read, never blocked on
  failed,      // a read or write error after opening
  toolarge,    // a file too large to hold in memory
};

// Reads the regular file at path into out (replaced), up to the size it had
// when opened. Never blocks on a FIFO.
fileresult readwhole (const std::string &path, std::string &out);

// Writes bytes as the whole regular file at path. The old file stays until
// the new one is complete: a temporary file beside it is written, synced and
// renamed over it, keeping its permissions; a symbolic link stays a link and
// the file it points at is replaced. A FIFO, device or directory is refused
// untouched (notregular); a failure leaves no temporary file behind.
fileresult writewhole (const std::string &path, std::string_view bytes);

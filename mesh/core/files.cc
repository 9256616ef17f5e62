#include "files.h"

#include "reporting.h"
#include "wholefile.h"

namespace mesh {

std::string slurp (const std::string &path, const std::string &caller, const char *kind)
{
  std::string bytes;
  // A directory, FIFO or device is as unreadable as a missing file, and a
  // read error is not taken as a shorter file.
  if (readwhole (path, bytes) != fileresult::ok)
    callerfails (caller, "FILE is not a readable %s file.", kind);
  return bytes;
}

}

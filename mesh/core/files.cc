#include "files.h"

#include "failure.h"
#include "wholefile.h"

namespace mesh {

std::string slurp (const std::string &path, const std::string &caller, const char *kind)
{
  std::string bytes;
  // A directory, FIFO or device is as unreadable as a missing file, and a
  // read error is not taken as a shorter file.
  if (readwhole (path, bytes) != fileresult::ok)
    fail (says ("%s: FILE is not a readable %s file.", caller.c_str (), kind));
  return bytes;
}

}

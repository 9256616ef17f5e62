#include "files.h"

#include "failure.h"
#include "wholefile.h"


std::string slurp (const std::string &path, const std::string &caller, const char *kind)
{
  std::string bytes;
  // A directory, FIFO or device is as unreadable as a missing file, and a
  // read error is not taken as a shorter file.
  if (readwhole (path, bytes) != fileresult::ok)
    fail (says ("%s: FILE is not a readable %s file.", caller.c_str (), kind));
  return bytes;
}

void putfile (const std::string &path, const std::string &caller, std::string_view bytes)
{
  switch (writewhole (path, bytes))
    {
    case fileresult::ok:
      return;
    case fileresult::cannotopen:
    case fileresult::notregular:
      fail (says ("%s: cannot open '%s' for writing.", caller.c_str (), path.c_str ()));
    case fileresult::failed:
      break;
    }
  fail (says ("%s: cannot write '%s'.", caller.c_str (), path.c_str ()));
}

#include "files.h"

#include "failure.h"
#include "wholefile.h"

#include <sys/stat.h>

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
  // Only regular files (or new ones) are written: opening a FIFO without a
  // reader blocks forever, and a failed write removes what it wrote to,
  // which for a device such as /dev/full would be the device itself.
  struct stat st;
  if (::stat (path.c_str (), &st) == 0 && ! S_ISREG (st.st_mode))
    fail (says ("%s: cannot open '%s' for writing.", caller.c_str (), path.c_str ()));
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

/*
 * Turns the result of a whole-file write into a thrown failure under the caller's name.
 */
#include "filetexts.h"

#include "reporting.h"
#include "wholefile.h"

std::string shownpath (std::string_view path)
{
  std::string s;
  s.reserve (path.size ());
  for (char c : path)
    if (c == '\0')
      s += "\\0";
    else
      s += c;
  return s;
}

void putwhole (const std::string &path, std::string_view bytes, const std::string &caller)
{
  const fileresult r = writewhole (path, bytes);
  if (r == fileresult::ok)
    return;
  // The %s below stops at the first NUL, so the path is escaped before it is formatted.
  const std::string name = shownpath (path);
  if (r == fileresult::failed)
    callerfails (caller, "cannot write '%s'.", name.c_str ());
  callerfails (caller, "cannot open '%s' for writing.", name.c_str ());
}

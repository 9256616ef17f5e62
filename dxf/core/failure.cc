#include "failure.h"

namespace dxf {

std::string g_caller = "__dxf__";

std::string said (std::string_view sentence)
{
  std::string m = g_caller;
  m += ": ";
  m += sentence;
  return m;
}

std::string shown (std::string_view path)
{
  std::string s;
  for (char c : path)
    if (c == '\0')
      s += "\\0";
    else
      s += c;
  return s;
}

}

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

}

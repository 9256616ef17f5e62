#include "failure.h"

namespace dxf {

// A sentence the writer and reader build from parts: callersays with the
// sentence as its one argument, so it is never read as a format.
std::string said (std::string_view caller, std::string_view sentence)
{
  return callersays (caller, "%s", std::string (sentence).c_str ());
}

void fail (std::string_view caller, std::string_view sentence)
{
  throw failure (said (caller, sentence));
}

}

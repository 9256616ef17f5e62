/*
 * Joins a caller's name and a sentence into one message and throws it as a failure.
 */
#include "failure.h"

namespace dxf {

std::string said (std::string_view caller, std::string_view sentence)
{
  std::string m (caller);
  m += ": ";
  m += sentence;
  return m;
}

void fail (std::string_view caller, std::string_view sentence)
{
  throw failure (said (caller, sentence));
}

}

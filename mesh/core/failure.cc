/*
 * Ends the caller's work by throwing its text, unaltered, as a failure.
 */
#include "failure.h"

namespace mesh {

void fail (const std::string &text)
{
  throw failure (text);
}

}

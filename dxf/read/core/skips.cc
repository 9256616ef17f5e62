#include "skips.h"

#include "utf8.h"

namespace dxf {

void Skips::add (const std::string &text)
{
  // Labels quote names and patterns from the file as they stand.
  const std::string label = mendutf8 (text);
  for (std::size_t i = 0; i < labels.size (); i++)
    if (labels[i] == label)
      {
        counts[i] += 1;
        return;
      }
  labels.push_back (label);
  counts.push_back (1);
}

}

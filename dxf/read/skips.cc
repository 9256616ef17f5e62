/*
 * Counts how often each label is added, in two parallel lists in first-seen order.
 */
#include "skips.h"

namespace dxf {

void Skips::add (const std::string &label)
{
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

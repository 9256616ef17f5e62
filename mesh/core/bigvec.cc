#include "bigvec.h"

#include "hugepages.h"

namespace mesh {

void *bigallocate (std::size_t bytes)
{
  void *p;
  if (bytes >= hugepage)
    {
      // Aligned and rounded up to whole huge pages, so that all of it can
      // be advised.
      const std::size_t whole = (bytes + hugepage - 1) & ~(hugepage - 1);
      p = std::aligned_alloc (hugepage, whole);
      if (p)
        hugepages (p, whole);
    }
  else
    p = std::malloc (bytes ? bytes : 1);
  if (! p)
    throw std::bad_alloc ();
  return p;
}

void bigrelease (void *p) noexcept
{
  std::free (p);
}

}

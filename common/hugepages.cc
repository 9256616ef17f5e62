#include "hugepages.h"

#include <cstdint>

#include <sys/mman.h>

void hugepages (void *p, std::size_t bytes) noexcept
{
  // madvise wants page-aligned ranges: advise the aligned inside.
  const auto a = reinterpret_cast<std::uintptr_t> (p);
  // Start rounds up, end down: 4 MiB starting at 3 MiB leaves 4 to 6 MiB.
  const std::uintptr_t lo = (a + hugepage - 1) & ~(std::uintptr_t (hugepage) - 1);
  const std::uintptr_t hi = (a + bytes) & ~(std::uintptr_t (hugepage) - 1);
  // Without a whole page inside, hi - lo could wrap.
  if (hi > lo)
    ::madvise (reinterpret_cast<void *> (lo), hi - lo, MADV_HUGEPAGE);
}

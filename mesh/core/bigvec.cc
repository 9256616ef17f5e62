#include "bigvec.h"

#include <cstdint>

namespace {
constexpr std::size_t huge = std::size_t (1) << 21;
}

void hugepages (void *p, std::size_t bytes) noexcept
{
  const auto a = reinterpret_cast<std::uintptr_t> (p);
  const std::uintptr_t lo = (a + huge - 1) & ~(huge - 1);
  const std::uintptr_t hi = (a + bytes) & ~(huge - 1);
  if (hi > lo)
    ::madvise (reinterpret_cast<void *> (lo), hi - lo, MADV_HUGEPAGE);
}

void *bigallocate (std::size_t bytes)
{
  void *p;
  if (bytes >= huge)
    {
      const std::size_t whole = (bytes + huge - 1) & ~(huge - 1);
      p = std::aligned_alloc (huge, whole);
      if (p)
        ::madvise (p, whole, MADV_HUGEPAGE);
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

// Fresh memory costs a page fault per 4 KiB on its first touch, more than
// parsing the numbers written into it; large buffers are offered to the
// kernel for 2 MiB pages before anything touches them.
#pragma once

#include <cstddef>

// The size from which a buffer is worth huge pages.
constexpr std::size_t hugepage = std::size_t (1) << 21;

// Offers the whole 2 MiB pages inside [p, p + bytes) for huge pages; a
// smaller or unaligned rest stays as it is. Advice only: never fails.
void hugepages (void *p, std::size_t bytes) noexcept;

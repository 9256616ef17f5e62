// Vectors for mesh-sized arrays. Fresh memory costs a page fault per 4 KiB
// on first touch, more than parsing the numbers written into it; large
// blocks are therefore aligned to 2 MiB and offered to the kernel for huge
// pages. resize () leaves new elements uninitialised: every caller writes
// them before reading.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace mesh {

void *bigallocate (std::size_t bytes);
void bigrelease (void *p) noexcept;

template <class T>
struct bigalloc
{
  using value_type = T;

  bigalloc () noexcept = default;
  template <class U>
  bigalloc (const bigalloc<U> &) noexcept
  { }

  T *allocate (std::size_t n)
  {
    if (n > std::size_t (-1) / sizeof (T))
      throw std::bad_alloc ();
    return static_cast<T *> (bigallocate (n * sizeof (T)));
  }
  void deallocate (T *p, std::size_t) noexcept { bigrelease (p); }

  // Default-initialise: no zeroing pass before the real values arrive.
  template <class U>
  void construct (U *p) noexcept
  {
    ::new (static_cast<void *> (p)) U;
  }
  template <class U, class... A>
  void construct (U *p, A &&...a)
  {
    ::new (static_cast<void *> (p)) U (std::forward<A> (a)...);
  }

  template <class U>
  bool operator== (const bigalloc<U> &) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!= (const bigalloc<U> &) const noexcept
  {
    return false;
  }
};

template <class T>
using bigvec = std::vector<T, bigalloc<T>>;

}

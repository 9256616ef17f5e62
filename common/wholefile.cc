#include "wholefile.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct fd
{
  int n;
  explicit fd (int n) : n (n) { }
  ~fd () { if (n >= 0) ::close (n); }
  fd (const fd &) = delete;
  fd &operator= (const fd &) = delete;
};

bool hasnul (const std::string &s) { return s.find ('\0') != std::string::npos; }

}

fileresult readwhole (const std::string &path, std::string &out)
{
  if (path.empty () || hasnul (path))
    return fileresult::cannotopen;
  // Non-blocking open: opening a FIFO for reading would wait for a writer.
  fd f (::open (path.c_str (), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (f.n < 0)
    return fileresult::cannotopen;
  struct stat st;
  if (::fstat (f.n, &st) != 0)
    return fileresult::failed;
  if (! S_ISREG (st.st_mode))
    return fileresult::notregular;

  out.clear ();
  const std::size_t want = static_cast<std::size_t> (st.st_size);
  if (want >= (std::size_t (1) << 21))
    {
      // Large buffers: first-touch page faults cost more than the parsing,
      // so ask for huge pages before anything touches the memory. madvise
      // wants aligned ranges: advise the 2 MiB-aligned inside.
      out.reserve (want + 1);
      const std::uintptr_t huge = std::uintptr_t (1) << 21;
      const std::uintptr_t a = reinterpret_cast<std::uintptr_t> (out.data ());
      const std::uintptr_t lo = (a + huge - 1) & ~(huge - 1);
      const std::uintptr_t hi = (a + want) & ~(huge - 1);
      if (hi > lo)
        ::madvise (reinterpret_cast<void *> (lo), hi - lo, MADV_HUGEPAGE);
    }
  out.resize (want);
  std::size_t got = 0;
  for (;;)
    {
      ssize_t r;
      if (got < out.size ())
        r = ::read (f.n, &out[got], out.size () - got);
      else
        {
          // At the size fstat gave: a small read tells the end of the file
          // from a file that grew, without copying the whole buffer.
          char more[4096];
          r = ::read (f.n, more, sizeof more);
          if (r > 0)
            out.append (more, static_cast<std::size_t> (r));
        }
      if (r < 0)
        {
          if (errno == EINTR)
            continue;
          return fileresult::failed;
        }
      if (r == 0)
        break;
      got += static_cast<std::size_t> (r);
    }
  out.resize (got);
  return fileresult::ok;
}

fileresult writewhole (const std::string &path, std::string_view bytes)
{
  if (path.empty () || hasnul (path))
    return fileresult::cannotopen;
  // Opened without truncating and without blocking, so that a FIFO or a
  // device is refused as it stands, never waited on, emptied or removed.
  fd f (::open (path.c_str (), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (f.n < 0)
    return errno == ENXIO || errno == EISDIR ? fileresult::notregular : fileresult::cannotopen;
  struct stat st;
  if (::fstat (f.n, &st) != 0)
    return fileresult::failed;
  if (! S_ISREG (st.st_mode))
    return fileresult::notregular;
  if (::ftruncate (f.n, 0) != 0)
    return fileresult::failed;
  std::size_t done = 0;
  while (done < bytes.size ())
    {
      const ssize_t w = ::write (f.n, bytes.data () + done, bytes.size () - done);
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        {
          ::unlink (path.c_str ());
          return fileresult::failed;
        }
      done += static_cast<std::size_t> (w);
    }
  const int fdn = f.n;
  f.n = -1;
  if (::close (fdn) != 0)
    {
      ::unlink (path.c_str ());
      return fileresult::failed;
    }
  return fileresult::ok;
}

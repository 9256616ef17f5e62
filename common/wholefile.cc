#include "wholefile.h"

#include "hugepages.h"

#include <cerrno>
#include <cstdint>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct fd
{
  int n;
  explicit fd (int n) : n (n) { }
  ~fd ()
  {
    if (n >= 0)
      ::close (n);
  }
  fd (const fd &) = delete;
  fd &operator= (const fd &) = delete;
};

bool hasnul (const std::string &s)
{
  return s.find ('\0') != std::string::npos;
}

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
  try
    {
      if (want >= hugepage)
        {
          // Huge pages are asked for before anything touches the memory.
          out.reserve (want + 1);
          hugepages (out.data (), want);
        }
      out.resize (want);
    }
  catch (const std::bad_alloc &)
    {
      out = std::string ();
      return fileresult::toolarge;
    }
  // Only the size the file had when opened: bytes a writer appends while
  // it is read are not taken, so the buffer never grows.
  std::size_t got = 0;
  while (got < want)
    {
      const ssize_t r = ::read (f.n, &out[got], want - got);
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

namespace {

// The file a path names once its symbolic links are followed, so that a
// link stays a link and the file it points at is the one replaced. The last
// link may point at a file that does not exist yet.
bool followlinks (std::string &path)
{
  for (int hops = 0; hops < 40; hops++)
    {
      struct stat st;
      if (::lstat (path.c_str (), &st) != 0 || ! S_ISLNK (st.st_mode))
        return true;
      std::string to (std::size_t (st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = ::readlink (path.c_str (), &to[0], to.size ());
      if (n < 0 || std::size_t (n) >= to.size ())
        return false;
      to.resize (std::size_t (n));
      const std::size_t slash = path.rfind ('/');
      if (to[0] != '/' && slash != std::string::npos)
        to = path.substr (0, slash + 1) + to;
      path = to;
    }
  return false;
}

mode_t newfilemode ()
{
  const mode_t mask = ::umask (022);
  ::umask (mask);
  return 0666 & ~mask;
}

}

fileresult writewhole (const std::string &path, std::string_view bytes)
{
  if (path.empty () || hasnul (path))
    return fileresult::cannotopen;
  std::string target = path;
  if (! followlinks (target))
    return fileresult::cannotopen;

  // A FIFO, device or directory is refused as it stands: never opened,
  // waited on, emptied or replaced.
  mode_t mode;
  struct stat st;
  if (::stat (target.c_str (), &st) == 0)
    {
      if (! S_ISREG (st.st_mode))
        return fileresult::notregular;
      if (::access (target.c_str (), W_OK) != 0)
        return fileresult::cannotopen;
      mode = st.st_mode & 07777;
    }
  else if (errno == ENOENT)
    mode = newfilemode ();
  else
    return fileresult::cannotopen;

  // The new text goes to a temporary file in the target's folder and is
  // renamed over the target only once it is whole and on disk: a write that
  // fails part-way (a full disk, a size limit) leaves the old file as it was.
  // Its name is the target's, hidden and cut to stay within NAME_MAX.
  const std::size_t cut = target.rfind ('/') + 1;  // 0 when no folder is named
  std::string temp = target.substr (0, cut) + "." + target.substr (cut, 200) + ".XXXXXX";
  fd f (::mkostemp (&temp[0], O_CLOEXEC));
  if (f.n < 0)
    return fileresult::cannotopen;
  auto fail = [&] () {
    ::unlink (temp.c_str ());
    return fileresult::failed;
  };
  if (::fchmod (f.n, mode) != 0)
    return fail ();
  std::size_t done = 0;
  while (done < bytes.size ())
    {
      const ssize_t w = ::write (f.n, bytes.data () + done, bytes.size () - done);
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return fail ();
      done += static_cast<std::size_t> (w);
    }
  if (::fsync (f.n) != 0)
    return fail ();
  const int fdn = f.n;
  f.n = -1;
  if (::close (fdn) != 0)
    return fail ();
  if (::rename (temp.c_str (), target.c_str ()) != 0)
    return fail ();
  return fileresult::ok;
}

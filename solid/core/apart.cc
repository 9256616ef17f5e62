#include "apart.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "interrupt.h"
#include "reporting.h"
#include "shapedata.h"

namespace solid {

namespace {

// What the child sends: one kind byte, then its payload.
enum : unsigned char {
  gave = 'o',     // lineage sets, then the shape's bytes
  refused = 'f',  // a failure's message
  stopped = 'i',
  nomemory = 'm',
};

void put64 (std::vector<unsigned char> &out, std::uint64_t v)
{
  for (int i = 0; i < 8; ++i)
    out.push_back (static_cast<unsigned char> (v >> (8 * i)));
}

void putbytes (std::vector<unsigned char> &out, const void *p, std::size_t n)
{
  put64 (out, n);
  const auto *b = static_cast<const unsigned char *> (p);
  out.insert (out.end (), b, b + n);
}

std::vector<unsigned char> message (const outcome &o)
{
  std::vector<unsigned char> out {gave};
  put64 (out, o.sets.size ());
  for (const std::set<int> &s : o.sets)
    {
      put64 (out, s.size ());
      for (int i : s)
        put64 (out, static_cast<std::uint64_t> (static_cast<std::int64_t> (i)));
    }
  const std::vector<unsigned char> shape = shapedata::encode (o.shape);
  putbytes (out, shape.data (), shape.size ());
  return out;
}

void writeall (int fd, const std::vector<unsigned char> &m)
{
  std::size_t done = 0;
  while (done < m.size ())
    {
      const ssize_t k = ::write (fd, m.data () + done, m.size () - done);
      if (k < 0 && errno == EINTR)
        continue;
      if (k <= 0)
        return;
      done += static_cast<std::size_t> (k);
    }
}

[[noreturn]] void child (int fd, pid_t parent, const std::function<outcome ()> &work)
{
  // Dies with the parent, so no orphan computes on for nobody.
  ::prctl (PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid () != parent)
    ::_exit (1);
  std::vector<unsigned char> m;
  try
    {
      m = message (work ());
    }
  catch (const failure &f)
    {
      m = {refused};
      putbytes (m, f.what (), std::strlen (f.what ()));
    }
  catch (const interruption &)
    {
      m = {stopped};
    }
  catch (const std::bad_alloc &)
    {
      m = {nomemory};
    }
  catch (...)
    {
      // Anything else is a crash as far as the parent is concerned.
    }
  writeall (fd, m);
  // No exit handlers, no flushing of buffers the parent owns too.
  ::_exit (0);
}

// While it lives, the child's end raises no SIGCHLD. Octave's signal thread
// would take one for a signal to the command, which then stops and runs
// again, and the rerun would end another child. With SIGCHLD ignored the
// kernel sends none and reaps the child itself; everything the parent needs
// comes through the pipe. Set before the fork and kept until the child is
// gone, so its end always falls inside.
struct quietchild
{
  struct sigaction before;

  quietchild ()
  {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);
    ::sigaction (SIGCHLD, &ignore, &before);
  }
  ~quietchild () { ::sigaction (SIGCHLD, &before, nullptr); }
  quietchild (const quietchild &) = delete;
  quietchild &operator= (const quietchild &) = delete;
};

// Reads the pipe to its end, killing the child when a stop is asked.
std::vector<unsigned char> await (int fd, pid_t pid)
{
  std::vector<unsigned char> in;
  unsigned char buf[1 << 16];
  for (;;)
    {
      if (breakasked ())
        {
          ::kill (pid, SIGKILL);
          return {};
        }
      pollfd p {fd, POLLIN, 0};
      const int r = ::poll (&p, 1, 50);
      if (r < 0 && errno != EINTR)
        return in;
      if (r <= 0)
        continue;
      const ssize_t k = ::read (fd, buf, sizeof buf);
      if (k < 0 && errno == EINTR)
        continue;
      if (k <= 0)
        return in;
      in.insert (in.end (), buf, buf + k);
    }
}

struct reader
{
  const std::vector<unsigned char> &in;
  std::size_t at = 1;
  bool ok = true;

  std::uint64_t get64 ()
  {
    if (in.size () - at < 8)
      {
        ok = false;
        return 0;
      }
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= std::uint64_t (in[at + i]) << (8 * i);
    at += 8;
    return v;
  }

  // The next counted run of bytes, or null when the message is short.
  const unsigned char *bytes (std::size_t &n)
  {
    n = static_cast<std::size_t> (get64 ());
    if (! ok || in.size () - at < n)
      {
        ok = false;
        return nullptr;
      }
    const unsigned char *p = in.data () + at;
    at += n;
    return p;
  }
};

}

outcome apart (const std::function<outcome ()> &work, const std::string &caller, const char *words)
{
  const quietchild quiet;
  int fds[2];
  if (::pipe2 (fds, O_CLOEXEC) != 0)
    return work ();
  const pid_t parent = ::getpid ();
  const pid_t pid = ::fork ();
  if (pid < 0)
    {
      ::close (fds[0]);
      ::close (fds[1]);
      return work ();
    }
  if (pid == 0)
    {
      ::close (fds[0]);
      child (fds[1], parent, work);
    }
  ::close (fds[1]);
  const std::vector<unsigned char> in = await (fds[0], pid);
  ::close (fds[0]);
  int status = 0;
  while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    ;
  if (breakasked ())
    throw interruption ();
  if (in.empty ())
    callerfails (caller, "%s", words);
  reader r {in};
  switch (in[0])
    {
    case refused:
      {
        std::size_t n = 0;
        const unsigned char *p = r.bytes (n);
        if (p)
          throw failure (std::string (reinterpret_cast<const char *> (p), n));
        break;
      }
    case stopped:
      throw interruption ();
    case nomemory:
      throw std::bad_alloc ();
    case gave:
      {
        outcome o;
        o.sets.resize (static_cast<std::size_t> (r.get64 ()));
        for (std::set<int> &s : o.sets)
          for (std::uint64_t k = r.get64 (); r.ok && k > 0; --k)
            s.insert (static_cast<int> (static_cast<std::int64_t> (r.get64 ())));
        std::size_t n = 0;
        const unsigned char *p = r.bytes (n);
        if (p && r.ok)
          {
            if (n > 0)
              o.shape = shapedata::decode (p, n);
            return o;
          }
        break;
      }
    }
  callerfails (caller, "%s", words);
}

}

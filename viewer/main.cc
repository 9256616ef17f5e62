// __spyglass__: shows one shape or mesh and answers the command protocol on
// standard input and output. Usage: __spyglass__ [--hidden]
#include "viewer.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Standard_ErrorHandler.hxx>

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "discard.h"
#include "faultsignals.h"
#include "framing.h"

namespace {

// Standard output carries the protocol alone and standard error stays
// silent. Open CASCADE's shape reader writes to std::cout and other
// libraries (the OpenGL loader, Xlib) print too, so both C++ streams are
// discarded and descriptors 1 and 2 themselves go to /dev/null; the
// protocol is written to a private duplicate of the original descriptor 1.
std::FILE *protocolout ()
{
  static discard nothing;
  std::cout.rdbuf (&nothing);
  std::cerr.rdbuf (&nothing);
  int fd = dup (1);
  std::FILE *out = fd >= 0 ? fdopen (fd, "w") : nullptr;
  if (! out)
    return stdout;
  std::fflush (stdout);
  int null = open ("/dev/null", O_WRONLY);
  if (null >= 0)
    {
      dup2 (null, 1);
      dup2 (null, 2);
      close (null);
    }
  return out;
}

// Runs one framed line; every failure becomes one "error " line so that the
// caller never waits for a reply that does not come.
void run (viewer &v, std::string_view line, std::string_view payload)
{
  try
    {
      // A crash in Open CASCADE's reader or mesher becomes a failure here.
      OCC_CATCH_SIGNALS
      v.command (line, payload);
    }
  catch (const Standard_Failure &e)
    {
      reply ("error " + failuretext (e));
    }
  catch (const std::bad_alloc &)
    {
      reply ("error out of memory");
    }
  catch (const std::exception &e)
    {
      reply ("error " + framing::oneline (e.what ()));
    }
}

// Open CASCADE's handlers for the four fault signals only, so that a crash
// inside a command can be caught; every other disposition stays as it was.
// A reader that has gone away shows as a write error, not as SIGPIPE.
void catchfaults ()
{
  struct sigaction occt[4];
  solid::faulthandlers (occt);
  for (int i = 0; i < 4; i++)
    sigaction (solid::faultsignals[i], &occt[i], nullptr);
  std::signal (SIGPIPE, SIG_IGN);
}

}

int main (int argc, char **argv)
{
  const bool hidden = argc > 1 && std::strcmp (argv[1], "--hidden") == 0;
  catchfaults ();
  std::FILE *out = protocolout ();
  replyinto (out);
  Message::DefaultMessenger ()->ChangePrinters ().Clear ();

  std::unique_ptr<viewer> v;
  try
    {
      v = std::make_unique<viewer> (hidden);
    }
  catch (const Standard_Failure &e)
    {
      reply ("error " + failuretext (e));
      return 1;
    }
  reply ("ready");

  Display *dpy = v->xdisplay ();
  const int xfd = ConnectionNumber (dpy);
  std::string pending;
  std::size_t start = 0;  // bytes at the front of pending already consumed
  bool skipping = false;  // dropping the rest of a refused overlong line
  std::vector<char> buf (65536);

  while (! v->closed ())
    {
      try
        {
          while (XPending (dpy) > 0)
            {
              XEvent event;
              XNextEvent (dpy, &event);
              v->handle (event);
            }
          v->flush ();
        }
      catch (const Standard_Failure &)
        { }

      fd_set readable;
      FD_ZERO (&readable);
      FD_SET (0, &readable);
      FD_SET (xfd, &readable);
      timeval wait {0, 20000};
      const int n = select (xfd + 1, &readable, nullptr, nullptr, &wait);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        break;
      // Window events that came first are handled first: a click and the
      // command after it keep their order.
      if (! FD_ISSET (0, &readable) || FD_ISSET (xfd, &readable))
        continue;
      const ssize_t got = read (0, buf.data (), buf.size ());
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        break;
      pending.append (buf.data (), std::size_t (got));

      if (skipping)
        {
          const std::size_t eol = pending.find ('\n');
          skipping = eol == std::string::npos;
          start = skipping ? pending.size () : eol + 1;
        }
      while (! v->closed () && ! skipping)
        {
          const framing::frame f = framing::next (std::string_view (pending).substr (start));
          if (f.what == framing::state::wait)
            break;
          if (f.what == framing::state::refused)
            reply ("error " + f.why);
          else
            run (*v, f.line, f.payload);
          start += f.used;
          skipping = f.unfinished;
        }
      pending.erase (0, start);
      start = 0;
      // Nobody reads the replies any more (EPIPE): end quietly.
      if (std::ferror (out))
        {
          v.reset ();
          return 0;
        }
    }

  reply ("closed");
  v.reset ();
  return 0;
}

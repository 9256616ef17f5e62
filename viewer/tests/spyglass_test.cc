// The viewer program end to end: forked with pipes under an Xvfb of the
// tests' own, its standard output read as the Octave side reads it.
// GoogleTest before Xlib, whose macros (None, Bool) clash with it; Xlib
// before Open CASCADE.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Standard_DomainError.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shapedata.h"
#include "viewer.h"
#include "wholefile.h"

namespace {

// A shape-data row kept with the solid tests; empty when it cannot be read.
std::vector<unsigned char> shaperow (const char *name)
{
  std::string bytes;
  if (readwhole (std::string (SHAPEROWS "/") + name, bytes) != fileresult::ok)
    return {};
  return {bytes.begin (), bytes.end ()};
}

// An X server of the tests' own on whatever display it picks, ended by pid.
struct xserver
{
  pid_t pid = -1;
  std::string display;

  xserver ()
  {
    signal (SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe (fds) != 0)
      return;
    pid = fork ();
    if (pid == 0)
      {
        close (fds[0]);
        int null = open ("/dev/null", O_RDWR);
        dup2 (null, 0);
        dup2 (null, 1);
        dup2 (null, 2);
        const std::string fd = std::to_string (fds[1]);
        // -noreset: a server that resets when its last client leaves
        // refuses the next connection for a moment.
        execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str (), "-screen", "0", "1280x1024x24",
                "-nolisten", "tcp", "-noreset", (char *)nullptr);
        _exit (127);
      }
    close (fds[1]);
    std::string number;
    pollfd p {fds[0], POLLIN, 0};
    char c;
    while (poll (&p, 1, 30000) > 0 && read (fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close (fds[0]);
    if (! number.empty ())
      display = ":" + number;
  }

  ~xserver ()
  {
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
      }
  }
};

const std::string &display ()
{
  static xserver x;
  return x.display;
}

// One viewer process. Standard error goes to an unlinked file that must
// stay empty; standard output is read exactly as far as replies go.
class session
{
public:
  // preload: a library for LD_PRELOAD, or none.
  explicit session (bool hidden, const std::string &disp = display (),
                    const char *preload = nullptr)
  {
    int in[2], out[2];
    if (pipe (in) != 0 || pipe (out) != 0)
      return;
    char name[] = "/tmp/spyglass-err-XXXXXX";
    err = mkstemp (name);
    unlink (name);
    pid = fork ();
    if (pid == 0)
      {
        dup2 (in[0], 0);
        dup2 (out[1], 1);
        dup2 (err, 2);
        for (int fd : {in[0], in[1], out[0], out[1], err})
          close (fd);
        setenv ("DISPLAY", disp.c_str (), 1);
        // Mesa's loader then reports on standard error, which the viewer
        // must keep silent.
        setenv ("LIBGL_DEBUG", "verbose", 1);
        if (preload)
          setenv ("LD_PRELOAD", preload, 1);
        execl (SPYGLASS, SPYGLASS, hidden ? "--hidden" : (char *)nullptr, (char *)nullptr);
        _exit (127);
      }
    close (in[0]);
    close (out[1]);
    tochild = in[1];
    fromchild = out[0];
  }

  ~session ()
  {
    if (pid > 0)
      {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
      }
    for (int fd : {tochild, fromchild, err})
      if (fd >= 0)
        close (fd);
  }

  void send (std::string_view s)
  {
    while (! s.empty ())
      {
        ssize_t n = write (tochild, s.data (), s.size ());
        if (n <= 0)
          {
            ADD_FAILURE () << "the viewer stopped reading";
            return;
          }
        s.remove_prefix (std::size_t (n));
      }
  }

  std::string line ()
  {
    for (;;)
      {
        const std::size_t eol = buf.find ('\n');
        if (eol != std::string::npos)
          {
            std::string l = buf.substr (0, eol);
            buf.erase (0, eol + 1);
            // Pixels taken for a line would flood the failure report.
            return l.size () > 500 ? "<" + std::to_string (l.size ()) + " bytes>" : l;
          }
        if (! more ())
          {
            ADD_FAILURE () << "no reply line; have '" << buf << "'";
            return "<none>";
          }
      }
  }

  std::string bytes (std::size_t n)
  {
    while (buf.size () < n)
      if (! more ())
        {
          ADD_FAILURE () << "only " << buf.size () << " of " << n << " bytes";
          return "";
        }
    std::string b = buf.substr (0, n);
    buf.erase (0, n);
    return b;
  }

  // Ends standard input; what the viewer writes then, and its status.
  std::string end (int &status)
  {
    close (tochild);
    tochild = -1;
    while (more ())
      ;
    int st = 0;
    waitpid (pid, &st, 0);
    pid = -1;
    status = WIFEXITED (st) ? WEXITSTATUS (st) : -1;
    std::string e;
    char b[4096];
    ssize_t n;
    lseek (err, 0, SEEK_SET);
    while ((n = read (err, b, sizeof b)) > 0)
      e.append (b, std::size_t (n));
    EXPECT_EQ (e, "") << "standard error must stay empty";
    std::string rest;
    rest.swap (buf);
    return rest;
  }

  // Stops reading the viewer's replies and sends text, keeping standard
  // input open; the viewer's exit status, or -1 when it has not ended
  // within ten seconds.
  int deafened (std::string_view text)
  {
    close (fromchild);
    fromchild = -1;
    send (text);
    for (int i = 0; i < 1000; i++)
      {
        int st = 0;
        if (waitpid (pid, &st, WNOHANG) == pid)
          {
            pid = -1;
            return WIFEXITED (st) ? WEXITSTATUS (st) : -1000 - WTERMSIG (st);
          }
        usleep (10000);
      }
    return -1;
  }

  // The whole session ends cleanly: "closed", status 0, nothing else.
  void close_ok ()
  {
    int status;
    EXPECT_EQ (end (status), "closed\n");
    EXPECT_EQ (status, 0);
  }

private:
  bool more ()
  {
    pollfd p {fromchild, POLLIN, 0};
    if (poll (&p, 1, 60000) <= 0)
      return false;
    char b[65536];
    const ssize_t n = read (fromchild, b, sizeof b);
    if (n <= 0)
      return false;
    buf.append (b, std::size_t (n));
    return true;
  }

  pid_t pid = -1;
  int tochild = -1, fromchild = -1, err = -1;
  std::string buf;
};

struct rgb
{
  int r, g, b;
};

struct image
{
  int w = 0, h = 0;
  std::string px;
  rgb at (int x, int y) const
  {
    const auto *p =
      reinterpret_cast<const unsigned char *> (px.data ()) + 3 * (std::size_t (y) * w + x);
    return {p[0], p[1], p[2]};
  }
};

image capture (session &s)
{
  s.send ("capture\n");
  image im;
  std::istringstream l (s.line ());
  std::string word;
  l >> word >> im.w >> im.h;
  EXPECT_EQ (word, "image");
  im.px = s.bytes (3 * std::size_t (im.w) * im.h);
  return im;
}

std::pair<int, int> project (session &s, double x, double y, double z)
{
  std::ostringstream c;
  c << "project " << x << " " << y << " " << z << "\n";
  s.send (c.str ());
  std::istringstream l (s.line ());
  std::string word;
  int px = -1, py = -1;
  l >> word >> px >> py;
  EXPECT_EQ (word, "point");
  return {px, py};
}

std::string shapeline (const TopoDS_Shape &shape,
                       const std::vector<std::array<int, 4>> &colours = {})
{
  const std::vector<unsigned char> data = solid::shapedata::encode (shape);
  std::string s =
    "shape " + std::to_string (data.size ()) + " " + std::to_string (colours.size ()) + "\n";
  s.append (data.begin (), data.end ());
  for (const auto &c : colours)
    {
      const std::int32_t n = c[0];
      s.append (reinterpret_cast<const char *> (&n), 4);
      for (int k = 1; k < 4; k++)
        s += char (c[k]);
    }
  return s;
}

TopoDS_Shape box (double x, double y, double z, double dx, double dy, double dz)
{
  return BRepPrimAPI_MakeBox (gp_Pnt (x, y, z), dx, dy, dz).Shape ();
}

// A mesh payload line: vertices, triangles and optional colours.
std::string meshline (const std::vector<std::array<double, 3>> &v,
                      const std::vector<std::array<std::uint32_t, 3>> &t,
                      const std::vector<std::array<int, 3>> &vc = {},
                      const std::vector<std::array<int, 3>> &tc = {})
{
  const int flags = (vc.empty () ? 0 : 1) | (tc.empty () ? 0 : 2);
  std::string s = "mesh " + std::to_string (v.size ()) + " " + std::to_string (t.size ()) + " "
                  + std::to_string (flags) + "\n";
  for (const auto &p : v)
    s.append (reinterpret_cast<const char *> (p.data ()), 24);
  for (const auto &p : t)
    s.append (reinterpret_cast<const char *> (p.data ()), 12);
  for (const auto *cs : {&vc, &tc})
    for (const auto &c : *cs)
      for (int k : c)
        s += char (k);
  return s;
}

double distance (rgb a, rgb b)
{
  return std::max ({std::abs (a.r - b.r), std::abs (a.g - b.g), std::abs (a.b - b.b)});
}

bool grey (rgb c)
{
  return std::abs (c.r - c.g) < 25 && std::abs (c.g - c.b) < 25 && std::abs (c.r - c.b) < 30;
}

// Darkest grey level in the 5x5 pixels around (x, y).
int darkest (const image &im, std::pair<int, int> p)
{
  int d = 255;
  for (int dy = -2; dy <= 2; dy++)
    for (int dx = -2; dx <= 2; dx++)
      {
        const rgb c = im.at (p.first + dx, p.second + dy);
        d = std::min (d, (c.r + c.g + c.b) / 3);
      }
  return d;
}

std::vector<double> numbers (const std::string &line, std::string &word)
{
  std::istringstream l (line);
  l >> word;
  std::vector<double> v;
  double x;
  while (l >> x)
    v.push_back (x);
  return v;
}

// " X Y" and a line feed: a pixel as click operands, moved by (dx, dy).
std::string pixel (std::pair<int, int> p, int dx = 0, int dy = 0)
{
  return " " + std::to_string (p.first + dx) + " " + std::to_string (p.second + dy) + "\n";
}

// Every line the commands write: "getturn" after them marks the end, so a
// reply that never comes shows as missing instead of stalling the test.
std::vector<std::string> replies (session &s, const std::string &commands)
{
  s.send (commands + "getturn\n");
  std::vector<std::string> got;
  for (std::string l; (l = s.line ()) != "turn upright" && l != "<none>";)
    got.push_back (l);
  return got;
}

// A reply of a word, numbers and maybe a closing word, against what is
// wanted, each number within tol.
void expectline (const std::string &line, const std::string &word, const std::vector<double> &want,
                 double tol, const std::string &last = "")
{
  std::string w;
  const std::vector<double> got = numbers (line, w);
  EXPECT_EQ (w, word) << line;
  ASSERT_EQ (got.size (), want.size ()) << line;
  for (std::size_t i = 0; i < want.size (); i++)
    EXPECT_NEAR (got[i], want[i], tol) << line << ", number " << i;
  if (! last.empty ())
    {
      EXPECT_EQ (line.substr (line.rfind (' ') + 1), last) << line;
    }
}

// The number of the sub-shape of that type whose bounding box is centred
// at c, 0 when none is.
int numberat (const TopoDS_Shape &shape, TopAbs_ShapeEnum type, const gp_Pnt &c)
{
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes (shape, type, map);
  for (int i = 1; i <= map.Extent (); i++)
    {
      Bnd_Box b;
      BRepBndLib::AddOptimal (map (i), b, false, false);
      double x0, y0, z0, x1, y1, z1;
      b.Get (x0, y0, z0, x1, y1, z1);
      if (c.Distance (gp_Pnt ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)) < 1e-6)
        return i;
    }
  return 0;
}

// Whether a mark shows within 6 pixels of p: the ball draws as a ring about
// 7 pixels across, in a strong orange red.
bool marked (const image &im, std::pair<int, int> p)
{
  for (int dy = -6; dy <= 6; dy++)
    for (int dx = -6; dx <= 6; dx++)
      {
        const rgb c = im.at (p.first + dx, p.second + dy);
        if (c.r > 200 && c.g < 120 && c.b < 60)
          return true;
      }
  return false;
}

// Dark pixels where the prompt label sits, at the lower left.
int promptpixels (const image &im)
{
  int n = 0;
  for (int y = im.h - 60; y < im.h - 10; y++)
    for (int x = 10; x < 320; x++)
      {
        const rgb c = im.at (x, y);
        n += c.r + c.g + c.b < 150;
      }
  return n;
}

std::string opacityline (int solid, double value)
{
  std::string p = "opacity 1\n";
  const std::int32_t n = solid;
  p.append (reinterpret_cast<const char *> (&n), 4);
  p.append (reinterpret_cast<const char *> (&value), 8);
  return p;
}

// A left click at p (key 0) or a key press and release, sent to the window
// as the X server would; then a pause for the viewer to take it before the
// next command, which it reads only after the window's events.
void xinput (Display *dpy, Window w, KeySym key, std::pair<int, int> p = {0, 0})
{
  XEvent e {};
  if (key == 0)
    {
      e.xbutton =
        XButtonEvent {ButtonPress, 0,           True,    dpy,      w, DefaultRootWindow (dpy),
                      0,           CurrentTime, p.first, p.second, 0, 0,
                      0,           Button1,     True};
      XSendEvent (dpy, w, False, ButtonPressMask, &e);
      e.xbutton.type = ButtonRelease;
      e.xbutton.state = Button1Mask;
      XSendEvent (dpy, w, False, ButtonReleaseMask, &e);
    }
  else
    {
      e.xkey = XKeyEvent {KeyPress, 0, True, dpy, w, DefaultRootWindow (dpy),     0,   CurrentTime,
                          0,        0, 0,    0,   0, XKeysymToKeycode (dpy, key), True};
      XSendEvent (dpy, w, False, KeyPressMask, &e);
      e.xkey.type = KeyRelease;
      XSendEvent (dpy, w, False, KeyReleaseMask, &e);
    }
  XSync (dpy, False);
  usleep (100000);
}

// The window of the viewer whose title is given, or 0.
Window findwindow (Display *dpy, const char *title)
{
  Window root = DefaultRootWindow (dpy), parent, *children = nullptr, target = 0;
  unsigned n = 0;
  XQueryTree (dpy, root, &root, &parent, &children, &n);
  for (unsigned i = 0; i < n; i++)
    {
      char *name = nullptr;
      if (XFetchName (dpy, children[i], &name) && name)
        {
          if (std::strcmp (name, title) == 0)
            target = children[i];
          XFree (name);
        }
    }
  if (children)
    XFree (children);
  return target;
}

}

TEST (spyglass, readyandcloseinbothmodes)
{
  ASSERT_FALSE (display ().empty ()) << "Xvfb did not start";
  for (bool hidden : {true, false})
    {
      session s (hidden);
      EXPECT_EQ (s.line (), "ready");
      s.send ("gettitle\ntitle  two  blanks\ngettitle\nkey xx\nkey !\nkey\n");
      EXPECT_EQ (s.line (), "title tavorine");
      EXPECT_EQ (s.line (), "title  two  blanks");
      for (int i = 0; i < 3; i++)
        EXPECT_EQ (s.line (), "keyed");
      // Lines after "close" in the same write never run.
      s.send ("getlook\nclose\ngetlook\ngetturn\n");
      EXPECT_EQ (s.line (), "look grey off");
      s.close_ok ();
    }
}

TEST (spyglass, endofinputinsidepayload)
{
  session s (true);
  EXPECT_EQ (s.line (), "ready");
  s.send ("getturn\nshape 100 0\nabc");
  EXPECT_EQ (s.line (), "turn upright");
  s.close_ok ();
}

TEST (spyglass, overlonglinedoesnotpileup)
{
  session s (true);
  EXPECT_EQ (s.line (), "ready");
  // Three MiB without a line feed: refused once, the rest of the line
  // dropped as it comes, and the next command answered.
  const std::string chunk (1 << 20, 'x');
  for (int i = 0; i < 3; i++)
    s.send (chunk);
  s.send ("still the same line\ngetturn\n");
  EXPECT_EQ (s.line (), "error the command line is too long");
  EXPECT_EQ (s.line (), "turn upright");
  s.close_ok ();
}

TEST (spyglass, nodisplay)
{
  session s (true, ":4093");
  int status;
  const std::string out = s.end (status);
  EXPECT_EQ (status, 1);
  EXPECT_EQ (out.rfind ("error ", 0), 0u) << out;
  EXPECT_EQ (out.find ('\n'), out.size () - 1) << "one line: " << out;
}

// Shows a 10 x 20 x 30 box; the pick at the middle of its top face.
std::string boxprobe (session &s)
{
  s.send (shapeline (box (0, 0, 0, 10, 20, 30)));
  const auto top = project (s, 5, 10, 30);
  return "pickat face " + std::to_string (top.first) + " " + std::to_string (top.second) + "\n";
}

TEST (spyglass, damagedinputkeepsstep)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  const std::string probe = boxprobe (s);
  s.send (probe);
  const std::string before = s.line ();
  EXPECT_EQ (before.rfind ("face ", 0), 0u) << before;

  std::vector<unsigned char> good = solid::shapedata::encode (box (0, 0, 0, 1, 1, 1));
  auto payload = [] (const std::vector<unsigned char> &d) {
    return "shape " + std::to_string (d.size ()) + " 0\n" + std::string (d.begin (), d.end ());
  };
  std::vector<unsigned char> shorter (good.end () - 15, good.end ());
  std::vector<unsigned char> tag = good;
  tag.back () ^= 1;
  std::vector<unsigned char> flipped = good;
  flipped[200] ^= 1;
  // Bodies that pass the hash: another format version, and rows that would
  // make the reader allocate gigabytes or explore wild orientations.
  std::string junk = "\nOpen CASCADE Topology V9, junk\n";
  std::vector<unsigned char> nonsense (junk.begin (), junk.end ());
  solid::shapedata::seal (nonsense);
  const std::vector<unsigned char> huge = shaperow ("huge-count.row");
  const std::vector<unsigned char> wild = shaperow ("bad-orientation.row");
  ASSERT_FALSE (huge.empty () || wild.empty ());
  using rows = std::initializer_list<const std::vector<unsigned char> *>;
  for (const std::vector<unsigned char> *d :
       rows {&shorter, &tag, &flipped, &nonsense, &huge, &wild})
    {
      s.send (payload (*d));
      EXPECT_EQ (s.line (), "error the shape data is damaged");
    }
  // A sound body the reader refuses (the first curve, a line, with a zero
  // direction): the reader's complaint on std::cout must not reach the
  // protocol.
  std::vector<unsigned char> zero (good.begin (), good.end () - solid::shapedata::trailer);
  const std::string text (zero.begin (), zero.end ());
  const std::size_t line = text.find ('\n', text.find ("Curves ")) + 1;
  ASSERT_EQ (zero[line], 1);
  std::fill (zero.begin () + line + 25, zero.begin () + line + 49, 0);
  solid::shapedata::seal (zero);
  s.send (payload (zero));
  EXPECT_EQ (s.line ().rfind ("error ", 0), 0u);

  // Counts that are negative, wrap or are too large: one error line each,
  // and the protocol stays in step.
  s.send ("shape -1 0\nmesh 1 18446744073709551615 0\nopacity 999999999999\n"
          "mesh 3 1 0\n"
          + std::string (72, '\0') + std::string ("\0\0\0\0\1\0\0\0\3\0\0\0", 12) + "getturn\n");
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (s.line (), "error the payload counts are out of range");
  EXPECT_EQ (s.line (), "error a triangle of the mesh names a vertex that does not exist");
  EXPECT_EQ (s.line (), "turn upright");
  s.send (" shape 10 0\ncapture 100000 100000\n");
  EXPECT_EQ (s.line (), "error the payload does not match the counts on its line");
  EXPECT_EQ (s.line (), "error the view could not be drawn at that size");

  // A sphere whose geometry overflows to infinity: the display mesher would
  // throw on its worker threads, so the shape is refused before anything
  // changes.
  gp_Trsf grow;
  grow.SetScale (gp_Pnt (0, 0, 0), 1e200);
  const TopoDS_Shape endless =
    BRepBuilderAPI_Transform (BRepPrimAPI_MakeSphere (1e200).Shape (), grow, true).Shape ();
  s.send (shapeline (endless));
  EXPECT_EQ (s.line (), "error Open CASCADE could not triangulate the shape");

  // The box is still shown and pickable.
  s.send (probe);
  EXPECT_EQ (s.line (), before);
  s.send ("shape 0 0\n" + probe);
  EXPECT_EQ (s.line (), "none");
  s.close_ok ();
}

TEST (spyglass, meshnormalthatoverflows)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  // The cross product of the edges is finite, its length is not: the mesh
  // is taken without an error line, with its triangle colour.
  s.send (meshline ({{0, 0, 0}, {1e100, 0, 0}, {0, 1e100, 1e100}}, {{{0, 1, 2}}}, {}, {{255, 0, 0}})
          + "getlook\n");
  EXPECT_EQ (s.line (), "look face off");
  s.close_ok ();
}

TEST (spyglass, captureframing)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  s.send ("capture 4 2\ngetlook\ncapture 0 5\ngetturn\ncapture 7 -1\n");
  EXPECT_EQ (s.line (), "image 4 2");
  const std::string small = s.bytes (24);
  // Top row first: the gradient is lighter at the top.
  EXPECT_GT ((unsigned char)small[0], (unsigned char)small[12]);
  EXPECT_EQ (s.line (), "look grey off");
  EXPECT_EQ (s.line (), "image 900 700");
  s.bytes (3 * 900 * 700);
  EXPECT_EQ (s.line (), "turn upright");
  EXPECT_EQ (s.line (), "image 900 700");
  s.bytes (3 * 900 * 700);
  s.close_ok ();
}

TEST (spyglass, camera)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  s.send (shapeline (box (0, 0, 0, 10, 20, 30)));
  const struct
  {
    const char *view;
    std::vector<double> expected;  // azimuth, elevation, zoom, then the centre when set
  } rows[] = {
    {"view 30 20", {30, 20, 1}},
    {"view 30 20 2", {30, 20, 2}},
    {"view 30 20 2 1 2 3", {30, 20, 2, 1, 2, 3}},
    {"view 40 90", {40, 90, 1}},
    {"view -120 -90 0.5", {-120, -90, 0.5}},
    {"view 0 0 0", {0, 0, 1}},  // a zoom that is not positive is ignored
    {"view 10 5 -2", {10, 5, 1}},
  };
  for (const auto &r : rows)
    {
      s.send (std::string (r.view) + "\ngetview\n");
      EXPECT_EQ (s.line (), "viewed");
      std::string word;
      const std::vector<double> got = numbers (s.line (), word);
      EXPECT_EQ (word, "view");
      ASSERT_EQ (got.size (), 6u) << r.view;
      for (std::size_t i = 0; i < r.expected.size (); i++)
        EXPECT_NEAR (got[i], r.expected[i], 1e-6) << r.view << " number " << i;
      // "view" given the six numbers back restores the same view.
      std::ostringstream again;
      again.precision (17);
      again << "view";
      for (double x : got)
        again << " " << x;
      s.send (again.str () + "\ngetview\n");
      EXPECT_EQ (s.line (), "viewed");
      const std::vector<double> back = numbers (s.line (), word);
      ASSERT_EQ (back.size (), 6u);
      for (std::size_t i = 0; i < 6; i++)
        EXPECT_NEAR (back[i], got[i], 1e-6) << r.view << " round trip " << i;
    }
  // Azimuth 0 and elevation 0 look along +Y with +Z up: +X to the right.
  s.send ("view 0 0\n");
  EXPECT_EQ (s.line (), "viewed");
  const auto o = project (s, 0, 0, 0), x = project (s, 10, 0, 0), z = project (s, 0, 0, 10),
             y = project (s, 0, 20, 0);
  EXPECT_GT (x.first, o.first + 50);
  EXPECT_LT (z.second, o.second - 50);
  EXPECT_NEAR (y.first, o.first, 1);
  EXPECT_NEAR (y.second, o.second, 1);
  // A sideways drag turns about the upright axis; keys 1 and 2 give the
  // front and the top view.
  const struct
  {
    const char *command, *reply;
    double azimuth, elevation;  // NAN: must differ from 0
  } turns[] = {
    {"drag 400 300 500 300", "dragged", NAN, 0},
    {"key 1", "keyed", 0, 0},
    {"key 2", "keyed", 0, 90},
  };
  for (const auto &t : turns)
    {
      s.send (std::string (t.command) + "\ngetview\n");
      EXPECT_EQ (s.line (), t.reply);
      std::string word;
      const std::vector<double> got = numbers (s.line (), word);
      ASSERT_EQ (got.size (), 6u);
      if (std::isnan (t.azimuth))
        EXPECT_GT (std::abs (got[0]), 1) << t.command;
      else
        EXPECT_NEAR (got[0], t.azimuth, 1e-6) << t.command;
      EXPECT_NEAR (got[1], t.elevation, 1e-6) << t.command;
    }
  s.close_ok ();
}

TEST (spyglass, getviewfullprecision)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  s.send (shapeline (box (0, 0, 0, 10, 20, 30)));
  // Angles, zoom and centre that no short text holds: each number must come
  // back as the 17 significant digits that give its double exactly.
  const double set[] = {31.123456789012345, 17.987654321098765, 1.2345678901234567, 0.1, 0.2, 0.3};
  s.send ("view 31.123456789012345 17.987654321098765 1.2345678901234567 0.1 0.2 0.3\ngetview\n");
  EXPECT_EQ (s.line (), "viewed");
  const std::string reply = s.line ();
  std::vector<std::string> parts;
  for (std::size_t b = 0, e; b <= reply.size (); b = e + 1)
    {
      e = std::min (reply.find (' ', b), reply.size ());
      parts.push_back (reply.substr (b, e - b));
    }
  ASSERT_EQ (parts.size (), 7u) << reply;
  EXPECT_EQ (parts[0], "view");
  for (int i = 0; i < 6; i++)
    {
      const std::string &text = parts[i + 1];
      char *end = nullptr;
      const double x = std::strtod (text.c_str (), &end);
      EXPECT_EQ (end, text.c_str () + text.size ()) << text;
      char exact[40];
      std::snprintf (exact, sizeof exact, "%.17g", x);
      EXPECT_EQ (text, exact) << "number " << i;
      EXPECT_NEAR (x, set[i], 1e-9) << "number " << i;
    }
  s.close_ok ();
}

// Every way a pick ends with "cancel", and the ways it does not; a click
// afterwards shows that nothing is left running.
TEST (spyglass, cancelreplies)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  const std::string shape = shapeline (box (0, 0, 0, 10, 10, 10));
  s.send (shape);
  const auto p = project (s, 5, 5, 10);
  const std::string click =
    "click " + std::to_string (p.first) + " " + std::to_string (p.second) + "\n";
  const struct
  {
    const char *name;
    std::string commands;
    std::vector<std::string> replies;
  } rows[] = {
    {"cancel ends a session", "pick face\n" + click + "cancel\nenter\n", {"selected 1", "cancel"}},
    {"cancel ends a single pick", "pickone face\ncancel\n", {"cancel"}},
    {"cancel ends both", "pickone point\npick edge\ncancel\ncancel\n", {"cancel", "cancel"}},
    {"pickone ends a session", "pick face\npickone face\ncancel\n", {"cancel", "cancel"}},
    {"a new shape ends both", "pickone face\npick edge\n" + shape, {"cancel", "cancel"}},
    {"enter ends a single pick with skip", "pickone face\nenter\ncancel\n", {"skip"}},
    {"nothing running", "cancel\n", {}},
    {"the pick states",
     "pickone face\npick face\nenter\nenter\nenter\npick edge\npickone x\ncancel\ncancel\n",
     {"skip", "done", "cancel", "cancel"}},
  };
  for (const auto &r : rows)
    {
      std::vector<std::string> want = r.replies;
      want.push_back ("selected 0");
      EXPECT_EQ (replies (s, r.commands + click), want) << r.name;
    }
  s.close_ok ();
}

// A cylinder's seam is no edge of its own: neither a probe nor a click in a
// pick session finds it, while its circles stay pickable.
TEST (spyglass, seamsarenotpicked)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder (5, 10).Shape ();
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes (cylinder, TopAbs_EDGE, edges);
  int top = 0;
  for (int i = 1; i <= edges.Extent (); i++)
    {
      const BRepAdaptor_Curve c (TopoDS::Edge (edges (i)));
      if (c.GetType () == GeomAbs_Circle && std::abs (c.Circle ().Location ().Z () - 10) < 1e-9)
        top = i;
    }
  ASSERT_NE (top, 0);
  s.send (shapeline (cylinder) + "view 90 20\n");
  EXPECT_EQ (s.line (), "viewed");
  // The seam runs at x = 5, y = 0, facing the eye; the point on the top
  // circle is well away from it.
  const auto seam = project (s, 5, 0, 5), circle = project (s, 2.5, 5 * std::sqrt (0.75), 10);
  const std::string atseam =
    " " + std::to_string (seam.first) + " " + std::to_string (seam.second) + "\n";
  const std::string atcircle =
    " " + std::to_string (circle.first) + " " + std::to_string (circle.second) + "\n";
  const std::string topedge = "edge " + std::to_string (top);
  s.send ("pickat edge" + atseam + "pickat edge" + atcircle);
  EXPECT_EQ (s.line (), "none");
  EXPECT_EQ (s.line (), topedge);
  s.send ("pick edge\nclick" + atseam + "click" + atcircle + "enter\n");
  EXPECT_EQ (s.line (), "selected 0");
  EXPECT_EQ (s.line (), "selected 1");
  EXPECT_EQ (s.line (), topedge);
  EXPECT_EQ (s.line (), "done");
  // Point picks: the seam's hidden vertex on the top circle gives the
  // circle's centre; on the seam itself the face is found.
  const std::vector<std::string> got = replies (
    s, "pickone point\nclick" + pixel (project (s, 5, 0, 10)) + "pickone point\nclick" + atseam);
  ASSERT_EQ (got.size (), 2u);
  EXPECT_EQ (got[0], "point 0 0 10 centre");
  expectline (got[1], "point", {5, 0, 5}, 0.3, "face");
  s.close_ok ();
}

TEST (spyglass, windowmanagerclose)
{
  session s (false);
  ASSERT_EQ (s.line (), "ready");
  Display *dpy = XOpenDisplay (display ().c_str ());
  ASSERT_NE (dpy, nullptr);
  const Window target = findwindow (dpy, "tavorine");
  ASSERT_NE (target, 0u);
  XEvent e {};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = XInternAtom (dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long (XInternAtom (dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent (dpy, target, False, NoEventMask, &e);
  XFlush (dpy);
  EXPECT_EQ (s.line (), "closed");
  XCloseDisplay (dpy);
  int status;
  EXPECT_EQ (s.end (status), "");
  EXPECT_EQ (status, 0);
}

TEST (spyglass, pictures)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");

  // The background: light at the top, darker at the bottom, channels in
  // red, green, blue order.
  const image empty = capture (s);
  ASSERT_EQ (empty.w, 900);
  EXPECT_LE (distance (empty.at (10, 0), {217, 222, 230}), 8);
  EXPECT_LE (distance (empty.at (10, 699), {140, 153, 168}), 8);

  // One box in the default grey.
  s.send (shapeline (box (0, 0, 0, 10, 10, 10)));
  auto c = project (s, 5, 5, 10);
  rgb plain = capture (s).at (c.first, c.second);
  EXPECT_TRUE (grey (plain)) << plain.r << " " << plain.g << " " << plain.b;
  EXPECT_GT (distance (plain, empty.at (c.first, c.second)), 20);

  // Two solids in their own colours; numbers out of range do nothing.
  TopoDS_Compound both;
  BRep_Builder b;
  b.MakeCompound (both);
  b.Add (both, box (0, 0, 0, 10, 10, 10));
  b.Add (both, box (20, 0, 0, 10, 10, 10));
  s.send (shapeline (both, {{0, 0, 255, 0}, {1, 255, 0, 0}, {2, 0, 0, 255}, {3, 0, 255, 0}}));
  s.send ("key f\n");
  EXPECT_EQ (s.line (), "keyed");
  const auto c1 = project (s, 5, 5, 10), c2 = project (s, 25, 5, 10);
  image im = capture (s);
  const rgb red = im.at (c1.first, c1.second), blue = im.at (c2.first, c2.second);
  EXPECT_GT (red.r, red.g + 60);
  EXPECT_GT (red.r, red.b + 60);
  EXPECT_GT (blue.b, blue.r + 60);
  EXPECT_GT (blue.b, blue.g + 60);

  // Opacity 0 hides solid 1 alone, 0.5 lets the background through, 1
  // makes it opaque again.
  auto opacity = [&] (int solid, double value) {
    std::string p = "opacity 1\n";
    const std::int32_t n = solid;
    p.append (reinterpret_cast<const char *> (&n), 4);
    p.append (reinterpret_cast<const char *> (&value), 8);
    s.send (p);
    return capture (s);
  };
  im = opacity (1, 0.0);
  const rgb ground = empty.at (c1.first, c1.second);
  EXPECT_LE (distance (im.at (c1.first, c1.second), ground), 12);
  EXPECT_LE (distance (im.at (c2.first, c2.second), blue), 6);
  im = opacity (1, 0.5);
  EXPECT_GT (distance (im.at (c1.first, c1.second), ground), 20);
  EXPECT_GT (distance (im.at (c1.first, c1.second), red), 20);
  im = opacity (1, 1.0);
  EXPECT_LE (distance (im.at (c1.first, c1.second), red), 6);

  // A triangle with a colour per vertex and one for the triangle, seen from
  // above: near each corner its vertex colour shows.
  s.send (meshline ({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{{0, 1, 2}}},
                    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 0}}));
  s.send ("view 0 90\ncolours vertex\ngetlook\n");
  EXPECT_EQ (s.line (), "viewed");
  EXPECT_EQ (s.line (), "look vertex off");
  const std::pair<int, int> corner[] = {project (s, 1, 1, 0), project (s, 8, 1, 0),
                                        project (s, 1, 8, 0)};
  im = capture (s);
  const rgb near0 = im.at (corner[0].first, corner[0].second),
            near1 = im.at (corner[1].first, corner[1].second),
            near2 = im.at (corner[2].first, corner[2].second);
  EXPECT_GT (near0.r, std::max (near0.g, near0.b) + 60);
  EXPECT_GT (near1.g, std::max (near1.r, near1.b) + 60);
  EXPECT_GT (near2.b, std::max (near2.r, near2.g) + 60);
  s.send ("colours face\ngetlook\n");
  EXPECT_EQ (s.line (), "look face off");
  const rgb yellow = capture (s).at (corner[0].first, corner[0].second);
  EXPECT_GT (std::min (yellow.r, yellow.g), yellow.b + 60);
  s.send ("colours\ngetlook\n");
  EXPECT_EQ (s.line (), "look grey off");
  EXPECT_TRUE (grey (capture (s).at (corner[0].first, corner[0].second)));

  // The edge overlay: the diagonal of a square inside the mesh turns dark.
  s.send (meshline ({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{{0, 1, 2}}, {{0, 2, 3}}}));
  s.send ("getlook\n");
  EXPECT_EQ (s.line (), "look grey off");
  const auto mid = project (s, 5, 5, 0);
  const int without = darkest (capture (s), mid);
  s.send ("edges on\ngetlook\n");
  EXPECT_EQ (s.line (), "look grey on");
  const int with = darkest (capture (s), mid);
  EXPECT_GT (without, 110);
  EXPECT_LT (with, 90);
  s.close_ok ();
}

TEST (spyglass, failuretext)
{
  EXPECT_EQ (failuretext (Standard_Failure ("first\nsecond\r\nthird")), "first second  third");
  EXPECT_EQ (failuretext (Standard_DomainError ("")), "Standard_DomainError");
}

TEST (spyglass, pickingsession)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  s.send (shapeline (box (0, 0, 0, 10, 10, 10)));
  const auto p = project (s, 5, 5, 10);
  const std::string at = " " + std::to_string (p.first) + " " + std::to_string (p.second) + "\n";
  // Nothing is selectable while no pick runs; "enter" and "cancel" are silent.
  s.send ("click" + at + "enter\ncancel\npickat face 5 5\n");
  EXPECT_EQ (s.line (), "selected 0");
  EXPECT_EQ (s.line (), "none");
  s.send ("pickat face" + at);
  const std::string face = s.line ();
  EXPECT_EQ (face.rfind ("face ", 0), 0u) << face;
  // A click toggles the face; "enter" reports what is selected, then "done".
  s.send ("pick face\nclick" + at + "click" + at + "click" + at + "enter\n");
  EXPECT_EQ (s.line (), "selected 1");
  EXPECT_EQ (s.line (), "selected 0");
  EXPECT_EQ (s.line (), "selected 1");
  EXPECT_EQ (s.line (), face);
  EXPECT_EQ (s.line (), "done");
  // A new pick ends the running one; a new shape cancels it.
  s.send ("pick solid\nclick" + at + "pick edge\n");
  EXPECT_EQ (s.line (), "selected 1");
  EXPECT_EQ (s.line (), "cancel");
  s.send (shapeline (box (0, 0, 0, 10, 10, 10)));
  EXPECT_EQ (s.line (), "cancel");
  s.send ("pick solid\nclick" + at + "enter\n");
  EXPECT_EQ (s.line (), "selected 1");
  EXPECT_EQ (s.line (), "solid 1");
  EXPECT_EQ (s.line (), "done");
  // A double click sets the rotation centre on the face, or clears it.
  s.send ("dblclick" + at + "dblclick 5 5\n");
  std::string word;
  const std::vector<double> c = numbers (s.line (), word);
  EXPECT_EQ (word, "centre");
  ASSERT_EQ (c.size (), 3u);
  EXPECT_NEAR (c[2], 10, 1e-6);
  EXPECT_EQ (s.line (), "centre none");
  s.close_ok ();
}

// The numbering and the edges and vertices kept out of picks, in-process.
TEST (spyglass, shownmaps)
{
  ASSERT_FALSE (display ().empty ());
  setenv ("DISPLAY", display ().c_str (), 1);
  viewer v (true);

  TopTools_ListOfShape pair;
  pair.Append (box (0, 0, 0, 10, 10, 10));
  pair.Append (box (10, 0, 0, 10, 10, 10));
  BRepAlgoAPI_BuilderAlgo glue;
  glue.SetArguments (pair);
  glue.Build ();
  ASSERT_TRUE (glue.IsDone ());
  const TopoDS_Shape freeface = BRepBuilderAPI_MakeFace (gp_Pln (), 0, 1, 0, 1).Shape ();

  const struct
  {
    const char *name;
    TopoDS_Shape shape;
    int faces, edges, vertices, hiddenedges, hiddenvertices;
    std::vector<int> facesolid;  // entries 1 to faces
  } rows[] = {
    {"box", box (0, 0, 0, 1, 2, 3), 6, 12, 8, 0, 0, {1, 1, 1, 1, 1, 1}},
    {"cylinder", BRepPrimAPI_MakeCylinder (5, 10).Shape (), 3, 3, 2, 1, 2, {1, 1, 1}},
    {"sphere", BRepPrimAPI_MakeSphere (5).Shape (), 1, 3, 2, 3, 2, {1}},
    {"free face", freeface, 1, 4, 4, 0, 0, {0}},
  };
  for (const auto &r : rows)
    {
      v.showshape (r.shape, {});
      EXPECT_EQ (v.numbers ().faces.Extent (), r.faces) << r.name;
      EXPECT_EQ (v.numbers ().edges.Extent (), r.edges) << r.name;
      EXPECT_EQ (v.numbers ().vertices.Extent (), r.vertices) << r.name;
      EXPECT_EQ (int (v.numbers ().hiddenedges.size ()), r.hiddenedges) << r.name;
      EXPECT_EQ (int (v.numbers ().hiddenvertices.size ()), r.hiddenvertices) << r.name;
      EXPECT_EQ (
        std::vector<int> (v.numbers ().facesolid.begin () + 1, v.numbers ().facesolid.end ()),
        r.facesolid)
        << r.name;
    }
  // Two solids that share a face: it belongs to the later one.
  v.showshape (glue.Shape (), {});
  ASSERT_EQ (v.numbers ().solids.Extent (), 2);
  EXPECT_EQ (v.numbers ().faces.Extent (), 11);
  EXPECT_EQ (std::count (v.numbers ().facesolid.begin () + 1, v.numbers ().facesolid.end (), 1), 5);
  EXPECT_EQ (std::count (v.numbers ().facesolid.begin () + 1, v.numbers ().facesolid.end (), 2), 6);
  v.showshape (TopoDS_Shape (), {});
  EXPECT_FALSE (v.showing ());
  EXPECT_EQ (v.numbers ().faces.Extent (), 0);
}

// Single picks, an edge session, marks, the prompt, the rotation centre and
// the pick modes that probes and double clicks must give back, on one box.
TEST (spyglass, pointpicks)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  const TopoDS_Shape b = box (0, 0, 0, 40, 30, 20);
  s.send (shapeline (b));
  // The first view looks down from +X, -Y, +Z: faces x = 40, y = 0 and
  // z = 20 face the eye.
  const auto corner = project (s, 40, 0, 20), front = project (s, 10, 0, 20),
             side = project (s, 40, 22.5, 20), top = project (s, 20, 15, 20),
             topmid = project (s, 20, 0, 20);
  const int frontedge = numberat (b, TopAbs_EDGE, gp_Pnt (20, 0, 20)),
            sideedge = numberat (b, TopAbs_EDGE, gp_Pnt (40, 15, 20)),
            topface = numberat (b, TopAbs_FACE, gp_Pnt (20, 15, 20));
  ASSERT_TRUE (frontedge && sideedge && topface);

  // An edge session lists its edges in the order they were clicked, the
  // higher number first; the prompt shows while it runs.
  const bool sidefirst = sideedge > frontedge;
  const image before = capture (s);
  EXPECT_EQ (replies (s, "pick edge\nclick" + pixel (sidefirst ? side : front) + "click"
                           + pixel (sidefirst ? front : side)),
             (std::vector<std::string> {"selected 1", "selected 2"}));
  const image during = capture (s);
  EXPECT_EQ (
    replies (s, "enter\n"),
    (std::vector<std::string> {"edge " + std::to_string (std::max (sideedge, frontedge)),
                               "edge " + std::to_string (std::min (sideedge, frontedge)), "done"}));
  EXPECT_EQ (promptpixels (before), 0);
  EXPECT_GT (promptpixels (during), 100);
  EXPECT_EQ (promptpixels (capture (s)), 0);

  // Point picks snap; a click on the background writes nothing and the
  // pick goes on.
  const struct
  {
    const char *name;
    std::pair<int, int> at;
    std::vector<double> point;
    double tol;
    const char *kind;
  } picks[] = {
    {"corner", corner, {40, 0, 20}, 0, "vertex"},
    {"straight edge", front, {20, 0, 20}, 1e-12, "midpoint"},
    {"inside a face", top, {20, 15, 20}, 0.3, "face"},
  };
  for (const auto &r : picks)
    {
      const std::vector<std::string> got =
        replies (s, "pickone point\nclick 3 3\nclick" + pixel (r.at));
      ASSERT_EQ (got.size (), 1u) << r.name;
      expectline (got[0], "point", r.point, r.tol, r.kind);
    }
  const std::vector<std::string> face = replies (s, "pickone face\nclick 3 3\nclick" + pixel (top));
  ASSERT_EQ (face.size (), 1u);
  expectline (face[0], "face", {double (topface), 20, 15, 20}, 0.3);
  std::string word;
  const std::vector<double> onface = numbers (face[0], word);
  ASSERT_EQ (onface.size (), 4u);
  EXPECT_NEAR (onface[3], 20, 1e-6) << "the point lies on the face";

  // The point picks left marks where they landed, and nowhere else.
  image im = capture (s);
  EXPECT_TRUE (marked (im, corner));
  EXPECT_TRUE (marked (im, topmid));
  EXPECT_FALSE (marked (im, project (s, 30, 25, 20)));
  s.send ("clearmarks\n");
  im = capture (s);
  EXPECT_FALSE (marked (im, corner));
  EXPECT_FALSE (marked (im, topmid));

  // A probe or a double click during a single pick leaves it picking.
  std::vector<std::string> got =
    replies (s, "pickone point\npickat face" + pixel (top) + "click" + pixel (corner));
  EXPECT_EQ (
    got, (std::vector<std::string> {"face " + std::to_string (topface), "point 40 0 20 vertex"}));
  got = replies (s, "pickone point\ndblclick" + pixel (top) + "click" + pixel (corner));
  ASSERT_EQ (got.size (), 2u);
  expectline (got[0], "centre", {20, 15, 20}, 0.3);
  EXPECT_EQ (got[1], "point 40 0 20 vertex");

  // A drag turns the view about the double-clicked centre, which stays put
  // on the screen while the box's middle moves.
  got = replies (s, "dblclick" + pixel (corner, -30, 5));
  ASSERT_EQ (got.size (), 1u);
  const std::vector<double> c = numbers (got[0], word);
  ASSERT_EQ (c.size (), 3u) << got[0];
  const auto centre = project (s, c[0], c[1], c[2]), middle = project (s, 20, 15, 10);
  EXPECT_EQ (replies (s, "drag 450 350 530 380\n"), std::vector<std::string> {"dragged"});
  const auto centre2 = project (s, c[0], c[1], c[2]), middle2 = project (s, 20, 15, 10);
  EXPECT_NEAR (centre2.first, centre.first, 1);
  EXPECT_NEAR (centre2.second, centre.second, 1);
  EXPECT_GT (std::abs (middle2.first - middle.first) + std::abs (middle2.second - middle.second),
             20);
  s.close_ok ();
}

// A solid session on two boxes and a free face below them, then a solid
// hidden by opacity 0: probes pass through it to the face behind.
TEST (spyglass, solidpicks)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  TopoDS_Compound both;
  BRep_Builder b;
  b.MakeCompound (both);
  b.Add (both, box (0, 0, 0, 10, 10, 10));
  b.Add (both, box (20, 0, 0, 10, 10, 10));
  b.Add (both,
         BRepBuilderAPI_MakeFace (gp_Pln (gp_Pnt (0, 0, -5), gp_Dir (0, 0, 1)), -30, 60, -30, 40)
           .Shape ());
  const int floor = numberat (both, TopAbs_FACE, gp_Pnt (15, 5, -5));
  ASSERT_NE (floor, 0);
  s.send (shapeline (both));
  const auto top1 = project (s, 5, 5, 10);
  EXPECT_EQ (replies (s, "pick solid\nclick" + pixel (top1) + "click"
                           + pixel (project (s, 25, 5, 10)) + "click"
                           + pixel (project (s, 25, 0, 5)) + "click"
                           + pixel (project (s, -20, -20, -5)) + "enter\n"),
             (std::vector<std::string> {"selected 1", "selected 2", "selected 3", "selected 4",
                                        "solid 1", "solid 2", "solid 2", "solid 0", "done"}));
  // Hidden while a session runs: clicks and probes reach the face behind.
  EXPECT_EQ (
    replies (s, "pick solid\n" + opacityline (1, 0) + "click" + pixel (top1) + "enter\npickat face"
                  + pixel (top1)),
    (std::vector<std::string> {"selected 1", "solid 0", "done", "face " + std::to_string (floor)}));
  EXPECT_EQ (replies (s, opacityline (1, 1) + "pickat solid" + pixel (top1)),
             std::vector<std::string> {"solid 1"});
  s.close_ok ();
}

// Mesh points with their triangle and normal, facets, snapping to corners
// and edge midpoints, and marks, on two triangles seen from above: one flat,
// one tilted with the normal (-1, -1, 2) / sqrt 6.
TEST (spyglass, meshpicks)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  s.send (
    meshline ({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 50}}, {{{0, 1, 2}}, {{1, 3, 2}}}));
  EXPECT_EQ (replies (s, "view 0 90\n"), std::vector<std::string> {"viewed"});
  const double r6 = 1 / std::sqrt (6.0);
  const auto flat = project (s, 20, 20, 0), tilted = project (s, 80, 80, 30),
             c0 = project (s, 0, 0, 0), c3 = project (s, 100, 100, 50), m01 = project (s, 50, 0, 0);

  // A session adds a point per click on a triangle; the marks go with it.
  std::vector<std::string> got =
    replies (s, "pick face\nclick" + pixel (flat) + "click" + pixel (tilted) + "click 3 3\n");
  EXPECT_EQ (got, (std::vector<std::string> {"selected 1", "selected 2", "selected 2"}));
  image im = capture (s);
  EXPECT_TRUE (marked (im, flat));
  EXPECT_TRUE (marked (im, tilted));
  got = replies (s, "enter\n");
  ASSERT_EQ (got.size (), 3u);
  expectline (got[0], "point", {20, 20, 0, 1, 0, 0, 1}, 0.3);
  expectline (got[1], "point", {80, 80, 30, 2, -r6, -r6, 2 * r6}, 0.3);
  EXPECT_EQ (got[2], "done");
  std::string word;
  const std::vector<double> q = numbers (got[1], word);
  ASSERT_EQ (q.size (), 7u);
  EXPECT_NEAR (-q[0] - q[1] + 2 * q[2], -100, 1e-6) << "the point lies on its triangle";
  EXPECT_NEAR (q[4], -r6, 1e-12);
  EXPECT_NEAR (q[6], 2 * r6, 1e-12);
  im = capture (s);
  EXPECT_FALSE (marked (im, flat));
  EXPECT_FALSE (marked (im, tilted));

  // Single picks: within 12 pixels of a corner the corner, else within 12
  // of an edge's middle the middle, else the point on the triangle.
  const struct
  {
    const char *name, *command;
    std::string at;
    std::vector<double> point;
    double tol;
    const char *kind;
  } picks[] = {
    {"corner", "pickone point", pixel (c0, 8, -8), {0, 0, 0}, 0, "vertex"},
    {"13 pixels from the corner", "pickone point", pixel (c0, 12, -5), {2, 1, 0}, 1.5, "face"},
    {"tilted corner", "pickone point", pixel (c3, -8, 8), {100, 100, 50}, 0, "vertex"},
    {"edge middle", "pickone point", pixel (m01, 3, -8), {50, 0, 0}, 0, "midpoint"},
    {"13 pixels from the middle", "pickone point", pixel (m01, 5, -12), {51, 2, 0}, 1.5, "face"},
    {"facet", "pickone face", pixel (tilted), {-r6, -r6, 2 * r6, 80, 80, 30}, 0.3, nullptr},
  };
  for (const auto &r : picks)
    {
      got = replies (s, std::string (r.command) + "\nclick" + r.at);
      ASSERT_EQ (got.size (), 1u) << r.name;
      expectline (got[0], r.kind ? "point" : "facet", r.point, r.tol, r.kind ? r.kind : "");
    }
  im = capture (s);
  EXPECT_TRUE (marked (im, c0));
  EXPECT_TRUE (marked (im, m01));
  EXPECT_FALSE (marked (im, tilted)) << "a facet leaves no mark";
  s.send ("clearmarks\n");
  EXPECT_FALSE (marked (capture (s), c0));

  // Hiding and showing the mesh again during a single pick keeps it picking.
  got = replies (s, "pickone point\n" + opacityline (1, 0) + opacityline (1, 1) + "click"
                      + pixel (c0, 8, -8));
  EXPECT_EQ (got, std::vector<std::string> {"point 0 0 0 vertex"});

  // A small triangle: the corners 8 pixels to either side of a click 3
  // pixels above the middle of their edge; a corner in reach wins over the
  // nearer middle, and of the two the later.
  s.send (meshline ({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{{0, 1, 2}}}));
  EXPECT_EQ (replies (s, "view 0 90 0.027 0 0 0\n"), std::vector<std::string> {"viewed"});
  const auto left = project (s, -1, 0, 0), middle = project (s, 0, 0, 0),
             right = project (s, 1, 0, 0);
  ASSERT_EQ (left.second, right.second);
  ASSERT_EQ (middle.first - left.first, right.first - middle.first);
  ASSERT_LE (std::hypot (middle.first - left.first, 3), 12);
  EXPECT_EQ (replies (s, "pickone point\nclick" + pixel (middle, 0, -3)),
             std::vector<std::string> {"point 1 0 0 vertex"});
  s.close_ok ();
}

// Clicks, Return and Escape from the window itself: the X events come from
// the test's own connection to the window found by its title.
TEST (spyglass, windowclicks)
{
  session s (false);
  ASSERT_EQ (s.line (), "ready");
  const TopoDS_Shape b = box (0, 0, 0, 40, 30, 20);
  s.send ("title spyglass window clicks\n" + shapeline (b));
  const auto corner = project (s, 40, 0, 20), top = project (s, 20, 15, 20);
  const std::string topface =
    "face " + std::to_string (numberat (b, TopAbs_FACE, gp_Pnt (20, 15, 20)));
  std::unique_ptr<Display, int (*) (Display *)> dpy (XOpenDisplay (display ().c_str ()),
                                                     XCloseDisplay);
  ASSERT_NE (dpy, nullptr);
  const Window w = findwindow (dpy.get (), "spyglass window clicks");
  ASSERT_NE (w, 0u);

  struct input
  {
    KeySym key;  // 0: a left click
    std::pair<int, int> at;
  };
  const input background {0, {3, 3}}, oncorner {0, corner}, ontop {0, top}, enter {XK_Return, {}},
    escape {XK_Escape, {}};
  const struct
  {
    const char *name, *commands;
    std::vector<input> events;
    std::vector<std::string> replies;
  } rows[] = {
    {"a click ends a single pick",
     "pickone point\n",
     {background, oncorner},
     {"point 40 0 20 vertex"}},
    {"clicks toggle faces", "pick face\n", {ontop, ontop, ontop, enter}, {topface, "done"}},
    {"Escape ends a single pick", "pickone face\n", {escape, ontop}, {"cancel"}},
    {"Return ends a session begun during a single pick",
     "pickone point\npick edge\n",
     {enter, oncorner},
     {"done", "point 40 0 20 vertex"}},
    {"Escape likewise",
     "pickone point\npick edge\n",
     {escape, oncorner},
     {"cancel", "point 40 0 20 vertex"}},
  };
  for (const auto &r : rows)
    {
      EXPECT_EQ (replies (s, r.commands), std::vector<std::string> {}) << r.name;
      for (const input &i : r.events)
        xinput (dpy.get (), w, i.key, i.at);
      EXPECT_EQ (replies (s, ""), r.replies) << r.name;
    }

  // On a mesh each click in a session adds a point.
  s.send (meshline ({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {{{0, 1, 2}}}));
  EXPECT_EQ (replies (s, "view 0 90\npick face\n"), std::vector<std::string> {"viewed"});
  for (const auto &p : {project (s, 20, 20, 0), project (s, 60, 30, 0)})
    xinput (dpy.get (), w, 0, p);
  xinput (dpy.get (), w, XK_Return);
  const std::vector<std::string> got = replies (s, "");
  ASSERT_EQ (got.size (), 3u);
  expectline (got[0], "point", {20, 20, 0, 1, 0, 0, 1}, 0.3);
  expectline (got[1], "point", {60, 30, 0, 1, 0, 0, 1}, 0.3);
  EXPECT_EQ (got[2], "done");
  s.close_ok ();
}

// The controller's mouse calls in-process: clicks queued together go to a
// single pick until it ends, or all into a mesh session; a left double
// click sets the centre only while no pick runs.
TEST (spyglass, queuedclicks)
{
  ASSERT_FALSE (display ().empty ());
  setenv ("DISPLAY", display ().c_str (), 1);
  viewer v (true);
  std::FILE *out = std::tmpfile ();
  ASSERT_NE (out, nullptr);
  replyinto (out);
  auto written = [&] {
    std::string text (std::size_t (std::ftell (out)), '\0');
    std::rewind (out);
    text.resize (std::fread (&text[0], 1, text.size (), out));
    std::rewind (out);
    return text;
  };
  auto pixelof = [&] (double x, double y, double z) {
    Standard_Integer px, py;
    v.toscreen (x, y, z, px, py);
    return Graphic3d_Vec2i (px, py);
  };
  auto clicks = [&] (std::initializer_list<Graphic3d_Vec2i> points) {
    for (const Graphic3d_Vec2i &p : points)
      v.UpdateMouseClick (p, Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE, false);
    v.flush ();
  };

  v.showshape (box (0, 0, 0, 40, 30, 20), {});
  const Graphic3d_Vec2i corner = pixelof (40, 0, 20), top = pixelof (20, 15, 20);
  v.command ("pickone point", "");
  v.command ("pick face", "");
  clicks ({Graphic3d_Vec2i (3, 3), corner, top});
  EXPECT_EQ (written (), "point 40 0 20 vertex\n");
  EXPECT_EQ (v.selected (), 0) << "the click after the pick's end is dropped";
  v.command ("cancel", "");
  EXPECT_EQ (written (), "cancel\n");

  v.UpdateMouseClick (top, Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE, true);
  EXPECT_TRUE (v.picks ().centreset);
  EXPECT_NEAR (v.picks ().centre.X (), 20, 0.3);
  EXPECT_NEAR (v.picks ().centre.Z (), 20, 1e-6);
  v.command ("pickone face", "");
  v.UpdateMouseClick (corner, Aspect_VKeyMouse_LeftButton, Aspect_VKeyFlags_NONE, true);
  v.flush ();
  EXPECT_NEAR (v.picks ().centre.X (), 20, 0.3) << "a double click in a pick is a click";
  EXPECT_EQ (v.picks ().single, 0);
  const std::string face = written ();
  EXPECT_EQ (face.rfind ("face ", 0), 0u) << face;

  std::string mesh (72, '\0');
  const double corners[] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
  std::memcpy (&mesh[0], corners, sizeof corners);
  mesh += std::string ("\0\0\0\0\1\0\0\0\2\0\0\0", 12);
  v.command ("mesh 3 1 0", mesh);
  v.command ("clearmarks", "");
  v.command ("pick face", "");
  clicks ({pixelof (2, 2, 0), Graphic3d_Vec2i (3, 3), pixelof (5, 2, 0)});
  EXPECT_EQ (v.picks ().meshpoints.size (), 2u);
  EXPECT_EQ (v.picks ().marks.size (), 2u);
  v.command ("cancel", "");
  EXPECT_EQ (written (), "cancel\n");
  EXPECT_TRUE (v.picks ().marks.empty ());
  replyinto (stdout);
  std::fclose (out);
}

// A caller that stops reading ends the viewer quietly, with status 0, not
// by SIGPIPE.
TEST (spyglass, deafcallerendsquietly)
{
  session s (true);
  ASSERT_EQ (s.line (), "ready");
  EXPECT_EQ (s.deafened ("getturn\ngetturn\n"), 0);
}

// A crash inside Open CASCADE's reader (a stand-in whose second read makes
// a wild write) answers one error line; the viewer lives on with the shape
// it had and reads the next one.
TEST (spyglass, crashinreaderanswers)
{
  session s (true, display (), READCRASH);
  ASSERT_EQ (s.line (), "ready");
  const std::string probe = boxprobe (s);
  s.send (probe);
  const std::string before = s.line ();
  ASSERT_EQ (before.rfind ("face ", 0), 0u) << before;

  s.send (shapeline (box (0, 0, 0, 1, 1, 1)));
  const std::string crash = s.line ();
  EXPECT_EQ (crash.rfind ("error ", 0), 0u) << crash;
  EXPECT_NE (crash.find ("SIGSEGV"), std::string::npos) << crash;
  s.send (probe);
  EXPECT_EQ (s.line (), before);

  s.send (shapeline (box (100, 100, 100, 1, 1, 1)) + probe);
  EXPECT_EQ (s.line (), "none");
  s.close_ok ();
}

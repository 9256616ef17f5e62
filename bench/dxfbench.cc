// dxfbench lines N FILE    an R12 file of N LINE entities in the XY plane
// dxfbench bare N FILE     an ENTITIES section of N bare records ("0", then
//                          a name)
// dxfbench floor FILE R    the bare loop: read the file, split it into
//                          lines, read each code and each number with
//                          from_chars and store them; prints the median in
//                          seconds and the peak memory in MB
// dxfbench load FILE R     the DXF loader alone on FILE; prints the median
//                          in seconds and the peak memory in MB
// dxfbench compose N FILE R
//                          the bare loop for writing: N two-vertex
//                          LWPOLYLINE entities with their handles and frame
//                          data composed as "write" composes them, numbers
//                          by to_chars, the text written in one piece;
//                          prints the median in seconds
// dxfbench loadturn FILE W, floorturn FILE W, composeturn N FILE W
//                          load, the bare loop and compose as make bench
//                          times them: the processor seconds of the first
//                          call and the median of W warm ones
// dxfbench check FILE      whether the loader's pairs are the file's lines,
//                          split the plain way; prints "same" or the first
//                          difference
// dxfbench dump FILE       the loaded records as text, one line a record,
//                          for comparing two builds of the loader by hand;
//                          make bench does not run it
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "hugepages.h"
#include "loader.h"
#include "reporting.h"
#include "measure.h"
#include "wholefile.h"

namespace {

void putnum (std::string &s, double x)
{
  char buf[32];
  const auto r = std::to_chars (buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
  s.append (buf, r.ptr);
  s += '\n';
}

int lines (long n, const char *file)
{
  std::string t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                  "  0\nSECTION\n  2\nENTITIES\n";
  t.reserve (100 * n);
  unsigned s = 12345;
  auto next = [&s] () {
    s = s * 1103515245u + 12345u;
    return (s >> 8) % 1000000 / 1000.0;
  };
  for (long i = 0; i < n; i++)
    {
      t += "  0\nLINE\n  8\n0\n 10\n";
      putnum (t, next ());
      t += " 20\n";
      putnum (t, next ());
      t += " 30\n0.0\n 11\n";
      putnum (t, next ());
      t += " 21\n";
      putnum (t, next ());
      t += " 31\n0.0\n";
    }
  t += "  0\nENDSEC\n  0\nEOF\n";
  return writewhole (file, t) == fileresult::ok ? 0 : 1;
}

int bare (long n, const char *file)
{
  static const char *names[] = {"LINE", "CIRCLE", "BLOCK", "THING"};
  std::string t = "0\nSECTION\n2\nENTITIES\n";
  t.reserve (10 * n);
  for (long i = 0; i < n; i++)
    {
      t += "0\n";
      t += names[i % 4];
      t += '\n';
    }
  t += "0\nENDSEC\n0\nEOF\n";
  return writewhole (file, t) == fileresult::ok ? 0 : 1;
}

struct Num
{
  int code;
  double value;
};

// The plain split of the pair at p in [p, e): the code line's number and
// the value line. Returns where the next pair starts (e after a value
// without a newline), or nullptr when no whole code line is left.
const char *splitpair (const char *p, const char *e, int &code, std::string_view &value)
{
  const char *a = static_cast<const char *> (std::memchr (p, '\n', e - p));
  if (! a)
    return nullptr;
  const char *b = static_cast<const char *> (std::memchr (a + 1, '\n', e - a - 1));
  if (! b)
    b = e;
  while (p < a && *p == ' ')
    p++;
  code = 0;
  std::from_chars (p, a, code);
  value = std::string_view (a + 1, b - a - 1);
  return b == e ? e : b + 1;
}

// The bare loop once; false when the file cannot be read.
bool splitonce (const char *file, std::size_t &kept)
{
  std::string text;
  if (readwhole (file, text) != fileresult::ok)
    return false;
  std::vector<Num> out;
  out.reserve (text.size () / 12);
  hugepages (out.data (), out.capacity () * sizeof (Num));
  const char *p = text.data (), *e = p + text.size ();
  Num x;
  std::string_view v;
  while (p < e && (p = splitpair (p, e, x.code, v)))
    {
      x.value = 0;
      std::from_chars (v.data (), v.data () + v.size (), x.value);
      out.push_back (x);
    }
  kept = out.size ();
  return true;
}

int floor (const char *file, int runs)
{
  std::size_t kept = 0;
  const double t = timed (runs, [&] () { return splitonce (file, kept); });
  if (t < 0)
    return 1;
  std::printf ("%.4f %.1f %zu\n", t, peak () / 1000.0, kept);
  return 0;
}

// The loader, first call and warm, in processor seconds.
int loadturn (const char *file, int warm)
{
  return firstwarm (warm,
                    [&] () {
                      dxf::Reader r;
                      r.load (file, "bench");
                      return ! r.entities.empty ();
                    })
           ? 0
           : 1;
}

int load (const char *file, int runs)
{
  std::size_t n = 0;
  const double t = timed (runs, [&] () {
    dxf::Reader r;
    r.load (file, "bench");
    n = r.entities.size ();
    return true;
  });
  std::printf ("%.4f %.1f %zu\n", t, peak () / 1000.0, n);
  return 0;
}

void group (std::string &out, int code, std::string_view value)
{
  char buf[16];
  const auto r = std::to_chars (buf, buf + sizeof buf, code);
  out.append (3 - std::min<std::ptrdiff_t> (3, r.ptr - buf), ' ');
  out.append (buf, r.ptr);
  out += '\n';
  out += value;
  out += '\n';
}

void number (std::string &out, int code, double x)
{
  char buf[40];
  const auto r = std::to_chars (buf, buf + sizeof buf, x, std::chars_format::general, 15);
  char *end = r.ptr;
  if (std::string_view (buf, end - buf).find_first_of (".eEin") == std::string_view::npos)
    {
      *end++ = '.';
      *end++ = '0';
    }
  group (out, code, std::string_view (buf, end - buf));
}

bool composeonce (long n, const char *file)
{
  {
    std::string out;
    out.reserve (210 * n);
    group (out, 0, "SECTION");
    group (out, 2, "ENTITIES");
    char hex[20];
    for (long i = 0; i < n; i++)
      {
        const auto h = std::to_chars (hex, hex + sizeof hex, i + 37, 16);
        group (out, 0, "LWPOLYLINE");
        group (out, 5, std::string_view (hex, h.ptr - hex));
        group (out, 330, "14");
        group (out, 100, "AcDbEntity");
        group (out, 8, "0");
        group (out, 6, "CONTINUOUS");
        group (out, 100, "AcDbPolyline");
        group (out, 90, "2");
        group (out, 70, "0");
        number (out, 10, i + 1);
        number (out, 20, 0);
        number (out, 10, i + 2);
        number (out, 20, 1);
        group (out, 1001, "TAVORINE");
        for (int c : {1011, 1021, 1031, 1013, 1023, 1033})
          number (out, c, c == 1013);
      }
    group (out, 0, "ENDSEC");
    group (out, 0, "EOF");
    return writewhole (file, out) == fileresult::ok;
  }
}

int compose (long n, const char *file, int runs)
{
  const double t = timed (runs, [&] () { return composeonce (n, file); });
  if (t < 0)
    return 1;
  std::printf ("%.4f\n", t);
  return 0;
}

int check (const char *file)
{
  dxf::Reader r;
  r.load (file, "bench");
  std::string text;
  if (readwhole (file, text) != fileresult::ok)
    return 1;
  std::size_t k = 0;
  const char *p = text.data (), *e = p + text.size ();
  while (p < e && k < r.pairs.size ())
    {
      int code;
      std::string_view value;
      const char *next = splitpair (p, e, code, value);
      if (! next)
        break;
      if (code != r.pairs[k].code || value != r.pairs[k].value)
        {
          std::printf ("pair %zu differs\n", k);
          return 1;
        }
      k++;
      p = next;
    }
  if (k != r.pairs.size () || p != e)
    {
      std::printf ("%zu pairs of the loader, %zu plain\n", r.pairs.size (), k);
      return 1;
    }
  std::printf ("same\n");
  return 0;
}

void dumprec (const dxf::Rec &r, const char *lead)
{
  std::printf ("%s%s|%s|%s|%s|%d|%d|%d", lead, r.type.c_str (), r.handle.c_str (), r.layer.c_str (),
               r.linetype.c_str (), r.colour, r.lineweight, r.paperspace);
  for (const dxf::Pair &p : r.pairs)
    std::printf ("|%d=%s", p.code, std::string (p.value).c_str ());
  for (const dxf::Pair &p : r.xdata)
    std::printf ("|x%d=%s", p.code, std::string (p.value).c_str ());
  std::printf ("\n");
  for (const dxf::Rec &c : r.children)
    dumprec (c, "  ");
}

int dump (const char *file)
{
  dxf::Reader r;
  r.load (file, "bench");
  std::printf ("%s %s %g\n", r.acadver.c_str (), r.codepage.c_str (), r.scale);
  for (const dxf::Reader::Lay &l : r.layers)
    std::printf ("layer %s %d %s %d %d %d\n", l.name.c_str (), l.colour, l.linetype.c_str (),
                 l.lineweight, l.visible, l.plot);
  for (const dxf::Reader::Blk &b : r.blocks)
    {
      std::printf ("block %s %g %g\n", b.name.c_str (), b.x, b.y);
      for (const dxf::Rec &e : b.entities)
        dumprec (e, " ");
    }
  for (const dxf::Reader::Grp &g : r.groups)
    {
      std::printf ("group");
      for (const std::string &h : g.handles)
        std::printf (" %s", h.c_str ());
      std::printf ("\n");
    }
  for (const dxf::Rec &e : r.entities)
    dumprec (e, "");
  return 0;
}

}

int main (int argc, char **argv)
{
  const std::string what = argc > 1 ? argv[1] : "";
  try
    {
      if (what == "lines" && argc == 4)
        return lines (std::atol (argv[2]), argv[3]);
      if (what == "bare" && argc == 4)
        return bare (std::atol (argv[2]), argv[3]);
      if (what == "floor" && argc == 4)
        return floor (argv[2], std::atoi (argv[3]));
      if (what == "load" && argc == 4)
        return load (argv[2], std::atoi (argv[3]));
      if (what == "compose" && argc == 5)
        return compose (std::atol (argv[2]), argv[3], std::atoi (argv[4]));
      if (what == "loadturn" && argc == 4)
        return loadturn (argv[2], std::atoi (argv[3]));
      if (what == "floorturn" && argc == 4)
        {
          std::size_t kept = 0;
          return firstwarm (std::atoi (argv[3]), [&] () { return splitonce (argv[2], kept); }) ? 0
                                                                                               : 1;
        }
      if (what == "composeturn" && argc == 5)
        return firstwarm (std::atoi (argv[4]),
                          [&] () { return composeonce (std::atol (argv[2]), argv[3]); })
                 ? 0
                 : 1;
      if (what == "check" && argc == 3)
        return check (argv[2]);
      if (what == "dump" && argc == 3)
        return dump (argv[2]);
    }
  catch (const failure &e)
    {
      std::fprintf (stderr, "%s\n", e.what ());
      return 1;
    }
  std::fprintf (stderr,
                "usage: dxfbench lines|bare N FILE, floor|load FILE RUNS, compose N FILE RUNS, "
                "loadturn|floorturn FILE WARM, composeturn N FILE WARM, "
                "check|dump FILE\n");
  return 2;
}

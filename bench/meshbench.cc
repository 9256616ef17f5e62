// meshbench gen N DIR      a torus of about N triangles as DIR/torus-bin.stl
//                          and DIR/torus-ascii.stl (float32 coordinates),
//                          DIR/torus-bin.ply and DIR/torus-ascii.ply (float
//                          coordinates, uchar vertex colours), DIR/torus.obj
//                          with DIR/torus.mtl (three materials), and
//                          DIR/circle.obj, one face of 10^5 corners
// meshbench parse FILE W   the bare parse loop over one of the PLY or OBJ
//                          files of gen: V and F as arrays, nothing welded;
//                          processor seconds of the first call and the
//                          median of W warm ones
// meshbench weld FILE R [plain]
//                          the bare read-and-weld loop over a binary STL,
//                          R runs; prints the median in seconds. The file is
//                          read as __mesh__ reads it (common/wholefile), or
//                          with plain: one read into a huge-page buffer
// meshbench crossfloor FILE W
//                          a plain uniform grid's crossings of the open
//                          chain in FILE (x, y doubles): first call and the
//                          median of W warm ones, processor seconds
// meshbench time R CMD...  runs CMD R times; prints the median wall time
// meshbench floor FILE W   the file read alone, no parse: read it whole as
//                          __mesh__ reads it and pass over every byte once;
//                          prints the processor seconds of the first call
//                          and the median of W warm ones
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hugepages.h"
#include "measure.h"
#include "wholefile.h"

namespace {

void putnum (std::string &s, float x)
{
  char buf[32];
  const auto r = std::to_chars (buf, buf + sizeof buf, x);
  s.append (buf, r.ptr);
}

int gen (long want, const std::string &dir)
{
  // n around the axis, m around the tube: 2 n m triangles, n m vertices.
  const long m = std::max (3L, std::lround (std::sqrt (want / 4.0)));
  const long n = std::max (3L, want / (2 * m));
  std::vector<float> v (3 * n * m);
  for (long i = 0; i < n; i++)
    for (long j = 0; j < m; j++)
      {
        const double u = 2 * M_PI * i / n, w = 2 * M_PI * j / m;
        float *p = &v[3 * (i + n * j)];
        p[0] = float ((100 + 30 * std::cos (w)) * std::cos (u));
        p[1] = float ((100 + 30 * std::cos (w)) * std::sin (u));
        p[2] = float (30 * std::sin (w));
      }
  const long nt = 2 * n * m;
  std::string bin (84 + 50 * nt, '\0');
  std::memcpy (&bin[0], "meshbench torus", 15);
  const std::uint32_t count = std::uint32_t (nt);
  std::memcpy (&bin[80], &count, 4);
  std::string text = "solid torus\n";
  text.reserve (std::size_t (nt) * 200);
  long t = 0;
  auto id = [&] (long i, long j) { return (i % n) + n * (j % m); };
  for (long j = 0; j < m; j++)
    for (long i = 0; i < n; i++)
      for (int half = 0; half < 2; half++, t++)
        {
          const long c[3] = {id (i, j), half ? id (i + 1, j + 1) : id (i + 1, j),
                             half ? id (i, j + 1) : id (i + 1, j + 1)};
          const float *P = &v[3 * c[0]], *Q = &v[3 * c[1]], *R = &v[3 * c[2]];
          const double a[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
          const double b[3] = {R[0] - P[0], R[1] - P[1], R[2] - P[2]};
          double nn[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                          a[0] * b[1] - a[1] * b[0]};
          const double len = std::sqrt (nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
          float f[12];
          for (int k = 0; k < 3; k++)
            {
              f[k] = float (len > 0 ? nn[k] / len : 0);
              f[3 + k] = P[k];
              f[6 + k] = Q[k];
              f[9 + k] = R[k];
            }
          std::memcpy (&bin[84 + 50 * t], f, 48);
          text += "  facet normal ";
          for (int k = 0; k < 3; k++)
            {
              putnum (text, f[k]);
              text += k < 2 ? ' ' : '\n';
            }
          text += "    outer loop\n";
          for (int r = 1; r < 4; r++)
            {
              text += "      vertex ";
              for (int k = 0; k < 3; k++)
                {
                  putnum (text, f[3 * r + k]);
                  text += k < 2 ? ' ' : '\n';
                }
            }
          text += "    endloop\n  endfacet\n";
        }
  text += "endsolid torus\n";
  // The same torus with shared vertices: PLY in both forms and OBJ.
  const long nv = n * m;
  std::string head = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string (nv)
                     + "\nproperty float x\nproperty float y\nproperty float z\n"
                       "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                       "element face "
                     + std::to_string (nt)
                     + "\nproperty list uchar int vertex_indices\nend_header\n";
  std::string pbin = head, ptext = head, obj = "mtllib torus.mtl\n";
  ptext.replace (ptext.find ("binary_little_endian"), 20, "ascii");
  pbin.reserve (head.size () + 15 * nv + 13 * nt);
  ptext.reserve (head.size () + 48 * nv + 24 * nt);
  obj.reserve (40 * nv + 24 * nt);
  for (long i = 0; i < nv; i++)
    {
      const float *p = &v[3 * i];
      const unsigned char c[3] = {static_cast<unsigned char> (i % 256),
                                  static_cast<unsigned char> (i / 256 % 256), 128};
      pbin.append (reinterpret_cast<const char *> (p), 12);
      pbin.append (reinterpret_cast<const char *> (c), 3);
      obj += "v ";
      for (int k = 0; k < 3; k++)
        {
          putnum (ptext, p[k]);
          putnum (obj, p[k]);
          ptext += ' ';
          obj += k < 2 ? ' ' : '\n';
        }
      ptext +=
        std::to_string (c[0]) + ' ' + std::to_string (c[1]) + ' ' + std::to_string (c[2]) + '\n';
    }
  for (long j = 0; j < m; j++)
    {
      obj += "usemtl band" + std::to_string (j % 3) + "\n";
      for (long i = 0; i < n; i++)
        for (int half = 0; half < 2; half++)
          {
            const std::int32_t c[3] = {std::int32_t (id (i, j)),
                                       std::int32_t (half ? id (i + 1, j + 1) : id (i + 1, j)),
                                       std::int32_t (half ? id (i, j + 1) : id (i + 1, j + 1))};
            pbin += '\3';
            pbin.append (reinterpret_cast<const char *> (c), 12);
            ptext += "3 " + std::to_string (c[0]) + ' ' + std::to_string (c[1]) + ' '
                     + std::to_string (c[2]) + '\n';
            obj += "f " + std::to_string (c[0] + 1) + ' ' + std::to_string (c[1] + 1) + ' '
                   + std::to_string (c[2] + 1) + '\n';
          }
    }
  const std::string mtl =
    "newmtl band0\nKd 1 0 0\nnewmtl band1\nKd 0 1 0\nnewmtl band2\nKd 0 0 1\n";
  // One face of 10^5 corners on a circle.
  std::string circle;
  for (int i = 0; i < 100000; i++)
    {
      circle += "v ";
      putnum (circle, float (100 * std::cos (2 * M_PI * i / 100000)));
      circle += ' ';
      putnum (circle, float (100 * std::sin (2 * M_PI * i / 100000)));
      circle += " 0\n";
    }
  circle += "f";
  for (int i = 1; i <= 100000; i++)
    circle += ' ' + std::to_string (i);
  circle += '\n';
  if (writewhole (dir + "/torus-bin.stl", bin) != fileresult::ok
      || writewhole (dir + "/torus-ascii.stl", text) != fileresult::ok
      || writewhole (dir + "/torus-bin.ply", pbin) != fileresult::ok
      || writewhole (dir + "/torus-ascii.ply", ptext) != fileresult::ok
      || writewhole (dir + "/torus.obj", obj) != fileresult::ok
      || writewhole (dir + "/torus.mtl", mtl) != fileresult::ok
      || writewhole (dir + "/circle.obj", circle) != fileresult::ok)
    {
      std::fprintf (stderr, "meshbench: cannot write to %s\n", dir.c_str ());
      return 1;
    }
  std::printf ("%ld %ld\n", nt, n * m);
  return 0;
}

// The plainest competent loop: one read, float bits as the key, an open
// addressing table with a mixed hash, V as doubles and F as 0-based indices.
bool plainread (const std::string &path, std::string &out)
{
  const int fd = open (path.c_str (), O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat (fd, &st) != 0)
    return false;
  out.clear ();
  out.reserve (std::size_t (st.st_size) + 1);
  hugepages (out.data (), std::size_t (st.st_size));
  out.resize (std::size_t (st.st_size));
  std::size_t got = 0;
  while (got < out.size ())
    {
      const ssize_t r = read (fd, &out[got], out.size () - got);
      if (r <= 0)
        break;
      got += std::size_t (r);
    }
  close (fd);
  out.resize (got);
  return true;
}

void weldonce (const std::string &path, bool plain, std::size_t &nv, std::size_t &nf)
{
  std::string bytes;
  const bool ok = plain ? plainread (path, bytes) : readwhole (path, bytes) == fileresult::ok;
  if (! ok || bytes.size () < 84)
    std::exit (1);
  std::uint32_t n;
  std::memcpy (&n, &bytes[80], 4);
  if (bytes.size () < 84 + 50 * std::uint64_t (n))
    std::exit (1);
  std::size_t cap = 16;
  while (cap < std::size_t (n))
    cap <<= 1;
  std::vector<std::uint32_t> table (cap, 0);
  std::vector<double> V;
  std::vector<std::uint32_t> F (3 * std::size_t (n));
  V.reserve (3 * (n / 2 + 16));
  for (std::size_t t = 0; t < n; t++)
    for (int c = 0; c < 3; c++)
      {
        std::uint32_t k[3];
        std::memcpy (k, &bytes[96 + 50 * t + 12 * c], 12);
        std::uint64_t h = (std::uint64_t (k[0]) << 32 | k[1]) * 0x9e3779b97f4a7c15ULL ^ k[2];
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        std::size_t i = h & (cap - 1);
        std::uint32_t found = 0;
        for (; table[i] != 0; i = (i + 1) & (cap - 1))
          {
            const double *p = &V[3 * (table[i] - 1)];
            float f[3];
            std::memcpy (f, k, 12);
            if (p[0] == f[0] && p[1] == f[1] && p[2] == f[2])
              {
                found = table[i];
                break;
              }
          }
        if (! found)
          {
            float f[3];
            std::memcpy (f, k, 12);
            V.insert (V.end (), {f[0], f[1], f[2]});
            found = table[i] = std::uint32_t (V.size () / 3);
          }
        F[3 * t + c] = found - 1;
      }
  nv = V.size () / 3;
  nf = F.size () / 3;
}

int weld (const std::string &path, int runs, bool plain)
{
  std::vector<double> t;
  std::size_t nv = 0, nf = 0;
  for (int r = 0; r < runs; r++)
    {
      const auto t0 = clk::now ();
      weldonce (path, plain, nv, nf);
      t.push_back (since (t0));
    }
  std::printf ("%.4f %zu %zu\n", median (t), nv, nf);
  return 0;
}

// The plainest competent parse of gen's PLY and OBJ files: the header's
// counts, then the values straight into V (doubles) and F (0-based).
void parseonce (const std::string &path, std::size_t &nv, std::size_t &nf)
{
  std::string bytes;
  if (readwhole (path, bytes) != fileresult::ok)
    std::exit (1);
  std::vector<double> V;
  std::vector<std::uint32_t> F;
  const char *p = bytes.data (), *end = p + bytes.size ();
  auto skipblank = [&] () {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r'))
      p++;
  };
  if (path.size () > 4 && path.compare (path.size () - 4, 4, ".obj") == 0)
    {
      V.reserve (bytes.size () / 12);
      F.reserve (bytes.size () / 6);
      while (p < end)
        {
          const char *eol =
            static_cast<const char *> (std::memchr (p, '\n', std::size_t (end - p)));
          if (! eol)
            eol = end;
          if (p[0] == 'v' && p[1] == ' ')
            {
              p += 2;
              for (int k = 0; k < 3; k++)
                {
                  double x = 0;
                  skipblank ();
                  p = std::from_chars (p, eol, x).ptr;
                  V.push_back (x);
                }
            }
          else if (p[0] == 'f' && p[1] == ' ')
            {
              p += 2;
              // A fan: enough for the convex faces of gen.
              std::uint32_t first = 0, last = 0;
              for (int k = 0; p < eol; k++)
                {
                  std::uint32_t x = 0;
                  skipblank ();
                  const auto r = std::from_chars (p, eol, x);
                  if (r.ptr == p)
                    break;
                  p = r.ptr;
                  if (k == 0)
                    first = x - 1;
                  else if (k >= 2)
                    F.insert (F.end (), {first, last, x - 1});
                  last = x - 1;
                }
            }
          p = eol + 1;
        }
      nv = V.size () / 3;
      nf = F.size () / 3;
      return;
    }
  const char *h = std::strstr (p, "end_header\n");
  const bool binary =
    std::strstr (p, "binary_little_endian") && std::strstr (p, "binary_little_endian") < h;
  nv = std::strtoul (std::strstr (p, "element vertex ") + 15, nullptr, 10);
  nf = std::strtoul (std::strstr (p, "element face ") + 13, nullptr, 10);
  p = h + 11;
  V.resize (3 * nv);
  F.resize (3 * nf);
  if (binary)
    {
      for (std::size_t i = 0; i < nv; i++, p += 15)
        {
          float x[3];
          std::memcpy (x, p, 12);
          V[3 * i] = x[0], V[3 * i + 1] = x[1], V[3 * i + 2] = x[2];
        }
      for (std::size_t j = 0; j < nf; j++, p += 13)
        std::memcpy (&F[3 * j], p + 1, 12);
      return;
    }
  for (std::size_t i = 0; i < nv; i++)
    for (int k = 0; k < 6; k++)
      {
        double x = 0;
        skipblank ();
        p = std::from_chars (p, end, x).ptr;
        if (k < 3)
          V[3 * i + k] = x;
      }
  for (std::size_t j = 0; j < nf; j++)
    for (int k = 0; k < 4; k++)
      {
        std::uint32_t x = 0;
        skipblank ();
        p = std::from_chars (p, end, x).ptr;
        if (k > 0)
          F[3 * j + k - 1] = x;
      }
}

int parse (const std::string &path, int warm)
{
  std::size_t nv = 0, nf = 0;
  const bool ok = firstwarm (warm, [&] () {
    parseonce (path, nv, nf);
    return nv > 0 && nf > 0;
  });
  std::fprintf (stderr, "%zu vertices, %zu faces\n", nv, nf);
  return ok ? 0 : 1;
}

int floor (const std::string &path, int warm)
{
  std::uint64_t sum = 0;
  const bool ok = firstwarm (warm, [&] () {
    std::string text;
    if (readwhole (path, text) != fileresult::ok)
      return false;
    std::uint64_t w = 0;
    const std::size_t n = text.size () / 8;
    for (std::size_t i = 0; i < n; i++)
      {
        std::uint64_t x;
        std::memcpy (&x, text.data () + 8 * i, 8);
        w += x;
      }
    sum += w;
    return true;
  });
  // The sum is used, so the pass is not left out.
  if (sum == 1)
    std::fprintf (stderr, "\n");
  return ok ? 0 : 1;
}

// The crossings of an open chain by a plain uniform grid: cells of twice
// the mean segment length, each segment entered in every cell of its box by
// a counting sort, every two segments of a cell tested by orientation signs
// once (in the cell of their boxes' common lower-left corner), the pairs
// sorted. No tolerances, no rounding care, no memory check: what any
// output-sensitive search pays at least.
std::size_t gridcrossings (const std::vector<double> &xy)
{
  const std::size_t n = xy.size () / 2, segs = n - 1;
  auto X = [&] (std::size_t i) { return xy[2 * i]; };
  auto Y = [&] (std::size_t i) { return xy[2 * i + 1]; };
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, len = 0;
  for (std::size_t i = 0; i < n; i++)
    {
      x0 = std::min (x0, X (i)), x1 = std::max (x1, X (i));
      y0 = std::min (y0, Y (i)), y1 = std::max (y1, Y (i));
      if (i)
        len += std::hypot (X (i) - X (i - 1), Y (i) - Y (i - 1));
    }
  const double side = std::max (2 * len / double (segs), 1e-300);
  const std::size_t cols = std::size_t ((x1 - x0) / side) + 1,
                    rows = std::size_t ((y1 - y0) / side) + 1;
  auto cx = [&] (double x) { return std::min (cols - 1, std::size_t ((x - x0) / side)); };
  auto cy = [&] (double y) { return std::min (rows - 1, std::size_t ((y - y0) / side)); };
  struct box
  {
    double xa, xb, ya, yb;
  };
  std::vector<box> b (segs);
  std::vector<std::uint32_t> at (cols * rows + 1);
  for (std::size_t i = 0; i < segs; i++)
    {
      b[i] = {std::min (X (i), X (i + 1)), std::max (X (i), X (i + 1)), std::min (Y (i), Y (i + 1)),
              std::max (Y (i), Y (i + 1))};
      for (std::size_t c = cx (b[i].xa); c <= cx (b[i].xb); c++)
        for (std::size_t r = cy (b[i].ya); r <= cy (b[i].yb); r++)
          at[c * rows + r + 1]++;
    }
  for (std::size_t k = 1; k < at.size (); k++)
    at[k] += at[k - 1];
  std::vector<std::uint32_t> in (at.back ());
  std::vector<std::uint32_t> fill (at.begin (), at.end () - 1);
  for (std::size_t i = 0; i < segs; i++)
    for (std::size_t c = cx (b[i].xa); c <= cx (b[i].xb); c++)
      for (std::size_t r = cy (b[i].ya); r <= cy (b[i].yb); r++)
        in[fill[c * rows + r]++] = std::uint32_t (i);
  auto orient = [&] (std::size_t a, std::size_t c, std::size_t d) {
    const double v = (X (c) - X (a)) * (Y (d) - Y (a)) - (Y (c) - Y (a)) * (X (d) - X (a));
    return (v > 0) - (v < 0);
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::size_t c = 0; c < cols; c++)
    for (std::size_t r = 0; r < rows; r++)
      {
        const std::size_t s = at[c * rows + r], e = at[c * rows + r + 1];
        for (std::size_t u = s; u < e; u++)
          for (std::size_t v = u + 1; v < e; v++)
            {
              const std::uint32_t i = in[u], j = in[v];
              const box &p = b[i], &q = b[j];
              if (j - i < 2 || p.xa > q.xb || q.xa > p.xb || p.ya > q.yb || q.ya > p.yb
                  || cx (std::max (p.xa, q.xa)) != c || cy (std::max (p.ya, q.ya)) != r)
                continue;
              if (orient (i, i + 1, j) * orient (i, i + 1, j + 1) <= 0
                  && orient (j, j + 1, i) * orient (j, j + 1, i + 1) <= 0)
                out.push_back ({i, j});
            }
      }
  std::sort (out.begin (), out.end ());
  return out.size ();
}

// crossfloor FILE W: the grid above on the chain of FILE (x, y as doubles),
// first call and W warm ones, in processor seconds; the pairs on stderr.
int crossfloor (const std::string &path, int warm)
{
  std::string bytes;
  if (readwhole (path, bytes) != fileresult::ok || bytes.size () < 32)
    return 1;
  std::vector<double> xy (bytes.size () / 8);
  std::memcpy (xy.data (), bytes.data (), 8 * xy.size ());
  std::size_t pairs = 0;
  const bool ok = firstwarm (warm, [&] () {
    pairs = gridcrossings (xy);
    return true;
  });
  std::fprintf (stderr, "%zu pairs\n", pairs);
  return ok ? 0 : 1;
}

int timecmd (int runs, char **argv)
{
  std::vector<double> t;
  for (int r = 0; r < runs; r++)
    {
      const auto t0 = clk::now ();
      const pid_t pid = fork ();
      if (pid == 0)
        {
          if (! std::freopen ("/dev/null", "w", stdout))
            _exit (127);
          execvp (argv[0], argv);
          _exit (127);
        }
      int status = 0;
      waitpid (pid, &status, 0);
      if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        {
          std::printf ("failed\n");
          return 0;
        }
      t.push_back (since (t0));
    }
  std::printf ("%.4f\n", median (t));
  return 0;
}

}

int main (int argc, char **argv)
{
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "gen" && argc == 4)
    return gen (std::atol (argv[2]), argv[3]);
  if (what == "weld" && (argc == 4 || argc == 5))
    return weld (argv[2], std::atoi (argv[3]), argc == 5);
  if (what == "parse" && argc == 4)
    return parse (argv[2], std::atoi (argv[3]));
  if (what == "floor" && argc == 4)
    return floor (argv[2], std::atoi (argv[3]));
  if (what == "crossfloor" && argc == 4)
    return crossfloor (argv[2], std::atoi (argv[3]));
  if (what == "time" && argc > 3)
    return timecmd (std::atoi (argv[2]), argv + 3);
  std::fprintf (stderr, "usage: meshbench gen N DIR | weld FILE R | parse FILE W | floor FILE W | "
                        "crossfloor FILE W | time R CMD...\n");
  return 2;
}

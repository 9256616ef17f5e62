// meshbench gen N DIR      a torus of about N triangles as DIR/torus-bin.stl
//                          and DIR/torus-ascii.stl (float32 coordinates)
// meshbench weld FILE R [plain]
//                          the bare read-and-weld loop over a binary STL,
//                          R runs; prints the median in seconds. The file is
//                          read as __mesh__ reads it (common/wholefile), or
//                          with plain: one read into a huge-page buffer
// meshbench time R CMD...  runs CMD R times; prints the median wall time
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
#include "wholefile.h"

namespace {

using clk = std::chrono::steady_clock;

double since (clk::time_point t0)
{
  return std::chrono::duration<double> (clk::now () - t0).count ();
}

double median (std::vector<double> t)
{
  std::sort (t.begin (), t.end ());
  return t[t.size () / 2];
}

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
          double nn[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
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
  if (writewhole (dir + "/torus-bin.stl", bin) != fileresult::ok
      || writewhole (dir + "/torus-ascii.stl", text) != fileresult::ok)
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
  if (what == "time" && argc > 3)
    return timecmd (std::atoi (argv[2]), argv + 3);
  std::fprintf (stderr, "usage: meshbench gen N DIR | weld FILE R | time R CMD...\n");
  return 2;
}

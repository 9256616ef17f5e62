// stlpath FILE TOL old|new  reads and welds one STL file the old way (the
//                           soup of doubles, then weld) or the new way
//                           (welded from the file's float32 records); prints
//                           the peak memory above the start in MB and a hash
//                           of the welded vertices and triangles, so that
//                           the two paths can be compared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reporting.h"
#include "measure.h"
#include "stl.h"
#include "weld.h"

namespace {

std::uint64_t fnv (std::uint64_t h, const void *p, std::size_t n)
{
  const auto *b = static_cast<const unsigned char *> (p);
  for (std::size_t i = 0; i < n; i++)
    h = (h ^ b[i]) * 0x100000001b3ULL;
  return h;
}

}

int main (int argc, char **argv)
{
  if (argc != 4)
    {
      std::fprintf (stderr, "usage: stlpath FILE TOL old|new\n");
      return 2;
    }
  const std::string path = argv[1], how = argv[3];
  const double tol = std::atof (argv[2]);
  const long before = peak ();
  mesh::welded w;
  try
    {
      if (how == "old")
        w = mesh::weld (mesh::readstl (path, "stlpath"), tol);
      else
        w = mesh::weldstl (mesh::loadstl (path, "stlpath"), tol, "stlpath");
    }
  catch (const failure &f)
    {
      std::fprintf (stderr, "%s\n", f.what ());
      return 1;
    }
  const long after = peak ();
  std::uint64_t h = 0xcbf29ce484222325ULL;
  h = fnv (h, w.vertices.data (), w.vertices.size () * sizeof (double));
  h = fnv (h, w.triangles.data (), w.triangles.size () * sizeof (std::uint32_t));
  std::printf ("%.1f %016llx\n", (after - before) / 1000.0, static_cast<unsigned long long> (h));
  return 0;
}

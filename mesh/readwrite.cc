#include "commands.h"

#include <cstdint>
#include <memory>

#include "filetexts.h"
#include "formats.h"
#include "hugepages.h"
#include "model3mf.h"
#include "stl.h"
#include "weld.h"

using namespace mesh;

namespace {

// A fresh column-major m x n matrix whose storage is not zeroed first: the
// caller writes every element. Octave's own constructor would touch every
// page once more than needed.
Matrix fresh (std::size_t m, std::size_t n, double *&data)
{
  const std::size_t count = m * n;
  if (count == 0)
    {
      data = nullptr;
      return Matrix (octave_idx_type (m), octave_idx_type (n));
    }
  std::allocator<double> alloc;
  data = alloc.allocate (count);
  hugepages (data, count * sizeof (double));
  try
    {
      // The array takes the block over and frees it with the same allocator.
      return Matrix (Array<double> (data, dim_vector (octave_idx_type (m), octave_idx_type (n))));
    }
  catch (...)
    {
      alloc.deallocate (data, count);
      throw;
    }
}

}

Matrix frommajor (const double *d, std::size_t count, std::size_t cols)
{
  const std::size_t m = count / cols;
  double *out;
  Matrix r = fresh (m, cols, out);
  for (std::size_t i = 0; i < m; i++)
    for (std::size_t k = 0; k < cols; k++)
      out[i + k * m] = d[i * cols + k];
  return r;
}

namespace {

Matrix colours (const bigvec<double> &rows)
{
  return rows.empty () ? Matrix () : frommajor (rows, 3);
}

Matrix faces (const bigvec<std::uint32_t> &tri)
{
  const std::size_t m = tri.size () / 3;
  double *d;
  Matrix out = fresh (m, 3, d);
  for (std::size_t i = 0; i < m; i++)
    {
      d[i] = tri[3 * i] + 1.0;
      d[i + m] = tri[3 * i + 1] + 1.0;
      d[i + 2 * m] = tri[3 * i + 2] + 1.0;
    }
  return out;
}

void warnnow (const std::string &text)
{
  warning ("%s", text.c_str ());
}

}

namespace cmd {

octave_value_list read (const arglist &args, const std::string &caller)
{
  const std::string path = args (2).string_value ();
  const std::string fmt = args (4).string_value ();
  // TOL is converted only once the file has been read.
  welded w = readwelded (fmt, path, caller, warnnow, [&] () { return args (3).double_value (); });
  // Each part is released once Octave holds its copy.
  const Matrix v = frommajor (w.vertices, 3);
  bigvec<double> ().swap (w.vertices);
  const Matrix f = faces (w.triangles);
  bigvec<std::uint32_t> ().swap (w.triangles);
  return ovl (v, f, colours (w.vertexcolours), colours (w.trianglecolours));
}

octave_value_list write (const arglist &args, const std::string &caller)
{
  const std::string path = args (2).string_value ();
  const Matrix v = args (3).matrix_value ();
  const Matrix f = args (4).matrix_value ();
  const Matrix vc = args (5).matrix_value ();
  const Matrix fc = args (6).matrix_value ();
  const std::string fmt = args (7).string_value ();
  const bool binary = args (8).bool_value ();
  // Every file is composed before the first is written; an OBJ file's
  // library comes first, and a library that fails leaves the OBJ unwritten.
  for (const outfile &o :
       writemesh (fmt, path, {view (v), view (f), view (vc), view (fc)}, binary, caller))
    putwhole (o.path, o.bytes, caller);
  return octave_value_list ();
}

octave_value_list alive (const arglist &, const std::string &caller)
{
  callererror (caller, "the alive command is for Windows only.");
}

}

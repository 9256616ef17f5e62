#include "facemesh.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace mesh {

namespace {

struct projection
{
  int a, b;   // the two axes kept
  double s;   // +1 when the polygon turns positively seen along the dropped axis

  double cross (const double *o, const double *u, const double *w) const
  {
    return s * ((u[a] - o[a]) * (w[b] - o[b]) - (u[b] - o[b]) * (w[a] - o[a]));
  }
};

// Ear clipping with a restart at the ring's start after every ear, then a
// fan of what is left; emits ring positions, three per triangle.
void triangulate (const std::vector<const double *> &q, std::vector<std::size_t> &out)
{
  const std::size_t m = q.size ();
  double n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < m; i++)
    {
      const double *p = q[i], *r = q[i + 1 == m ? 0 : i + 1];
      n[0] += (p[1] - r[1]) * (p[2] + r[2]);
      n[1] += (p[2] - r[2]) * (p[0] + r[0]);
      n[2] += (p[0] - r[0]) * (p[1] + r[1]);
    }
  int e = 0;
  if (std::fabs (n[1]) > std::fabs (n[0]))
    e = 1;
  if (std::fabs (n[2]) > std::fabs (n[e]))
    e = 2;
  const projection pr {(e + 1) % 3, (e + 2) % 3, n[e] > 0 ? 1.0 : -1.0};

  std::vector<std::size_t> ring (m);
  for (std::size_t i = 0; i < m; i++)
    ring[i] = i;

  if (! (n[e] == 0) && m >= 4)
    while (ring.size () > 3)
      {
        const std::size_t r = ring.size ();
        bool clipped = false;
        for (std::size_t j = 0; j < r && ! clipped; j++)
          {
            const std::size_t ia = ring[(j + r - 1) % r], ib = ring[j], id = ring[(j + 1) % r];
            const double *A = q[ia], *B = q[ib], *D = q[id];
            const double turn = pr.cross (A, B, D);
            if (turn <= 0)  // NaN counts as convex
              continue;
            bool ear = true;
            for (std::size_t k = 0; k < r && ear; k++)
              {
                const std::size_t iq = ring[k];
                if (iq == ia || iq == ib || iq == id)
                  continue;
                const double *Q = q[iq];
                if (pr.cross (A, B, Q) >= 0 && pr.cross (B, D, Q) >= 0 && pr.cross (D, A, Q) >= 0)
                  ear = false;
              }
            if (! ear)
              continue;
            out.insert (out.end (), {ia, ib, id});
            ring.erase (ring.begin () + static_cast<std::ptrdiff_t> (j));
            clipped = true;
          }
        if (! clipped)
          break;
      }
  for (std::size_t i = 2; i < ring.size (); i++)
    out.insert (out.end (), {ring[0], ring[i - 1], ring[i]});
}

}

meshread facemesh (const bigvec<double> &vertices, const bigvec<double> &vertexcolours,
                   const bigvec<std::int64_t> &indices, const bigvec<std::int64_t> &starts,
                   const bigvec<double> &facecolours, const std::string &caller)
{
  const std::uint64_t nv = vertices.size () / 3;
  for (const std::int64_t i : indices)
    if (std::uint64_t (i) >= nv)
      fail (says ("%s: a face of FILE refers to a vertex the file does not have.", caller.c_str ()));
  const std::size_t faces = starts.empty () ? 0 : starts.size () - 1;
  // The readers build starts; a broken one is our own fault, never a read
  // out of bounds.
  for (std::size_t k = 0; k < faces; k++)
    if (starts[k] < 0 || starts[k + 1] < starts[k])
      throw std::logic_error ("face starts out of order");
  if (faces > 0 && std::uint64_t (starts[faces]) > indices.size ())
    throw std::logic_error ("face starts past the indices");
  if (faces == 0 && nv > 0)
    fail (says ("%s: FILE has vertices but no faces.", caller.c_str ()));

  std::size_t triangles = 0;
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::int64_t m = starts[k + 1] - starts[k];
      if (m >= 3)
        triangles += std::size_t (m - 2);
    }
  const bool vcolours = ! vertexcolours.empty ();
  const bool fcolours = ! facecolours.empty ();
  meshread out;
  out.corners.reserve (9 * triangles);
  out.source.reserve (3 * triangles);
  if (vcolours)
    out.cornercolours.reserve (9 * triangles);
  if (fcolours)
    out.trianglecolours.reserve (3 * triangles);

  std::vector<const double *> q;
  std::vector<std::size_t> emitted;
  for (std::size_t k = 0; k < faces; k++)
    {
      const std::size_t first = std::size_t (starts[k]);
      const std::size_t m = std::size_t (starts[k + 1] - starts[k]);
      q.resize (m);
      for (std::size_t i = 0; i < m; i++)
        q[i] = &vertices[3 * std::size_t (indices[first + i])];
      emitted.clear ();
      triangulate (q, emitted);
      for (const std::size_t pos : emitted)
        {
          const std::size_t v = std::size_t (indices[first + pos]);
          out.corners.insert (out.corners.end (), &vertices[3 * v], &vertices[3 * v] + 3);
          out.source.push_back (std::int64_t (v));
          if (vcolours)
            out.cornercolours.insert (out.cornercolours.end (), &vertexcolours[3 * v],
                                      &vertexcolours[3 * v] + 3);
        }
      if (fcolours)
        for (std::size_t t = 0; t < emitted.size () / 3; t++)
          out.trianglecolours.insert (out.trianglecolours.end (), &facecolours[3 * k],
                                      &facecolours[3 * k] + 3);
    }
  return out;
}

std::string counted (std::uint64_t n, const char *one, const char *many)
{
  return std::to_string (n) + " " + (n == 1 ? one : many);
}

void leftout (std::uint64_t lines, std::uint64_t points, bool hasfaces,
              const std::string &caller, const warnsink &warn)
{
  if (lines == 0 && points == 0)
    return;
  std::string text;
  if (lines > 0)
    text = counted (lines, "line", "lines");
  if (points > 0)
    text += (text.empty () ? "" : " and ") + counted (points, "point", "points");
  if (! hasfaces)
    fail (says ("%s: FILE holds %s and no faces.", caller.c_str (), text.c_str ()));
  warn (says ("%s: FILE holds %s, which %s left out.", caller.c_str (), text.c_str (),
              lines + points == 1 ? "is" : "are"));
}

}

#include "weld.h"

#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t none = 0xffffffffu;

std::int64_t bits (double x)
{
  std::int64_t b;
  std::memcpy (&b, &x, sizeof b);
  return b;
}

// Exact key: the bit patterns, with -0 taken as +0.
key3 exactkey (const double *p)
{
  return {{p[0] == 0 ? 0 : bits (p[0]), p[1] == 0 ? 0 : bits (p[1]),
           p[2] == 0 ? 0 : bits (p[2])}};
}

// Grid cell of one coordinate. Past 2^62 cells apart, neighbouring doubles
// are hundreds of tolerances apart, so only an identical coordinate can
// weld: its bit pattern serves as the cell and nothing overflows.
std::int64_t cellof (double x, double tol)
{
  const double q = std::floor (x / tol);
  if (std::fabs (q) < 4611686018427387904.0)
    return static_cast<std::int64_t> (q);
  return bits (x);
}

key3 gridkey (const double *p, double tol)
{
  return {{cellof (p[0], tol), cellof (p[1], tol), cellof (p[2], tol)}};
}

std::size_t pow2at (std::size_t n)
{
  std::size_t c = 16;
  while (c < n)
    c <<= 1;
  return c;
}

// Open addressing over a well-mixed hash: each slot holds the high half of
// the hash as a tag and the entry number + 1 (0 for an empty slot).
class slots
{
public:
  explicit slots (std::size_t expect) : cap (pow2at (expect)), table (cap, 0) { }

  template <class Same>
  std::uint32_t find (std::uint64_t h, Same &&same) const
  {
    const std::uint64_t tag = h >> 32;
    for (std::size_t i = h & (cap - 1);; i = (i + 1) & (cap - 1))
      {
        const std::uint64_t s = table[i];
        if (s == 0)
          return none;
        if ((s >> 32) == tag && same (static_cast<std::uint32_t> (s) - 1))
          return static_cast<std::uint32_t> (s) - 1;
      }
  }

  // e must not be in the table yet; hashof (e) gives an entry's hash again
  // when the table grows.
  template <class Hashof>
  void add (std::uint64_t h, std::uint32_t e, Hashof &&hashof)
  {
    if (2 * (count + 1) > cap)
      grow (hashof);
    place (h, e);
    count++;
  }

private:
  void place (std::uint64_t h, std::uint32_t e)
  {
    std::size_t i = h & (cap - 1);
    while (table[i] != 0)
      i = (i + 1) & (cap - 1);
    table[i] = ((h >> 32) << 32) | (std::uint64_t (e) + 1);
  }

  template <class Hashof>
  void grow (Hashof &&hashof)
  {
    bigvec<std::uint64_t> old (cap * 2, 0);
    old.swap (table);
    cap *= 2;
    for (const std::uint64_t s : old)
      if (s != 0)
        {
          const std::uint32_t e = static_cast<std::uint32_t> (s) - 1;
          place (hashof (e), e);
        }
  }

  std::size_t cap;
  std::size_t count = 0;
  bigvec<std::uint64_t> table;
};

struct weldstate
{
  bigvec<double> &w;            // welded vertices, x y z each
  bigvec<std::uint32_t> &vertexof;

  std::uint32_t added (const double *p)
  {
    const std::size_t v = w.size () / 3;
    w.insert (w.end (), p, p + 3);
    return static_cast<std::uint32_t> (v);
  }
};

void weldexact (const bigvec<double> &c, std::size_t n, weldstate &st)
{
  // A closed mesh has about one vertex per six corners; the table grows
  // when a soup shares less.
  slots map (n / 2);
  const bigvec<double> &w = st.w;
  for (std::size_t k = 0; k < n; k++)
    {
      const double *p = &c[3 * k];
      const key3 key = exactkey (p);
      const std::uint64_t h = mixed (hash3 (key));
      std::uint32_t v = map.find (h, [&] (std::uint32_t e) {
        return exactkey (&w[3 * std::size_t (e)]) == key;
      });
      if (v == none)
        {
          v = st.added (p);
          map.add (h, v, [&] (std::uint32_t e) {
            return mixed (hash3 (exactkey (&w[3 * std::size_t (e)])));
          });
        }
      st.vertexof[k] = v;
    }
}

struct cell
{
  key3 key;
  std::uint32_t head, tail;
};

void weldgrid (const bigvec<double> &c, std::size_t n, double tol, weldstate &st)
{
  slots map (n / 2);
  std::vector<cell> cells;
  bigvec<std::uint32_t> next;  // the next vertex of the same cell
  const bigvec<double> &w = st.w;
  // A negative or NaN tolerance welds nothing; a corner with a NaN or
  // infinite coordinate is never within a finite tolerance of anything.
  const bool nothing = ! (tol > 0);
  for (std::size_t k = 0; k < n; k++)
    {
      const double *p = &c[3 * k];
      if (nothing || ! (std::isfinite (p[0]) && std::isfinite (p[1]) && std::isfinite (p[2])))
        {
          st.vertexof[k] = st.added (p);
          next.push_back (none);
          continue;
        }
      const key3 own = gridkey (p, tol);
      std::uint32_t found = none;
      for (int dx = -1; dx <= 1 && found == none; dx++)
        for (int dy = -1; dy <= 1 && found == none; dy++)
          for (int dz = -1; dz <= 1 && found == none; dz++)
            {
              // Wrap-around at the ends of the range only meets cells
              // whose vertices are far away.
              const key3 key = {{static_cast<std::int64_t> (std::uint64_t (own.w[0]) + std::uint64_t (dx)),
                                 static_cast<std::int64_t> (std::uint64_t (own.w[1]) + std::uint64_t (dy)),
                                 static_cast<std::int64_t> (std::uint64_t (own.w[2]) + std::uint64_t (dz))}};
              const std::uint32_t e = map.find (mixed (hash3 (key)), [&] (std::uint32_t i) {
                return cells[i].key == key;
              });
              if (e == none)
                continue;
              for (std::uint32_t v = cells[e].head; v != none; v = next[v])
                {
                  const double *q = &w[3 * std::size_t (v)];
                  if (std::hypot (p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= tol)
                    {
                      found = v;
                      break;
                    }
                }
            }
      if (found == none)
        {
          found = st.added (p);
          next.push_back (none);
          const std::uint64_t h = mixed (hash3 (own));
          const std::uint32_t e = map.find (h, [&] (std::uint32_t i) { return cells[i].key == own; });
          if (e == none)
            {
              cells.push_back ({own, found, found});
              map.add (h, static_cast<std::uint32_t> (cells.size () - 1), [&] (std::uint32_t i) {
                return mixed (hash3 (cells[i].key));
              });
            }
          else
            {
              next[cells[e].tail] = found;
              cells[e].tail = found;
            }
        }
      st.vertexof[k] = found;
    }
}

// Mean colour per vertex over the distinct (vertex, file vertex) pairs.
void vertexcolours (const meshread &soup, const bigvec<std::uint32_t> &vertexof,
                    std::size_t nv, bigvec<double> &vc)
{
  const std::size_t n = vertexof.size ();
  vc.assign (3 * nv, 0.0);
  std::vector<std::uint32_t> count (nv, 0);
  const bool sourced = soup.source.size () == n;
  // The welded vertex first seen with each file vertex, + 1; a file vertex
  // met again with another welded vertex goes to the general set.
  std::vector<std::uint32_t> first (n, 0);
  struct pairhash
  {
    std::size_t operator() (const std::pair<std::int64_t, std::uint32_t> &p) const
    { return mixed (std::uint64_t (p.first) ^ (std::uint64_t (p.second) << 1)); }
  };
  std::unordered_set<std::pair<std::int64_t, std::uint32_t>, pairhash> seen;
  for (std::size_t c = 0; c < n; c++)
    {
      const std::uint32_t v = vertexof[c];
      const std::int64_t s = sourced ? soup.source[c] : std::int64_t (c);
      bool fresh;
      if (s >= 0 && std::uint64_t (s) < n)
        {
          std::uint32_t &f = first[std::size_t (s)];
          if (f == 0)
            {
              f = v + 1;
              fresh = true;
            }
          else if (f == v + 1)
            fresh = false;
          else
            fresh = seen.insert ({s, v}).second;
        }
      else
        fresh = seen.insert ({s, v}).second;
      if (! fresh)
        continue;
      for (int i = 0; i < 3; i++)
        vc[3 * std::size_t (v) + i] += soup.cornercolours[3 * c + i];
      count[v]++;
    }
  for (std::size_t v = 0; v < nv; v++)
    if (count[v] > 0)
      for (int i = 0; i < 3; i++)
        vc[3 * v + i] /= count[v];
}

}

std::uint64_t hash3 (const key3 &k)
{
  std::uint64_t h = 0x14650fb0739d0383ULL;
  for (const std::int64_t w : k.w)
    h ^= std::uint64_t (w) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

welded weld (const meshread &soup, double tol)
{
  const std::size_t n = soup.corners.size () / 3;
  // Vertex numbers are 32-bit: far beyond any mesh that fits in memory.
  if (n >= none)
    throw std::bad_alloc ();
  welded out;
  bigvec<std::uint32_t> vertexof (n);
  out.vertices.reserve (3 * (n / 4 + 16));
  weldstate st {out.vertices, vertexof};
  if (tol == 0)
    weldexact (soup.corners, n, st);
  else
    weldgrid (soup.corners, n, tol, st);

  const std::size_t nt = n / 3;
  const bool tcolours = soup.trianglecolours.size () == 3 * nt && nt > 0;
  out.triangles.reserve (3 * nt);
  if (tcolours)
    out.trianglecolours.reserve (3 * nt);
  for (std::size_t t = 0; t < nt; t++)
    {
      const std::uint32_t a = vertexof[3 * t], b = vertexof[3 * t + 1], c = vertexof[3 * t + 2];
      if (a == b || b == c || a == c)
        continue;
      out.triangles.insert (out.triangles.end (), {a, b, c});
      if (tcolours)
        out.trianglecolours.insert (out.trianglecolours.end (), &soup.trianglecolours[3 * t],
                                    &soup.trianglecolours[3 * t] + 3);
    }
  if (n > 0 && soup.cornercolours.size () == 3 * n)
    vertexcolours (soup, vertexof, out.vertices.size () / 3, out.vertexcolours);
  return out;
}

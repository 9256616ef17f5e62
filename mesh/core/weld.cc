#include "weld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mesh {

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
  return {{p[0] == 0 ? 0 : bits (p[0]), p[1] == 0 ? 0 : bits (p[1]), p[2] == 0 ? 0 : bits (p[2])}};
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

// Open addressing over a well-mixed hash; a slot holds an entry number + 1
// (0 for an empty slot), compared through the caller's test. Four bytes a
// slot keep the table in cache: it is probed once per corner.
class slots
{
public:
  explicit slots (std::size_t expect) : cap (pow2at (2 * expect)), table (cap, 0) { }

  template <class Same>
  std::uint32_t find (std::uint64_t h, Same &&same) const
  {
    for (std::size_t i = h & (cap - 1);; i = (i + 1) & (cap - 1))
      {
        const std::uint32_t s = table[i];
        if (s == 0)
          return none;
        if (same (s - 1))
          return s - 1;
      }
  }

  // Asks for the slot of hash h ahead of its use: each probe of a large
  // table is a cache miss, and hiding it is most of the welding's time.
  void prefetch (std::uint64_t h) const { __builtin_prefetch (&table[h & (cap - 1)]); }
  // The entry in h's first slot, or none: a guess for prefetching only.
  std::uint32_t first (std::uint64_t h) const { return table[h & (cap - 1)] - 1; }

  // e must not be in the table yet; hashof (e) gives an entry's hash again
  // when the table grows, which keeps it at most half full.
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
    table[i] = e + 1;
  }

  template <class Hashof>
  void grow (Hashof &&hashof)
  {
    bigvec<std::uint32_t> old (cap * 2, 0);
    old.swap (table);
    cap *= 2;
    for (const std::uint32_t s : old)
      if (s != 0)
        place (hashof (s - 1), s - 1);
  }

  std::size_t cap;
  std::size_t count = 0;
  bigvec<std::uint32_t> table;
};

// The welded vertices and, per corner, the vertex it became.
struct weldstate
{
  bigvec<double> &w;  // x y z per vertex
  std::uint32_t added (const double *p)
  {
    const std::size_t v = w.size () / 3;
    w.push_back (p[0]);
    w.push_back (p[1]);
    w.push_back (p[2]);
    return static_cast<std::uint32_t> (v);
  }
};

// A closed mesh has about one vertex per six corners; the tables start at
// twice that and grow when a soup shares less.
std::size_t expected (std::size_t corners)
{
  return corners / 6;
}

// One corner's coordinates, copied out of whatever holds the soup.
struct xyz
{
  double v[3];
};

// The soup as rows of doubles.
struct doublerows
{
  const double *c;
  xyz operator() (std::size_t k) const { return {{c[3 * k], c[3 * k + 1], c[3 * k + 2]}}; }
};

// The soup as little-endian float32 triples in fixed-size records, three
// corners to a record: the file's own bytes, with no soup of doubles beside.
struct floatrecords
{
  const unsigned char *first;
  std::size_t stride;
  static double f32 (const unsigned char *b)
  {
    const std::uint32_t u = std::uint32_t (b[0]) | std::uint32_t (b[1]) << 8
                            | std::uint32_t (b[2]) << 16 | std::uint32_t (b[3]) << 24;
    float f;
    std::memcpy (&f, &u, sizeof f);
    return f;
  }
  xyz operator() (std::size_t k) const
  {
    const unsigned char *b = first + k / 3 * stride + k % 3 * 12;
    return {{f32 (b), f32 (b + 4), f32 (b + 8)}};
  }
};

// A mesh's corners by file vertex: corner k is vertex at[k] of rows.
struct indexedrows
{
  const double *rows;
  std::size_t count;  // rows
  const std::int64_t *at;
  xyz operator() (std::size_t k) const
  {
    const double *p = rows + 3 * std::size_t (at[k]);
    return {{p[0], p[1], p[2]}};
  }
};

// Where the colours of the welded corners come from: each may be null.
struct colouring
{
  const double *triangles;     // r, g, b per triangle
  const double *corners;       // r, g, b per corner
  const std::int64_t *source;  // file vertex per corner
  const double *vertices;      // r, g, b per file vertex, read through source
  const double *of (std::size_t c) const
  {
    return corners ? corners + 3 * c : vertices + 3 * std::size_t (source[c]);
  }
};

// The soup as corners computed on demand. Exact welding asks for each
// corner twice, a few corners apart: the last few are kept.
struct computed
{
  const std::function<void (std::size_t, double *)> &corner;
  static constexpr std::size_t kept = 64;
  mutable std::size_t which[kept];
  mutable xyz at[kept];
  explicit computed (const std::function<void (std::size_t, double *)> &c) : corner (c)
  {
    std::fill (which, which + kept, std::size_t (-1));
  }
  xyz operator() (std::size_t k) const
  {
    const std::size_t i = k % kept;
    if (which[i] != k)
      {
        corner (k, at[i].v);
        which[i] = k;
      }
    return at[i];
  }
};

// The vertex equal to p (key its exact key, h its hash), added to the
// welded vertices when there is none yet.
std::uint32_t findoradd (slots &map, std::uint64_t h, const double *p, const key3 &key,
                         weldstate &st)
{
  const bigvec<double> &w = st.w;
  std::uint32_t v = map.find (h, [&] (std::uint32_t e) {
    const double *q = &w[3 * std::size_t (e)];
    // Equal numbers have equal keys (zeros included); NaNs by their bits.
    if (q[0] == p[0] && q[1] == p[1] && q[2] == p[2])
      return true;
    return exactkey (q) == key;
  });
  if (v == none)
    {
      v = st.added (p);
      map.add (
        h, v, [&] (std::uint32_t e) { return mixed (hash3 (exactkey (&w[3 * std::size_t (e)]))); });
    }
  return v;
}

template <class Source, class Vertexof>
void weldexact (const Source &c, std::size_t n, weldstate &st, Vertexof &&vertexof)
{
  slots map (expected (n));
  const bigvec<double> &w = st.w;
  // Hashes are computed a few corners ahead so that their slots can be
  // fetched while earlier corners are welded.
  constexpr std::size_t ahead = 16;
  std::uint64_t hashes[ahead];
  for (std::size_t k = 0; k < std::min (ahead, n); k++)
    {
      hashes[k] = mixed (hash3 (exactkey (c (k).v)));
      map.prefetch (hashes[k]);
    }
  for (std::size_t k = 0; k < n; k++)
    {
      const xyz at = c (k);
      const double *p = at.v;
      const key3 key = exactkey (p);
      const std::uint64_t h = hashes[k % ahead];
      // Half way: the slot has arrived, fetch the vertex it names.
      if (k + ahead / 2 < n)
        {
          const std::uint32_t guess = map.first (hashes[(k + ahead / 2) % ahead]);
          if (guess != none)
            __builtin_prefetch (w.data () + 3 * std::size_t (guess));
        }
      if (k + ahead < n)
        {
          const std::uint64_t later = mixed (hash3 (exactkey (c (k + ahead).v)));
          hashes[k % ahead] = later;
          map.prefetch (later);
        }
      vertexof (k, findoradd (map, h, p, key, st));
    }
}

// Exact welding of a mesh's corners by file vertex: equal numbers weld to
// one vertex, so a file vertex becomes the same vertex at every corner that
// uses it, and only its first corner probes the table (one in six on a
// closed mesh).
template <class Vertexof>
void weldexact (const indexedrows &c, std::size_t n, weldstate &st, Vertexof &&vertexof)
{
  slots map (expected (n));
  bigvec<std::uint32_t> became (c.count);
  std::fill (became.begin (), became.end (), none);
  // As in the soup's welding: slots fetched a few corners ahead, but only
  // for file vertices not met yet.
  constexpr std::size_t ahead = 16;
  std::uint64_t hashes[ahead];
  auto fetch = [&] (std::size_t k) {
    if (became[std::size_t (c.at[k])] != none)
      return;
    hashes[k % ahead] = mixed (hash3 (exactkey (c (k).v)));
    map.prefetch (hashes[k % ahead]);
  };
  for (std::size_t k = 0; k < std::min (ahead, n); k++)
    fetch (k);
  for (std::size_t k = 0; k < n; k++)
    {
      std::uint32_t &was = became[std::size_t (c.at[k])];
      std::uint32_t v = was;
      if (v == none)
        {
          const xyz at = c (k);
          const double *p = at.v;
          // Fetched when it was seen ahead: no corner between can have met
          // this file vertex, or was would be set.
          v = findoradd (map, hashes[k % ahead], p, exactkey (p), st);
          was = v;
        }
      if (k + ahead < n)
        fetch (k + ahead);
      vertexof (k, v);
    }
}

struct cell
{
  key3 key;
  std::uint32_t head, tail;
};

// Which cells may exist, by a cheap linear hash of their key: most of the
// 27 neighbours of a corner are empty, and a bit here is far cheaper to
// look at than a probe of the cell table.
class cellbits
{
public:
  explicit cellbits (std::size_t cells) { resize (cells); }

  static std::uint64_t base (const key3 &k)
  {
    return std::uint64_t (k.w[0]) * kx + std::uint64_t (k.w[1]) * ky + std::uint64_t (k.w[2]) * kz;
  }
  static std::uint64_t step (int dx, int dy, int dz)
  {
    return std::uint64_t (std::int64_t (dx)) * kx + std::uint64_t (std::int64_t (dy)) * ky
           + std::uint64_t (std::int64_t (dz)) * kz;
  }
  bool maybe (std::uint64_t h) const
  {
    const std::uint64_t i = (h * 0x9e3779b97f4a7c15ULL) >> shift;
    return (bits[i >> 6] >> (i & 63)) & 1;
  }
  void set (std::uint64_t h)
  {
    const std::uint64_t i = (h * 0x9e3779b97f4a7c15ULL) >> shift;
    bits[i >> 6] |= std::uint64_t (1) << (i & 63);
  }
  // Keeps at most one cell in 8 bits; refills from the cells when it grows.
  bool full (std::size_t cells) const { return 8 * cells > (bits.size () << 6); }
  void resize (std::size_t cells)
  {
    std::size_t n = 1 << 12;
    shift = 52;
    while (n < 16 * cells)
      {
        n <<= 1;
        shift--;
      }
    bits.assign (n / 64, 0);
  }

private:
  static constexpr std::uint64_t kx = 0x8cb92ba72f3d8dd7ULL;
  static constexpr std::uint64_t ky = 0xd6e8feb86659fd93ULL;
  static constexpr std::uint64_t kz = 0xa0761d6478bd642fULL;
  bigvec<std::uint64_t> bits;
  int shift;
};

template <class Source, class Vertexof>
void weldgrid (const Source &c, std::size_t n, double tol, weldstate &st, Vertexof &&vertexof)
{
  slots map (expected (n));
  cellbits some (expected (n));
  std::vector<cell> cells;
  bigvec<std::uint32_t> next;  // the next vertex of the same cell
  const bigvec<double> &w = st.w;
  std::uint64_t steps[27];
  for (int dx = -1, i = 0; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++)
      for (int dz = -1; dz <= 1; dz++)
        steps[i++] = cellbits::step (dx, dy, dz);
  // A negative or NaN tolerance welds nothing; a corner with a NaN or
  // infinite coordinate is never within a finite tolerance of anything.
  const bool nothing = ! (tol > 0);
  for (std::size_t k = 0; k < n; k++)
    {
      const xyz at = c (k);
      const double *p = at.v;
      if (nothing || ! (std::isfinite (p[0]) && std::isfinite (p[1]) && std::isfinite (p[2])))
        {
          vertexof (k, st.added (p));
          next.push_back (none);
          continue;
        }
      const key3 own = gridkey (p, tol);
      const std::uint64_t b = cellbits::base (own);
      std::uint32_t found = none;
      // dx outermost, dz innermost; the first vertex within tol wins.
      for (int i = 0; i < 27 && found == none; i++)
        {
          if (! some.maybe (b + steps[i]))
            continue;
          const int dx = i / 9 - 1, dy = i / 3 % 3 - 1, dz = i % 3 - 1;
          // Wrap-around at the ends of the range only meets cells whose
          // vertices are far away.
          const key3 key = {{static_cast<std::int64_t> (std::uint64_t (own.w[0])
                                                        + std::uint64_t (std::int64_t (dx))),
                             static_cast<std::int64_t> (std::uint64_t (own.w[1])
                                                        + std::uint64_t (std::int64_t (dy))),
                             static_cast<std::int64_t> (std::uint64_t (own.w[2])
                                                        + std::uint64_t (std::int64_t (dz)))}};
          const std::uint32_t e =
            map.find (mixed (hash3 (key)), [&] (std::uint32_t j) { return cells[j].key == key; });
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
          const std::uint32_t e =
            map.find (h, [&] (std::uint32_t j) { return cells[j].key == own; });
          if (e == none)
            {
              cells.push_back ({own, found, found});
              map.add (h, static_cast<std::uint32_t> (cells.size () - 1),
                       [&] (std::uint32_t j) { return mixed (hash3 (cells[j].key)); });
              if (some.full (cells.size ()))
                {
                  some.resize (2 * cells.size ());
                  for (const cell &x : cells)
                    some.set (cellbits::base (x.key));
                }
              else
                some.set (b);
            }
          else
            {
              next[cells[e].tail] = found;
              cells[e].tail = found;
            }
        }
      vertexof (k, found);
    }
}

// Mean colour per vertex over the distinct (vertex, file vertex) pairs.
void vertexcolours (const colouring &col, const bigvec<std::uint32_t> &vertexof, std::size_t nv,
                    bigvec<double> &vc)
{
  const std::size_t n = vertexof.size ();
  vc.assign (3 * nv, 0.0);
  std::vector<std::uint32_t> count (nv, 0);
  const bool sourced = col.source != nullptr;
  // The welded vertex first seen with each file vertex, + 1; a file vertex
  // met again with another welded vertex goes to the general set.
  std::vector<std::uint32_t> first (n, 0);
  struct pairhash
  {
    std::size_t operator() (const std::pair<std::int64_t, std::uint32_t> &p) const
    {
      return mixed (std::uint64_t (p.first) ^ (std::uint64_t (p.second) << 1));
    }
  };
  std::unordered_set<std::pair<std::int64_t, std::uint32_t>, pairhash> seen;
  for (std::size_t c = 0; c < n; c++)
    {
      const std::uint32_t v = vertexof[c];
      const std::int64_t s = sourced ? col.source[c] : std::int64_t (c);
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
      const double *rgb = col.of (c);
      for (int i = 0; i < 3; i++)
        vc[3 * std::size_t (v) + i] += rgb[i];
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

namespace {

// The colours of a soup of n corners, those it has.
colouring soupcolours (const meshread &soup, std::size_t n)
{
  const std::size_t nt = n / 3;
  colouring col {};
  if (soup.trianglecolours.size () == 3 * nt && nt > 0)
    col.triangles = soup.trianglecolours.data ();
  if (n > 0 && soup.cornercolours.size () == 3 * n)
    col.corners = soup.cornercolours.data ();
  if (soup.source.size () == n)
    col.source = soup.source.data ();
  return col;
}

// Welds n corners read through c, coloured as col gives.
template <class Source>
welded weldfrom (const Source &c, std::size_t n, const colouring &col, double tol)
{
  // Vertex numbers are 32-bit: far beyond any mesh that fits in memory.
  if (n >= none)
    throw std::bad_alloc ();
  welded out;
  const std::size_t nt = n / 3;
  out.vertices.reserve (3 * (expected (n) + 16));
  const bool tcolours = col.triangles != nullptr;
  const bool vcolours = col.corners != nullptr || col.vertices != nullptr;
  if (tcolours)
    out.trianglecolours.reserve (3 * nt);
  // Triangles are kept as their corners arrive; the corners' vertices are
  // only stored for the colours.
  bigvec<std::uint32_t> vertexof (vcolours ? n : 0);
  out.triangles.resize (3 * nt);
  std::uint32_t *kept = out.triangles.data ();
  std::uint32_t tri[3];
  auto corner = [&] (std::size_t k, std::uint32_t v) {
    if (vcolours)
      vertexof[k] = v;
    const std::size_t r = k % 3;
    tri[r] = v;
    if (r != 2 || tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
      return;
    kept[0] = tri[0];
    kept[1] = tri[1];
    kept[2] = tri[2];
    kept += 3;
    if (tcolours)
      out.trianglecolours.insert (out.trianglecolours.end (), col.triangles + (k - 2),
                                  col.triangles + (k - 2) + 3);
  };
  weldstate st {out.vertices};
  if (tol == 0)
    weldexact (c, n, st, corner);
  else
    weldgrid (c, n, tol, st, corner);
  out.triangles.resize (std::size_t (kept - out.triangles.data ()));
  if (vcolours)
    vertexcolours (col, vertexof, out.vertices.size () / 3, out.vertexcolours);
  return out;
}

}

welded weld (const meshread &soup, double tol)
{
  const std::size_t n = soup.corners.size () / 3;
  return weldfrom (doublerows {soup.corners.data ()}, n, soupcolours (soup, n), tol);
}

welded weldindexed (const bigvec<double> &vertices, const bigvec<double> &vertexcolours,
                    const bigvec<std::int64_t> &corners, const bigvec<double> &trianglecolours,
                    double tol)
{
  const std::size_t n = corners.size (), nt = n / 3;
  colouring col {};
  if (trianglecolours.size () == 3 * nt && nt > 0)
    col.triangles = trianglecolours.data ();
  if (n > 0 && vertexcolours.size () == vertices.size ())
    col.vertices = vertexcolours.data ();
  col.source = corners.data ();
  return weldfrom (indexedrows {vertices.data (), vertices.size () / 3, corners.data ()}, n, col,
                   tol);
}

welded weldfloats (const char *first, std::size_t triangles, std::size_t stride, double tol)
{
  // Corner numbers must not wrap before the 32-bit check in weldfrom.
  if (triangles > std::size_t (-1) / 3)
    throw std::bad_alloc ();
  return weldfrom (floatrecords {reinterpret_cast<const unsigned char *> (first), stride},
                   3 * triangles, colouring {}, tol);
}

welded weldcorners (std::size_t n, const std::function<void (std::size_t, double *)> &corner,
                    const meshread &soup, double tol)
{
  return weldfrom (computed (corner), n, soupcolours (soup, n), tol);
}

}

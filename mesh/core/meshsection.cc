/*
 * Cuts a triangle mesh with the plane z = 0 and returns closed regions with holes plus the chains
 * that stay open. The section function at the end runs the steps in a fixed order: triangles
 * become segments between numbered cut points, the segments are walked into chains, open chain
 * ends within gap are joined, loops are cleaned, and loops that cross or touch are set apart
 * before the rest are nested. Up to the walk everything works on point numbers, so connectivity
 * never depends on comparing coordinates; afterwards only coordinates are used. Tolerances scale
 * with the largest finite coordinate.
 */
#include "meshsection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "weld.h"

namespace mesh {

namespace {

// Marks "no index yet" in vertex numbers, chain partners and loop parents; no real index reaches
// this value.
const std::size_t none = std::numeric_limits<std::size_t>::max ();

using edge = std::pair<std::size_t, std::size_t>;

// Puts the smaller index first, so an edge compares equal whichever way the triangles on either
// side run along it.
edge ordered (std::size_t a, std::size_t b)
{
  return a < b ? edge {a, b} : edge {b, a};
}

// Multiplies one index before the exclusive or, since a plain one would give (1, 2) and (4, 7) the
// same value, 3. Collisions cost only time, as the map still compares the pairs.
struct edgehash
{
  std::size_t operator() (const edge &e) const
  {
    return std::size_t (mixed (std::uint64_t (e.first) * 0x9e3779b97f4a7c15ULL ^ e.second));
  }
};

// The points of the cut, each made once: mesh vertices on the plane and
// crossed mesh edges, numbered by first use.
struct cutpoints
{
  matview v;
  std::vector<pt> pts;
  // One entry per mesh vertex, none until the vertex is first used; it must be sized to v.rows
  // before vertex is called.
  std::vector<std::size_t> ofvertex;
  std::unordered_map<edge, std::size_t, edgehash> ofedge;

  // Returns the cut point for a mesh vertex, dropping its z: a vertex within the tolerance of the
  // plane counts as lying on it.
  std::size_t vertex (std::size_t i)
  {
    if (ofvertex[i] == none)
      {
        ofvertex[i] = pts.size ();
        pts.push_back ({v (i, 0), v (i, 1)});
      }
    return ofvertex[i];
  }

  // Returns the cut point where edge i-j passes through the plane. The two ends must lie strictly
  // on opposite sides, which also keeps the divisor below from being zero.
  std::size_t crossing (std::size_t i, std::size_t j)
  {
    // With a fixed order both triangles on the edge look up the same key, and so get the same
    // point number.
    if (j < i)
      std::swap (i, j);
    auto [at, fresh] = ofedge.try_emplace ({i, j}, pts.size ());
    if (fresh)
      {
        // Fraction of the way from i to j at which z reaches 0: heights 3 and -1 give 3 / 4 =
        // 0.75.
        const double t = v (i, 2) / (v (i, 2) - v (j, 2));
        pts.push_back (
          {v (i, 0) + t * (v (j, 0) - v (i, 0)), v (i, 1) + t * (v (j, 1) - v (i, 1))});
      }
    return at->second;
  }
};

// Signed area, positive for a counter-clockwise loop. Starting j at the last point includes the
// closing edge, so loops must not repeat their first point. The unit square sums to 2 and gives 1.
double shoelace (const std::vector<pt> &p)
{
  double s = 0;
  for (std::size_t i = 0, j = p.size () - 1; i < p.size (); j = i++)
    s += cross (p[j], p[i]);
  return s / 2;
}

double perimeter (const std::vector<pt> &p)
{
  double s = 0;
  for (std::size_t i = 0, j = p.size () - 1; i < p.size (); j = i++)
    s += dist (p[j], p[i]);
  return s;
}

// Segments of the cut: triangles that cross the plane, then the faces that
// lie in it, taken from the side the rest of the mesh leaves open.
std::vector<edge> segments (cutpoints &cp, const std::vector<std::size_t> &tri, double tol)
{
  const matview &v = cp.v;
  // Vertices are sorted once into below (-1), on (0) and above (1), so all triangles sharing a
  // vertex agree about it.
  std::vector<signed char> side (v.rows);
  for (std::size_t i = 0; i < v.rows; i++)
    {
      const double z = v (i, 2);
      side[i] = std::abs (z) <= tol ? 0 : z > tol ? 1 : -1;
    }
  auto finite = [&] (std::size_t i) {
    return std::isfinite (v (i, 0)) && std::isfinite (v (i, 1)) && std::isfinite (v (i, 2));
  };

  const std::size_t m = tri.size () / 3;
  // Pairs of edge and triangle, for triangles with at least two vertices on the plane; sorted
  // later so that flat patches can find their neighbours.
  std::vector<std::pair<edge, std::size_t>> index;
  std::vector<std::size_t> flat;
  std::vector<char> isflat (m);
  std::vector<edge> segs;
  for (std::size_t t = 0; t < m; t++)
    {
      const std::size_t *c = &tri[3 * t];
      if (! finite (c[0]) || ! finite (c[1]) || ! finite (c[2]))
        continue;
      const int on = (side[c[0]] == 0) + (side[c[1]] == 0) + (side[c[2]] == 0);
      if (on >= 2)
        for (int k = 0; k < 3; k++)
          index.push_back ({ordered (c[k], c[(k + 1) % 3]), t});
      if (on == 3)
        {
          flat.push_back (t);
          isflat[t] = 1;
          continue;
        }
      // A vertex on the plane counts as above here. An edge lying in the plane is therefore given
      // by the triangle below it and not by the one above, so a wall passing through the plane
      // yields that edge once.
      const int below = (side[c[0]] < 0) + (side[c[1]] < 0) + (side[c[2]] < 0);
      if (below == 0 || below == 3)
        continue;
      // A triangle with vertices on both sides of this test has two edges that change side, and
      // each gives one end of the segment.
      std::size_t got[2];
      int k = 0;
      for (int e = 0; e < 3 && k < 2; e++)
        {
          const std::size_t i = c[e], j = c[(e + 1) % 3];
          if ((side[i] < 0) == (side[j] < 0))
            continue;
          if (side[i] != 0 && side[j] != 0)
            got[k++] = cp.crossing (i, j);
          else
            got[k++] = cp.vertex (side[i] == 0 ? i : j);
        }
      // With one vertex on the plane and two below, both edges give that same vertex: the triangle
      // only touches the plane and adds nothing.
      if (k == 2 && got[0] != got[1])
        segs.push_back (ordered (got[0], got[1]));
    }

  std::stable_sort (index.begin (), index.end (),
                    [] (const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<char> assigned (m);
  std::vector<std::size_t> stack, members;
  // Flood fill over flat triangles that share edges; each connected patch is taken or left as a
  // whole.
  for (const std::size_t seed : flat)
    {
      if (assigned[seed])
        continue;
      assigned[seed] = 1;
      stack.assign (1, seed);
      members.assign (1, seed);
      // Side of the first neighbour found that leaves the plane; 0 while there is none.
      int patchside = 0;
      while (! stack.empty ())
        {
          const std::size_t *c = &tri[3 * stack.back ()];
          stack.pop_back ();
          for (int k = 0; k < 3; k++)
            {
              const edge e = ordered (c[k], c[(k + 1) % 3]);
              auto at =
                std::lower_bound (index.begin (), index.end (), e,
                                  [] (const auto &a, const edge &b) { return a.first < b; });
              for (; at != index.end () && at->first == e; ++at)
                {
                  const std::size_t u = at->second;
                  if (isflat[u])
                    {
                      if (! assigned[u])
                        {
                          assigned[u] = 1;
                          stack.push_back (u);
                          members.push_back (u);
                        }
                    }
                  else if (patchside == 0)
                    {
                      const std::size_t *d = &tri[3 * u];
                      // A triangle that shares an in-plane edge but is not flat has exactly one
                      // vertex off the plane; this picks it.
                      const std::size_t off = side[d[2]] ? d[2] : side[d[1]] ? d[1] : d[0];
                      patchside = side[off];
                    }
                }
            }
        }
      // With the mesh above, the neighbours gave no segments, so the patch must supply its own
      // border. With the mesh below, the neighbours have already given that border, and adding it
      // again would cancel it.
      bool take = patchside > 0;
      if (patchside == 0)
        {
          const std::size_t *c = &tri[3 * seed];
          const pt a {v (c[0], 0), v (c[0], 1)};
          // A patch with no neighbour off the plane is decided by its first triangle: taken if it
          // runs clockwise seen from above, so of two separate sheets facing opposite ways only
          // one counts.
          take = cross (pt {v (c[1], 0), v (c[1], 1)} - a, pt {v (c[2], 0), v (c[2], 1)} - a) < 0;
        }
      if (! take)
        continue;
      for (const std::size_t u : members)
        for (int k = 0; k < 3; k++)
          {
            const std::size_t i = tri[3 * u + k], j = tri[3 * u + (k + 1) % 3];
            // Ends with equal x and y, which may differ in z within the tolerance, would make a
            // segment of no length.
            if (v (i, 0) == v (j, 0) && v (i, 1) == v (j, 1))
              continue;
            const std::size_t p = cp.vertex (i), q = cp.vertex (j);
            if (p != q)
              segs.push_back (ordered (p, q));
          }
    }

  // Edges made twice (inner edges of a patch, an edge two triangles gave)
  // cancel: an odd run keeps one.
  std::sort (segs.begin (), segs.end ());
  // Sorting has put equal segments side by side: a run of 2 vanishes, a run of 3 leaves one.
  std::vector<edge> kept;
  for (std::size_t i = 0; i < segs.size ();)
    {
      std::size_t j = i;
      while (j < segs.size () && segs[j] == segs[i])
        j++;
      if ((j - i) % 2)
        kept.push_back (segs[i]);
      i = j;
    }
  return kept;
}

// Chains of cut point numbers. Open ones list both ends; closed ones leave out the repeated first
// point.
struct chains
{
  std::vector<std::vector<std::size_t>> open, closed;
};

// Walks along the segments: first from every end point, then around loops.
chains walk (std::size_t npts, const std::vector<edge> &segs)
{
  // The segments at point p are list[first[p]] up to list[first[p + 1]]: counts are stored one
  // place ahead, then summed. Each segment is listed under both its ends.
  std::vector<std::size_t> first (npts + 1), list (2 * segs.size ());
  for (const edge &s : segs)
    {
      first[s.first + 1]++;
      first[s.second + 1]++;
    }
  for (std::size_t p = 0; p < npts; p++)
    first[p + 1] += first[p];
  std::vector<std::size_t> cursor (first.begin (), first.end () - 1);
  for (std::size_t s = 0; s < segs.size (); s++)
    {
      list[cursor[segs[s].first]++] = s;
      list[cursor[segs[s].second]++] = s;
    }
  // Filling the list moved each cursor to the end of its range; the walk needs them back at the
  // start.
  std::copy (first.begin (), first.end () - 1, cursor.begin ());
  std::vector<char> walked (segs.size ());

  // Follows unwalked segments from p, beginning with s, until a point has none left. Where more
  // than two segments meet it takes the first unwalked one and goes on.
  auto from = [&] (std::size_t p, std::size_t s) {
    std::vector<std::size_t> c {p};
    while (s != none)
      {
        walked[s] = 1;
        p = segs[s].first == p ? segs[s].second : segs[s].first;
        c.push_back (p);
        // Cursors only move forward, so even a point with many segments is scanned once over the
        // whole walk.
        while (cursor[p] < first[p + 1] && walked[list[cursor[p]]])
          cursor[p]++;
        s = cursor[p] < first[p + 1] ? list[cursor[p]] : none;
      }
    return c;
  };

  chains out;
  // Points with a single segment must go first; otherwise a loop walk could start in the middle of
  // an open chain and split it.
  for (std::size_t p = 0; p < npts; p++)
    if (first[p + 1] - first[p] == 1 && ! walked[list[first[p]]])
      out.open.push_back (from (p, list[first[p]]));
  for (std::size_t s = 0; s < segs.size (); s++)
    if (! walked[s])
      {
        std::vector<std::size_t> c = from (segs[s].first, s);
        // A walk can also stop elsewhere, at a point where an odd number of segments meet; that
        // chain is open.
        if (c.back () == c.front ())
          {
            c.pop_back ();
            out.closed.push_back (std::move (c));
          }
        else
          out.open.push_back (std::move (c));
      }
  return out;
}

// A grid cell index along one axis: floor (c / gap). Past 2^62 cells the
// coordinates' spacing exceeds gap, so only equal coordinates can be within
// gap: the coordinate's own bits name the cell, and no neighbour is searched.
std::int64_t cellof (double c, double gap, bool &exact)
{
  // Floor, not truncation, keeps the cells around zero the same width: with gap 1, 0.5 falls in
  // cell 0 and -0.5 in cell -1.
  const double q = std::floor (c / gap);
  exact = ! (std::abs (q) < 4.6e18);
  if (! exact)
    return std::int64_t (q);
  std::int64_t bits;
  std::memcpy (&bits, &c, sizeof bits);
  return bits;
}

// Pairs of open chain ends within gap, the nearest joined first. Ends are
// numbered 2k (start of chain k) and 2k + 1 (its end).
std::vector<std::size_t> partners (const std::vector<std::vector<pt>> &open, double gap)
{
  const std::size_t ends = 2 * open.size ();
  std::vector<std::size_t> partner (ends, none);
  // A gap of zero, below zero or NaN joins nothing.
  if (! (gap > 0))
    return partner;
  auto at = [&] (std::size_t e) { return e % 2 ? open[e / 2].back () : open[e / 2].front (); };

  std::vector<key3> keys (ends);
  std::vector<std::pair<std::uint64_t, std::size_t>> cells (ends);
  for (std::size_t e = 0; e < ends; e++)
    {
      bool ex, ey;
      const pt p = at (e);
      keys[e].w[0] = cellof (p.x, gap, ex);
      keys[e].w[1] = cellof (p.y, gap, ey);
      // Records which axes hold coordinate bits instead of a cell number, so the two kinds never
      // compare equal.
      keys[e].w[2] = ex + 2 * ey;
      cells[e] = {mixed (hash3 (keys[e])), e};
    }
  std::sort (cells.begin (), cells.end ());

  struct candidate
  {
    double d;
    std::size_t e, f;
    bool operator<(const candidate &o) const
    {
      return d != o.d ? d < o.d : e != o.e ? e < o.e : f < o.f;
    }
  };
  std::vector<candidate> found;
  for (std::size_t e = 0; e < ends; e++)
    {
      const key3 &k = keys[e];
      // Ends within gap of each other are at most one cell apart on each axis, so the neighbouring
      // cells suffice.
      const int rx = k.w[2] & 1 ? 0 : 1, ry = k.w[2] & 2 ? 0 : 1;
      for (int dx = -rx; dx <= rx; dx++)
        for (int dy = -ry; dy <= ry; dy++)
          {
            const key3 n {{k.w[0] + dx, k.w[1] + dy, k.w[2]}};
            const std::uint64_t h = mixed (hash3 (n));
            for (auto c = std::lower_bound (cells.begin (), cells.end (),
                                            std::make_pair (h, std::size_t (0)));
                 c != cells.end () && c->first == h; ++c)
              {
                const std::size_t f = c->second;
                // The first test takes each pair once, from its lower end; the second rejects
                // other cells that share the hash.
                if (f <= e || ! (keys[f] == n))
                  continue;
                // A chain may close on itself, but one of two points would only fold back along
                // its single segment.
                if (f == (e ^ 1) && open[e / 2].size () <= 2)
                  continue;
                const double d = dist (at (e), at (f));
                if (d <= gap)
                  found.push_back ({d, e, f});
              }
          }
    }
  // Nearest pairs come first and each end is used once. Ties go by end number, so the result does
  // not depend on the order of the hashes.
  std::sort (found.begin (), found.end ());
  for (const candidate &c : found)
    if (partner[c.e] == none && partner[c.f] == none)
      {
        partner[c.e] = c.f;
        partner[c.f] = c.e;
      }
  return partner;
}

// Chains strung together through their joined ends.
void join (std::vector<std::vector<pt>> &open, const std::vector<std::size_t> &partner,
           std::vector<std::vector<pt>> &loops)
{
  std::vector<char> taken (open.size ());
  std::vector<std::vector<pt>> results;
  // Enters a chain at end cur and leaves at the opposite end, cur ^ 1; an odd cur means entering
  // at the back, so the points are added in reverse. Arriving back at start makes a loop.
  auto from = [&] (std::size_t start) {
    std::vector<pt> out;
    for (std::size_t cur = start;;)
      {
        const std::vector<pt> &c = open[cur / 2];
        taken[cur / 2] = 1;
        if (cur % 2)
          out.insert (out.end (), c.rbegin (), c.rend ());
        else
          out.insert (out.end (), c.begin (), c.end ());
        const std::size_t next = partner[cur ^ 1];
        if (next == none)
          {
            results.push_back (std::move (out));
            return;
          }
        if (next == start)
          {
            loops.push_back (std::move (out));
            return;
          }
        cur = next;
      }
  };
  // Strings with a free end go first, each from one of its free ends. What is left after that
  // consists of rings, which can start anywhere.
  for (std::size_t e = 0; e < partner.size (); e++)
    if (! taken[e / 2] && partner[e] == none)
      from (e);
  for (std::size_t k = 0; k < open.size (); k++)
    if (! taken[k])
      from (2 * k);
  open = std::move (results);
}

// Repeats and collinear points out; slivers (area within gap of the
// perimeter) dropped. Points closer than gap stay: the gap joins chain ends,
// and dropping a joined end, or a short edge of a closed loop, would cut the
// corner it turns.
bool cleaned (std::vector<pt> &p, double gap, double scale)
{
  std::vector<pt> q;
  for (const pt &a : p)
    if (q.empty () || ! (a == q.back ()))
      q.push_back (a);
  while (q.size () > 1 && q.back () == q.front ())
    q.pop_back ();
  // Removing a point can make its neighbours collinear, so passes repeat until nothing is dropped.
  for (bool dropped = true; dropped && q.size () >= 4;)
    {
      dropped = false;
      std::vector<pt> r;
      pt prev = q.back ();
      for (std::size_t i = 0; i < q.size (); i++)
        {
          const pt next = q[(i + 1) % q.size ()];
          const double d = dist (next, prev);
          // The cross product over d is the point's distance from the line prev-next; it goes if
          // that is at most 1e-12 d. A spike that returns to prev has d = 0 and goes too.
          if (d * 1e-12 * d >= std::abs (cross (next - prev, q[i] - prev)))
            dropped = true;
          else
            {
              r.push_back (q[i]);
              prev = q[i];
            }
        }
      q = std::move (r);
    }
  p = std::move (q);
  // With gap 0.1, a strip 10 by 0.1 has area 1 against 20.2 * 0.1 = 2.02 and is dropped; a square
  // of side 10 has 100 against 4 and stays.
  return p.size () >= 3 && std::abs (shoelace (p)) > perimeter (p) * std::max (1e-12 * scale, gap);
}

bool inbox (pt p, pt a, pt b)
{
  return p.x >= std::min (a.x, b.x) && p.x <= std::max (a.x, b.x) && p.y >= std::min (a.y, b.y)
         && p.y <= std::max (a.y, b.y);
}

// Whether edges P and Q cross or touch, with cross products near zero
// counted as zero relative to the lengths involved.
bool meet (pt p1, pt p2, pt q1, pt q2)
{
  const pt p = p2 - p1, q = q2 - q1;
  const double lp = norm (p), lq = norm (q);
  auto zero = [] (double c, double l, double d) { return std::abs (c) <= 1e-12 * l * d; };
  const double d1 = cross (q, p1 - q1), d2 = cross (q, p2 - q1);
  const double d3 = cross (p, q1 - p1), d4 = cross (p, q2 - p1);
  const bool z1 = zero (d1, lq, dist (p1, q1)), z2 = zero (d2, lq, dist (p2, q1));
  const bool z3 = zero (d3, lp, dist (q1, p1)), z4 = zero (d4, lp, dist (q2, p1));
  // True when both ends of Q lie strictly on one side of P's line, or both on it; pside is the
  // same for P. If neither holds, the edges cross.
  const bool qside = (z4 && z3) || (! z4 && ! z3 && (d3 > 0) == (d4 > 0));
  const bool pside = (z2 && z1) || (! z2 && ! z1 && (d1 > 0) == (d2 > 0));
  if (! qside && ! pside)
    return true;
  // What remains is touching or overlap: an end on the other edge's line counts only if it also
  // lies within that edge's box.
  return (z3 && inbox (q1, p1, p2)) || (z4 && inbox (q2, p1, p2)) || (z1 && inbox (p1, q1, q2))
         || (z2 && inbox (p2, q1, q2));
}

// Marks the loops that cross or touch a loop, themselves included. Each
// edge is entered in the grid cells its segment passes through (a cell
// touched at its border, or within the meeting tolerance, included), so
// edges that meet share the meeting point's cell.
std::vector<char> crossed (const std::vector<std::vector<pt>> &loops, double scale)
{
  std::vector<char> marked (loops.size ());
  if (loops.empty ())
    return marked;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, length = 0;
  std::size_t count = 0;
  std::vector<std::size_t> base;
  for (const std::vector<pt> &l : loops)
    {
      base.push_back (count);
      count += l.size ();
      length += perimeter (l);
      for (const pt &p : l)
        {
          x0 = std::min (x0, p.x);
          y0 = std::min (y0, p.y);
          x1 = std::max (x1, p.x);
          y1 = std::max (y1, p.y);
        }
    }
  // Twice the mean edge length keeps the cells per edge few; the other bounds keep the side above
  // zero and limit each axis to about 1e9 cells.
  const double side =
    std::max ({1e-9 * scale, 2 * length / double (count), (x1 - x0) / 1e9, (y1 - y0) / 1e9});
  const cellgrid g {{x0, y0},
                    side,
                    1e-5 + 4e-12 * std::max (x1 - x0, y1 - y0) / side,
                    std::floor ((x1 - x0) / side),
                    std::floor ((y1 - y0) / side)};

  // One edge in one cell: the edge runs from point i of the loop to the next point.
  struct entry
  {
    std::uint64_t key;
    std::size_t loop, i;
  };
  std::vector<entry> grid;
  std::vector<std::uint64_t> cells;
  for (std::size_t l = 0; l < loops.size (); l++)
    for (std::size_t i = 0; i < loops[l].size (); i++)
      {
        cells.clear ();
        g.cells (loops[l][i], loops[l][(i + 1) % loops[l].size ()], cells);
        for (const std::uint64_t c : cells)
          grid.push_back ({c, l, i});
      }
  std::sort (grid.begin (), grid.end (),
             [] (const entry &a, const entry &b) { return a.key < b.key; });
  for (std::size_t s = 0; s < grid.size ();)
    {
      std::size_t e = s;
      while (e < grid.size () && grid[e].key == grid[s].key)
        e++;
      for (std::size_t a = s; a < e; a++)
        for (std::size_t b = a + 1; b < e; b++)
          {
            const entry &p = grid[a], &q = grid[b];
            // Only a pair with both loops marked can be skipped; a marked loop must still be
            // tested against others to mark them.
            if (marked[p.loop] && marked[q.loop])
              continue;
            if (p.loop == q.loop)
              {
                const std::size_t n = loops[p.loop].size ();
                const std::size_t d = p.i > q.i ? p.i - q.i : q.i - p.i;
                // Neighbouring edges share a vertex and would always count as touching. In a loop
                // of 4, edges 0 and 3 are neighbours too, hence n - 1.
                if (d <= 1 || d == n - 1)
                  continue;
              }
            const std::vector<pt> &lp = loops[p.loop], &lq = loops[q.loop];
            if (meet (lp[p.i], lp[(p.i + 1) % lp.size ()], lq[q.i], lq[(q.i + 1) % lq.size ()]))
              marked[p.loop] = marked[q.loop] = 1;
          }
      s = e;
    }
  return marked;
}

bool inside (pt p, const std::vector<pt> &poly)
{
  bool in = false;
  for (std::size_t i = 0, j = poly.size () - 1; i < poly.size (); j = i++)
    {
      const pt a = poly[i], b = poly[j];
      // One end is included and the other not, so a ray through a vertex is not counted twice;
      // level edges are skipped, which keeps the division from being by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x)
        in = ! in;
    }
  return in;
}

// Loops nested by crossing number into outlines and their holes.
std::vector<region> nest (std::vector<std::vector<pt>> loops)
{
  const std::size_t n = loops.size ();
  std::vector<double> area (n), signedarea (n);
  std::vector<pt> lo (n, {INFINITY, INFINITY}), hi (n, {-INFINITY, -INFINITY});
  for (std::size_t l = 0; l < n; l++)
    {
      signedarea[l] = shoelace (loops[l]);
      area[l] = std::abs (signedarea[l]);
      for (const pt &p : loops[l])
        {
          lo[l] = {std::min (lo[l].x, p.x), std::min (lo[l].y, p.y)};
          hi[l] = {std::max (hi[l].x, p.x), std::max (hi[l].y, p.y)};
        }
    }
  std::vector<std::size_t> depth (n), parent (n, none);
  for (std::size_t l = 0; l < n; l++)
    {
      const pt p = loops[l].front ();
      for (std::size_t m = 0; m < n; m++)
        if (area[m] > area[l] && inbox (p, lo[m], hi[m]) && inside (p, loops[m]))
          {
            depth[l]++;
            if (parent[l] == none || area[m] < area[parent[l]])
              parent[l] = m;
          }
    }
  // Nested squares of side 10, 6 and 2 have depths 0, 1 and 2: the first is an outline with the
  // second as its hole, net area 64, and the third is an outline of its own, net area 4. The
  // largest net area comes first.
  std::vector<double> net (area);
  std::vector<std::size_t> outlines;
  for (std::size_t l = 0; l < n; l++)
    if (depth[l] % 2 == 0)
      outlines.push_back (l);
    else if (parent[l] != none)
      net[parent[l]] -= area[l];
  std::stable_sort (outlines.begin (), outlines.end (),
                    [&] (std::size_t a, std::size_t b) { return net[a] > net[b]; });
  std::vector<region> out;
  for (const std::size_t o : outlines)
    {
      region r;
      r.outline = std::move (loops[o]);
      // Outlines end up counter-clockwise and holes clockwise. The signs were stored beforehand
      // because the loops are moved out here.
      if (signedarea[o] < 0)
        std::reverse (r.outline.begin (), r.outline.end ());
      for (std::size_t l = 0; l < n; l++)
        if (depth[l] % 2 && parent[l] == o)
          {
            r.holes.push_back (std::move (loops[l]));
            if (signedarea[l] > 0)
              std::reverse (r.holes.back ().begin (), r.holes.back ().end ());
          }
      out.push_back (std::move (r));
    }
  return out;
}

}

// The view must have at least three columns, x, y and z, and tri holds three valid row indices per
// triangle; neither is checked.
sectioned section (matview v, const std::vector<std::size_t> &tri, double gap)
{
  // Entries that are not finite set no scale; their triangles are left out.
  double scale = 1;
  for (std::size_t k = 0; k < v.rows * 3; k++)
    if (std::isfinite (v.p[k]))
      scale = std::max (scale, std::abs (v.p[k]));

  cutpoints cp {v, {}, std::vector<std::size_t> (v.rows, none), {}};
  // Vertices within 1e-9 of the scale count as on the plane: for a largest coordinate of 500 that
  // is 5e-7.
  const std::vector<edge> segs = segments (cp, tri, 1e-9 * scale);
  chains ch = walk (cp.pts.size (), segs);

  auto topts = [&] (const std::vector<std::size_t> &c) {
    std::vector<pt> out;
    for (const std::size_t i : c)
      out.push_back (cp.pts[i]);
    return out;
  };
  sectioned out;
  for (const auto &c : ch.open)
    out.open.push_back (topts (c));
  std::vector<std::vector<pt>> loops;
  // Replaces out.open with the joined strings that still have free ends; strings that closed go to
  // loops, beside those the walk found closed.
  join (out.open, partners (out.open, gap), loops);
  for (const auto &c : ch.closed)
    loops.push_back (topts (c));

  std::vector<std::vector<pt>> kept;
  for (std::vector<pt> &l : loops)
    if (cleaned (l, gap, scale))
      kept.push_back (std::move (l));
  // Must come before nesting, which cannot place loops that cross or touch.
  const std::vector<char> marked = crossed (kept, scale);
  std::vector<std::vector<pt>> nestable;
  for (std::size_t l = 0; l < kept.size (); l++)
    if (marked[l])
      {
        // Repeats the first point, so that the loop keeps its closing edge when listed among the
        // open chains.
        kept[l].push_back (kept[l].front ());
        out.open.push_back (std::move (kept[l]));
      }
    else
      nestable.push_back (std::move (kept[l]));
  out.regions = nest (std::move (nestable));
  return out;
}

}

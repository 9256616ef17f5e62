// Joining the layout's many small patches into one patch per face. Points
// are compared by integer keys on a 1e-9 grid, so shared edges are found
// exactly and u = 0 never meets u = 2 pi; a group is joined only when its
// outline is one simple loop, anything else stays as it was.
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "breaktest.h"
#include "layout.h"

namespace knurling {

namespace {

using key = std::pair<std::int64_t, std::int64_t>;

key keyof (double u, double z)
{
  return {std::llround (u * 1e9), std::llround (z * 1e9)};
}

struct side
{
  key from;
  key to;
  double u;
  double z;
  char onblank;
  knurling::sheet sheet;
  int blankend;
};

// Representative with path compression; a loop rather than recursion, so
// that a long chain of unions cannot exhaust the stack.
int root (std::vector<int> &parent, int x)
{
  int r = x;
  while (parent[r] != r)
    r = parent[r];
  while (parent[x] != r)
    {
      const int next = parent[x];
      parent[x] = r;
      x = next;
    }
  return r;
}

// The group's single outline, or false when it is no simple loop.
bool outline (const std::vector<patch> &patches, const std::vector<int> &group, patch &out)
{
  std::vector<side> sides;
  std::set<std::pair<key, key>> directed;
  for (int g : group)
    {
      const patch &p = patches[g];
      const size_t n = p.u.size ();
      for (size_t i = 0; i < n; i++)
        {
          const size_t j = (i + 1) % n;
          side s {keyof (p.u[i], p.z[i]),
                  keyof (p.u[j], p.z[j]),
                  p.u[i],
                  p.z[i],
                  p.onblank[i],
                  p.sheets[i],
                  p.blankends[i]};
          directed.insert ({s.from, s.to});
          sides.push_back (s);
        }
    }
  std::map<key, size_t> kept;
  size_t count = 0;
  for (size_t i = 0; i < sides.size (); i++)
    {
      const side &s = sides[i];
      if (s.onblank != 1 && directed.count ({s.to, s.from}))
        continue;
      if (! kept.emplace (s.from, i).second)
        return false;
      count++;
    }
  if (kept.empty ())
    return false;
  const size_t start = kept.begin ()->second;
  size_t cur = start;
  for (;;)
    {
      const side &s = sides[cur];
      out.u.push_back (s.u);
      out.z.push_back (s.z);
      out.onblank.push_back (s.onblank);
      out.sheets.push_back (s.sheet);
      out.blankends.push_back (s.blankend);
      if (out.u.size () > count)
        return false;
      auto next = kept.find (s.to);
      if (next == kept.end ())
        return false;
      if (next->second == start)
        break;
      cur = next->second;
    }
  if (out.u.size () != count)
    return false;
  const patch &first = patches[group[0]];
  out.own = first.own;
  out.surface = first.surface;
  out.blankend = first.blankend;
  return true;
}

}

std::vector<patch> merge (const std::vector<patch> &patches)
{
  const int n = int (patches.size ());
  std::map<std::pair<key, key>, std::vector<int>> edges;
  for (int p = 0; p < n; p++)
    {
      breakpoint ();
      const patch &q = patches[p];
      const size_t m = q.u.size ();
      for (size_t i = 0; i < m; i++)
        if (q.onblank[i] == 0)
          {
            const size_t j = (i + 1) % m;
            key a = keyof (q.u[i], q.z[i]), b = keyof (q.u[j], q.z[j]);
            if (b < a)
              std::swap (a, b);
            edges[{a, b}].push_back (p);
          }
    }
  // A patch with an edge shorter than the grid joins nothing: that edge has
  // one key at both ends, would read as its own reverse and drop out of the
  // outline with the vertex between its ends.
  std::vector<char> alone (n, 0);
  for (int p = 0; p < n; p++)
    {
      const patch &q = patches[p];
      const size_t m = q.u.size ();
      for (size_t i = 0; i < m; i++)
        if (keyof (q.u[i], q.z[i]) == keyof (q.u[(i + 1) % m], q.z[(i + 1) % m]))
          alone[p] = 1;
    }
  std::vector<int> parent (n);
  for (int p = 0; p < n; p++)
    parent[p] = p;
  for (const auto &e : edges)
    {
      const std::vector<int> &l = e.second;
      if (l.size () == 2 && l[0] != l[1] && patches[l[0]].surface == patches[l[1]].surface
          && ! alone[l[0]] && ! alone[l[1]])
        parent[root (parent, l[0])] = root (parent, l[1]);
    }
  std::vector<std::vector<int>> groups (n);
  for (int p = 0; p < n; p++)
    groups[root (parent, p)].push_back (p);
  std::vector<patch> out;
  for (const std::vector<int> &group : groups)
    {
      if (group.empty ())
        continue;
      breakpoint ();
      patch joined;
      if (group.size () > 1 && outline (patches, group, joined))
        out.push_back (std::move (joined));
      else
        for (int p : group)
          out.push_back (patches[p]);
    }
  return out;
}

}

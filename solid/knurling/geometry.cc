// The numbers the geometry stage builds faces from, worked out from the
// layout alone: surface parameters of a point, the sample points of curved
// edges, the nodes flank surfaces are fitted through, vertex positions in
// space and which vertices of one patch coincide there. Keeping them here
// leaves the Open CASCADE side with conversions only.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "layout.h"

namespace knurling {

namespace {

// In radians: flanknodes widens the u range of a straight flank by half a degree on both sides and
// spaces its nodes at about a quarter degree.
const double halfdegree = 0.008726646259971648;
const double quarterdegree = 0.004363323129985824;

double clamped (double t)
{
  // Rounding can put z a hair beyond the torus, and asin of 1.0000000000000002 would be NaN;
  // clamped, it gives a quarter turn.
  return std::max (-1.0, std::min (1.0, t));
}

double torusangle (const treatment &t, double z)
{
  // Inverts z = centre + size * sin (v). The angle lies within a quarter turn of 0, so cos (v) is
  // never negative for points found this way.
  return std::asin (clamped ((z - t.centre) / t.size));
}

// The point where sheet s meets the torus of t at torus angle v.
std::pair<double, double> oncrossing (const treatment &t, const sheet &s, double v)
{
  // The sheet's radius is h0 + du * u + dz * z, the torus's is major + size * cos (v); setting
  // them equal and solving for u gives the quotient. That u needs du other than 0, while z does
  // not depend on the sheet.
  const double z = t.size * std::sin (v) + t.centre;
  return {(t.size * std::cos (v) + t.major - s.h0 - s.dz * z) / s.du, z};
}

bool crossesfillet (const skinlayout &l, const patch &p, size_t i)
{
  // The range test on e must come before it indexes the treatments, and the test of du keeps
  // oncrossing from dividing by nothing.
  const int e = p.blankends[i];
  return p.onblank[i] && (e == 0 || e == 1) && l.stock.treatments[e].kind == filleted
         && std::fabs (p.sheets[i].du) > 1e-12;
}

const treatment *treatmentof (const skinlayout &l, int surface)
{
  // The test for a negative surface keeps such a number from matching a treatment that carries the
  // same negative number. The pointer returned goes into l and lives no longer than it.
  for (const treatment &t : l.stock.treatments)
    if (surface >= 0 && t.surface == surface)
      return &t;
  return nullptr;
}

int findtwin (std::vector<int> &parent, int x)
{
  // Each step hooks x to its grandparent, which shortens later walks: in the chain 3, 2, 1, 0 a
  // search from 3 goes to 1 and then to the root 0.
  while (parent[x] != x)
    x = parent[x] = parent[parent[x]];
  return x;
}

}

bool helical (const knurlsettings &settings)
{
  // Two crossing sets do not count, whatever their angles.
  return settings.angles.size () == 1 && std::fabs (settings.angles[0]) > 1e-12;
}

endkind surfacekind (const skinlayout &l, int surface)
{
  const treatment *t = treatmentof (l, surface);
  return t ? t->kind : untreated;
}

bool onflank (const skinlayout &l, const patch &p)
{
  return p.surface >= 0 && p.surface < int (l.surfaces.names.size ())
         && l.surfaces.names[p.surface].compare (0, 5, "flank") == 0;
}

std::pair<double, double> uvof (const skinlayout &l, const patch &p, double u, double z)
{
  if (onflank (l, p) && helical (l.settings))
    {
      // Unrolls F to the lengths r * u and z and turns them by the groove angle: the first
      // coordinate runs across the grooves, the second along them. flanknodes applies the same
      // rotation.
      const double c0 = l.sets[0].cosine, s0 = l.sets[0].sine;
      return {l.r * c0 * u - s0 * z, l.r * s0 * u + c0 * z};
    }
  const treatment *t = treatmentof (l, p.surface);
  // Length along the slant from the apex: where the cosine is 0.5, a z of 1 beyond the apex lies
  // at 2. vertexpoint goes the other way.
  if (t && t->kind == chamfered)
    return {u, (z - t->apex) / std::cos (t->angle)};
  if (t && t->kind == filleted)
    return {u, torusangle (*t, z)};
  return {u, z};
}

std::vector<std::pair<double, double>> edgepoints (const skinlayout &l, const patch &p, int i)
{
  const size_t n = p.u.size (), j = (size_t (i) + 1) % n;
  const double ui = p.u[i], zi = p.z[i], uj = p.u[j], zj = p.z[j];
  const treatment *t = nullptr;
  bool along = false;
  if (crossesfillet (l, p, i))
    t = &l.stock.treatments[p.blankends[i]];
  else if (! p.onblank[i] && surfacekind (l, p.surface) == filleted && std::fabs (zi - zj) > 1e-12
           && std::fabs (ui - uj) > 1e-12)
    {
      t = treatmentof (l, p.surface);
      along = true;
    }
  std::vector<std::pair<double, double>> out;
  // An empty list tells the caller that the edge needs no sample points.
  if (! t)
    return out;
  const double va = torusangle (*t, zi), vb = torusangle (*t, zj);
  out.push_back (uvof (l, p, ui, zi));
  for (int k = 1; k <= 31; k++)
    {
      // Even steps in torus angle, not in z; with both ends added the list has 33 points.
      const double v = va + k * (vb - va) / 32;
      std::pair<double, double> q = oncrossing (*t, p.sheets[i], v);
      // The edge is a straight line in u and z, so u follows from z by proportion and the u from
      // the sheet, whose du may be 0 here, is dropped. The condition above keeps zj - zi from
      // being 0.
      if (along)
        q.first = ui + (q.second - zi) * (uj - ui) / (zj - zi);
      out.push_back (uvof (l, p, q.first, q.second));
    }
  // Both ends come from the patch's own vertices, so this edge ends exactly where the samples of
  // the next one would begin.
  out.push_back (uvof (l, p, uj, zj));
  return out;
}

flankgrid flanknodes (const skinlayout &l, const patch &p)
{
  flankgrid g;
  if (! onflank (l, p))
    return g;
  std::vector<std::pair<double, double>> pts;
  const size_t n = p.u.size ();
  for (size_t i = 0; i < n; i++)
    {
      pts.push_back ({p.u[i], p.z[i]});
      if (crossesfillet (l, p, i))
        {
          // The crossing bulges between its ends; the surface must cover it.
          const treatment &t = l.stock.treatments[p.blankends[i]];
          const double va = torusangle (t, p.z[i]), vb = torusangle (t, p.z[(i + 1) % n]);
          for (int k = 1; k <= 31; k++)
            pts.push_back (oncrossing (t, p.sheets[i], va + k * (vb - va) / 32));
        }
    }
  const sheet &s = p.own;
  const double R = l.r;
  const auto at = [&] (double u, double z) {
    const double r = s.h0 + s.du * u + s.dz * z;
    return point3 {r * std::cos (u), r * std::sin (u), z};
  };
  if (! helical (l.settings))
    {
      double umin = 1e300, umax = -1e300, zmin = 1e300, zmax = -1e300;
      for (const auto &q : pts)
        {
          umin = std::min (umin, q.first);
          umax = std::max (umax, q.first);
          zmin = std::min (zmin, q.second);
          zmax = std::max (zmax, q.second);
        }
      const double ulo = umin - halfdegree, uhi = umax + halfdegree;
      const double zlo = zmin - 0.001, zhi = zmax + 0.001;
      // At least 7 intervals, so 8 nodes: 3.1 degrees with the margins gives ceil (12.4) = 13
      // intervals, while 1.1 degrees gives 5 and is raised to 7.
      int m = int (std::ceil ((uhi - ulo) / quarterdegree));
      if (m < 8)
        m = 7;
      for (int j = 0; j <= m; j++)
        g.params.push_back (ulo + j * (uhi - ulo) / m);
      // Two rows are enough: at a fixed u the radius is linear in z, so the sheet is a straight
      // line between them.
      g.rowparams = {zlo, zhi};
      for (double z : g.rowparams)
        {
          g.rows.emplace_back ();
          for (double t : g.params)
            g.rows.back ().push_back (at (t, z));
        }
      return g;
    }
  const double c0 = l.sets[0].cosine, s0 = l.sets[0].sine;
  double wmin = 1e300, wmax = -1e300, smin = 1e300, smax = -1e300;
  for (const auto &q : pts)
    {
      const double w = R * c0 * q.first - s0 * q.second;
      const double sa = R * s0 * q.first + c0 * q.second;
      wmin = std::min (wmin, w);
      wmax = std::max (wmax, w);
      smin = std::min (smin, sa);
      smax = std::max (smax, sa);
    }
  const double wlo = wmin - 0.001, whi = wmax + 0.001;
  const double slo = smin - 0.001, shi = smax + 0.001;
  // A step across the grooves turns round F by its length times c0 / R, a step along them by its
  // length times s0 / R; these turns are what is divided into quarter degrees. For rings c0 is 0
  // and the minimum applies.
  int nw = int (std::ceil (std::fabs (c0) * (whi - wlo) / R / quarterdegree));
  int ns = int (std::ceil (std::fabs (s0) * (shi - slo) / R / quarterdegree));
  if (nw < 8)
    nw = 7;
  if (ns < 8)
    ns = 7;
  for (int j = 0; j <= ns; j++)
    g.params.push_back (slo + j * (shi - slo) / ns);
  for (int i = 0; i <= nw; i++)
    {
      const double w = wlo + i * (whi - wlo) / nw;
      g.rowparams.push_back (w);
      g.rows.emplace_back ();
      // Turns w and sj back into u and z, the inverse of the rotation above; it relies on c0 and
      // s0 being cosine and sine of one angle.
      for (double sj : g.params)
        g.rows.back ().push_back (at ((c0 * w + s0 * sj) / R, c0 * sj - s0 * w));
    }
  return g;
}

point3 vertexpoint (const skinlayout &l, const patch &p, int i)
{
  const double u = p.u[i];
  double z = p.z[i], r;
  const treatment *t = treatmentof (l, p.surface);
  if (p.surface == 0)
    r = l.r;
  else if (p.surface == 1)
    r = l.r - l.depth;
  else if (t && t->kind == filleted)
    {
      // Going through the clamped angle pulls a z slightly off the torus back onto it, so radius
      // and z agree.
      const double v = torusangle (*t, z);
      r = t->major + t->size * std::cos (v);
      z = t->centre + t->size * std::sin (v);
    }
  else if (t && t->kind == chamfered)
    {
      const double v = (z - t->apex) / std::cos (t->angle);
      // The slant starts at its apex, at radius r - size for a positive sign and at r otherwise,
      // and v measures the length from there.
      r = (t->sign > 0 ? l.r - t->size : l.r) + v * std::sin (t->angle);
      z = t->apex + v * std::cos (t->angle);
    }
  else
    r = p.own.h0 + p.own.du * u + p.own.dz * z;
  return {r * std::cos (u), r * std::sin (u), z};
}

std::vector<int> twins (const skinlayout &l, const patch &p)
{
  const int n = int (p.u.size ());
  std::vector<point3> pts;
  for (int i = 0; i < n; i++)
    pts.push_back (vertexpoint (l, p, i));
  std::vector<int> order (n), parent (n);
  std::iota (order.begin (), order.end (), 0);
  std::iota (parent.begin (), parent.end (), 0);
  // With the points sorted by x, the inner loop can stop at the first one more than 1e-7 further
  // on, instead of comparing all pairs.
  std::sort (order.begin (), order.end (), [&] (int a, int b) { return pts[a].x < pts[b].x; });
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n && pts[order[b]].x - pts[order[a]].x <= 1e-7; b++)
      {
        const point3 &q = pts[order[a]], &r = pts[order[b]];
        if (std::hypot (q.x - r.x, q.y - r.y, q.z - r.z) <= 1e-7)
          {
            const int x = findtwin (parent, order[a]), y = findtwin (parent, order[b]);
            // The smaller index stays root, so a group is named by its lowest vertex. Groups
            // chain: points at 0, 0.8e-7 and 1.6e-7 on a line become one, though the outer two are
            // further apart than the tolerance.
            parent[std::max (x, y)] = std::min (x, y);
          }
      }
  std::vector<int> out (n);
  // A later merge may have moved a root, so the names are looked up once all merges are done; a
  // vertex without a twin gets its own index.
  for (int i = 0; i < n; i++)
    out[i] = findtwin (parent, i);
  return out;
}

}

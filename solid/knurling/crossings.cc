// Where a groove sheet meets the blank along a fillet or chamfer. The gap
// between them is evaluated in closed form and searched with fixed step
// counts (bisection, a golden-section search for dips), so every edge costs
// a bounded amount of work and the same edge always gives the same points:
// the two cells on either side of it must agree on where it is crossed.
#include <cmath>

#include "layout.h"

namespace knurling {

double blankradius (const blank &b, int e, double z)
{
  const treatment &t = b.treatments[e];
  const double l = (z - t.face) * t.sign;
  if (t.kind != untreated && l < t.size)
    {
      if (t.kind == chamfered)
        return b.r - t.size + l;
      return b.r - t.size
             + std::sqrt (std::max (0.0, t.size * t.size - (t.size - l) * (t.size - l)));
    }
  return b.r;
}

namespace {

double gap (const blank &b, int e, const sheet &s, double u, double z)
{
  return s.h0 + s.du * u + s.dz * z - blankradius (b, e, z);
}

template <typename F>
double bisect (const F &f, double a, double b)
{
  double fa = f (a);
  for (int i = 0; i < 200 && b - a > 1e-15; i++)
    {
      const double m = (a + b) / 2;
      const double fm = f (m);
      if ((fm >= 0) == (fa >= 0))
        {
          a = m;
          fa = fm;
        }
      else
        b = m;
    }
  return (a + b) / 2;
}

struct corner
{
  double u;
  double z;
  int sign;
};

}

std::vector<double> roots (const blank &b, int e, const sheet &s, double u0, double z0, double u1,
                           double z1)
{
  const auto f = [&] (double t) { return gap (b, e, s, u0 + t * (u1 - u0), z0 + t * (z1 - z0)); };
  std::vector<double> out;
  const double f0 = f (0), f1 = f (1);
  if (std::fabs (f0) > 1e-12 && std::fabs (f1) > 1e-12 && f0 * f1 < 0)
    {
      out.push_back (bisect (f, 0.0, 1.0));
      return out;
    }
  // Both ends on one side: the edge may still dip below the blank.
  const double g = 0.6180339887498949;
  double a = 0, c = 1;
  double x1 = 0.3819660112501051, x2 = 0.6180339887498949;
  double y1 = f (x1), y2 = f (x2);
  for (int i = 0; i < 100; i++)
    if (y2 > y1)
      {
        c = x2;
        x2 = x1;
        y2 = y1;
        x1 = c - g * (c - a);
        y1 = f (x1);
      }
    else
      {
        a = x1;
        x1 = x2;
        y1 = y2;
        x2 = a + g * (c - a);
        y2 = f (x2);
      }
  const double tmin = (a + c) / 2;
  if (f (tmin) < -1e-12)
    {
      if (f0 > 1e-12)
        out.push_back (bisect (f, 0.0, tmin));
      if (f1 > 1e-12)
        out.push_back (bisect (f, tmin, 1.0));
    }
  return out;
}

bool split (const blank &b, int e, const polygon &cell, const sheet &s, std::vector<patch> &patches)
{
  const auto signof = [&] (double u, double z) {
    const double g = gap (b, e, s, u, z);
    return g > 1e-12 ? 1 : g < -1e-12 ? -1 : 0;
  };
  std::vector<corner> corners;
  const size_t n = cell.size ();
  int zeros = 0;
  for (size_t k = 0; k < n; k++)
    {
      const auto &p = cell[k], &q = cell[(k + 1) % n];
      corners.push_back ({p.first, p.second, signof (p.first, p.second)});
      for (double t : roots (b, e, s, p.first, p.second, q.first, q.second))
        corners.push_back (
          {p.first + t * (q.first - p.first), p.second + t * (q.second - p.second), 0});
    }
  // A crossing closer to a corner than the sewing's reach (1e-6 along the
  // unrolled surface) makes the corner a crossing itself. Otherwise a tooth
  // tip that stands a hair above a fillet where the fillet meets the
  // cylinder tangentially leaves edges of about twice Open CASCADE's vertex
  // tolerance between the tip and its two crossings, and the sewing cannot
  // close them. The corner must also lie within that reach of the blank:
  // near the end face a fillet climbs steeply, so a crossing 1e-6 above a
  // corner can stand far off it in space, and the patch on the sheet would
  // then end in a point the patch on the torus never reaches.
  std::vector<corner> near;
  const size_t nc = corners.size ();
  std::vector<char> gone (nc, 0);
  for (size_t i = 0; i < nc; i++)
    if (corners[i].sign != 0 && std::fabs (gap (b, e, s, corners[i].u, corners[i].z)) < 1e-6)
      for (size_t j : {(i + nc - 1) % nc, (i + 1) % nc})
        if (corners[j].sign == 0
            && std::hypot (b.r * (corners[j].u - corners[i].u), corners[j].z - corners[i].z) < 1e-6)
          {
            gone[j] = 1;
            corners[i].sign = 0;
          }
  for (size_t i = 0; i < nc; i++)
    if (! gone[i])
      near.push_back (corners[i]);
  corners.swap (near);
  for (const corner &c : corners)
    zeros += c.sign == 0;
  if (zeros >= 3)
    return false;
  const size_t m = corners.size ();
  const auto midgap = [&] (size_t i) {
    const corner &a = corners[i], &c = corners[(i + 1) % m];
    return gap (b, e, s, (a.u + c.u) / 2, (a.z + c.z) / 2);
  };
  for (int side : {-1, 1})
    {
      std::vector<size_t> L;
      bool any = false;
      for (size_t i = 0; i < m; i++)
        if (corners[i].sign == 0 || corners[i].sign == side)
          {
            L.push_back (i);
            any = any || corners[i].sign == side;
            // An edge that dips to this side between two crossings bounds
            // a lens there although no corner lies on this side; without
            // it the neighbours across the edge would leave a hole. A lens
            // shallower than the sewing's reach would only be a sliver: the
            // sewing closes that gap by itself.
            any = any
                  || (corners[i].sign == 0 && corners[(i + 1) % m].sign == 0
                      && side * midgap (i) > 1e-7);
          }
      if (! any)
        continue;
      patch p;
      p.own = s;
      p.surface = side < 0 ? s.surface : b.treatments[e].surface;
      p.blankend = e;
      bool curved = false;
      for (size_t q = 0; q < L.size (); q++)
        {
          const corner &ci = corners[L[q]];
          bool straight = false;
          if (L[(q + 1) % L.size ()] == (L[q] + 1) % m)
            {
              const double g = midgap (L[q]);
              straight = side < 0 ? g <= 1e-12 : g >= -1e-12;
            }
          p.u.push_back (ci.u);
          p.z.push_back (ci.z);
          p.onblank.push_back (! straight);
          p.sheets.push_back (s);
          p.blankends.push_back (e);
          curved = curved || ! straight;
        }
      if (p.u.size () > 2 || (p.u.size () == 2 && curved))
        patches.push_back (std::move (p));
    }
  return true;
}

}

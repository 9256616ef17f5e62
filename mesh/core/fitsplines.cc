#include "fitsplines.h"

#include <algorithm>
#include <cmath>

#include "fitlines.h"

namespace mesh {

namespace {

double coord (pt p, int c)
{
  return c == 0 ? p.x : p.y;
}

std::size_t span (const std::vector<double> &knots, double x)
{
  const std::size_t i =
    std::size_t (std::upper_bound (knots.begin (), knots.end (), x) - knots.begin ());
  std::size_t s = i < 4 ? 3 : i - 1;
  return std::min (s, knots.size () - 5);
}

pt curve (const std::vector<double> &knots, const std::vector<pt> &v, double x)
{
  double n[4];
  const std::size_t f = basis (knots, x, n);
  pt c;
  for (int l = 0; l < 4; l++)
    c = c + n[l] * v[f + std::size_t (l)];
  return c;
}

// Cholesky solve of the symmetric positive definite a (row-major, n x n) in
// place; false on a pivot that is not positive. The system is banded but for
// the tangent columns, so each row starts at its first non-zero entry: the
// factor is zero left of it and the result is that of the dense method.
bool cholesky (std::vector<double> &a, std::vector<double> &r, std::size_t n)
{
  std::vector<std::size_t> first (n);
  for (std::size_t i = 0; i < n; i++)
    {
      std::size_t f = 0;
      while (f < i && a[i * n + f] == 0)
        f++;
      first[i] = f;
    }
  for (std::size_t i = 0; i < n; i++)
    for (std::size_t j = first[i]; j <= i; j++)
      {
        double s = a[i * n + j];
        for (std::size_t k = std::max (first[i], first[j]); k < j; k++)
          s -= a[i * n + k] * a[j * n + k];
        if (i == j)
          {
            if (! (s > 0))
              return false;
            a[i * n + i] = std::sqrt (s);
          }
        else
          a[i * n + j] = s / a[j * n + j];
      }
  for (std::size_t i = 0; i < n; i++)
    {
      double s = r[i];
      for (std::size_t k = first[i]; k < i; k++)
        s -= a[i * n + k] * r[k];
      r[i] = s / a[i * n + i];
    }
  for (std::size_t i = n; i-- > 0;)
    {
      double s = r[i];
      for (std::size_t k = i + 1; k < n; k++)
        if (first[k] <= i)
          s -= a[k * n + i] * r[k];
      r[i] = s / a[i * n + i];
    }
  return true;
}

}

std::size_t basis (const std::vector<double> &knots, double x, double n[4])
{
  const std::size_t s = span (knots, x);
  double left[4], right[4];
  n[0] = 1;
  for (std::size_t j = 1; j <= 3; j++)
    {
      left[j] = x - knots[s + 1 - j];
      right[j] = knots[s + j] - x;
      double saved = 0;
      for (std::size_t r = 0; r < j; r++)
        {
          const double t = n[r] / (right[r + 1] + left[j - r]);
          n[r] = saved + right[r + 1] * t;
          saved = left[j - r] * t;
        }
      n[j] = saved;
    }
  return s - 3;
}

namespace {

// The fixed ends of the curve and the tangents given there.
struct curveends
{
  pt start, end;
  const std::optional<pt> &t0, &t1;
};

// The unknowns of one solve: x and y of each free control point, then alpha,
// then beta (the lengths along the end tangents).
struct unknowns
{
  static constexpr std::size_t none = std::size_t (-1);
  std::vector<std::size_t> var;
  std::size_t ia = none, ib = none, nv = 0;
};

// The points from a to b of r with the ends put in, and their parameters by
// chord length from 0 to 1; false when they do not move.
bool chordparams (const run &r, std::size_t a, std::size_t b, const curveends &e,
                  std::vector<pt> &q, std::vector<double> &u)
{
  const std::size_t m = b - a + 1;
  q.assign (m, pt ());
  q[0] = e.start;
  for (std::size_t k = 1; k + 1 < m; k++)
    q[k] = r.points[a + k];
  q[m - 1] = e.end;

  u.assign (m, 0.0);
  for (std::size_t k = 1; k < m; k++)
    u[k] = u[k - 1] + dist (q[k], q[k - 1]);
  const double total = u[m - 1];
  if (! (total > 0))
    return false;
  for (double &x : u)
    x /= total;
  return true;
}

// Numbers the unknowns of a curve of nc control points.
unknowns number (std::size_t nc, const curveends &e)
{
  unknowns w;
  w.var.assign (nc, unknowns::none);
  for (std::size_t c = 1; c + 1 < nc; c++)
    if (! (c == 1 && e.t0) && ! (c == nc - 2 && e.t1))
      {
        w.var[c] = w.nv;
        w.nv += 2;
      }
  if (e.t0)
    w.ia = w.nv++;
  if (e.t1)
    w.ib = w.nv++;
  return w;
}

// The least-squares normal equations of the points q at u, with a damping
// of their diagonal, solved into rhs; false when they are singular.
bool leastsquares (const std::vector<double> &knots, const std::vector<pt> &q,
                   const std::vector<double> &u, const curveends &e, const unknowns &w,
                   std::vector<double> &rhs)
{
  const std::size_t nc = knots.size () - 4, nv = w.nv;
  std::vector<double> mat (nv * nv, 0.0);
  rhs.assign (nv, 0.0);
  for (std::size_t k = 0; k < q.size (); k++)
    {
      double n[4];
      const std::size_t f = basis (knots, u[k], n);
      for (int c = 0; c < 2; c++)
        {
          double known = coord (q[k], c);
          std::size_t idx[4];
          double val[4];
          int t = 0;
          for (int l = 0; l < 4; l++)
            {
              if (n[l] == 0)
                continue;
              const std::size_t cp = f + std::size_t (l);
              if (cp == 0)
                known -= n[l] * coord (e.start, c);
              else if (cp == nc - 1)
                known -= n[l] * coord (e.end, c);
              else if (cp == 1 && e.t0)
                {
                  known -= n[l] * coord (e.start, c);
                  idx[t] = w.ia, val[t++] = n[l] * coord (*e.t0, c);
                }
              else if (cp == nc - 2 && e.t1)
                {
                  known -= n[l] * coord (e.end, c);
                  idx[t] = w.ib, val[t++] = -n[l] * coord (*e.t1, c);
                }
              else
                idx[t] = w.var[cp] + std::size_t (c), val[t++] = n[l];
            }
          for (int x = 0; x < t; x++)
            {
              for (int y = 0; y < t; y++)
                mat[idx[x] * nv + idx[y]] += val[x] * val[y];
              rhs[idx[x]] += val[x] * known;
            }
        }
    }
  double trace = 0;
  for (std::size_t i = 0; i < nv; i++)
    trace += mat[i * nv + i];
  const double lambda = trace * 1e-12 / double (nv) + 1e-300;
  for (std::size_t i = 0; i < nv; i++)
    mat[i * nv + i] += lambda;
  return cholesky (mat, rhs, nv);
}

// The control points of the solution; false when a tangent's length is not
// positive, which would turn the curve back at its end.
bool controlpoints (const std::vector<double> &rhs, const unknowns &w, std::size_t nc,
                    const curveends &e, std::vector<pt> &v)
{
  v.assign (nc, pt ());
  v[0] = e.start;
  v[nc - 1] = e.end;
  for (std::size_t c = 1; c + 1 < nc; c++)
    if (w.var[c] != unknowns::none)
      v[c] = {rhs[w.var[c]], rhs[w.var[c] + 1]};
  if (e.t0)
    {
      if (! (rhs[w.ia] > 0))
        return false;
      v[1] = e.start + rhs[w.ia] * *e.t0;
    }
  if (e.t1)
    {
      if (! (rhs[w.ib] > 0))
        return false;
      v[nc - 2] = e.end - rhs[w.ib] * *e.t1;
    }
  return true;
}

// How far the curve strays from the points and the chords between them, and
// the parameter where it strays most.
double deviation (const std::vector<double> &knots, const std::vector<pt> &v,
                  const std::vector<pt> &q, const std::vector<double> &u, double &where)
{
  const std::size_t m = q.size ();
  double worst = 0;
  where = 0.5;
  for (std::size_t k = 0; k < m; k++)
    {
      const double h = dist (curve (knots, v, u[k]), q[k]);
      if (h > worst)
        worst = h, where = u[k];
    }
  for (std::size_t k = 0; k + 1 < m; k++)
    {
      const double x = (u[k] + u[k + 1]) / 2;
      const double h = segdist (curve (knots, v, x), q[k], q[k + 1]);
      if (h > worst)
        worst = h, where = x;
    }
  return worst;
}

}

bool splinefit (const run &r, std::size_t a, std::size_t b, pt start, pt end,
                const std::optional<pt> &t0, const std::optional<pt> &t1, double tol, piece &out)
{
  if (! (a < b) || b >= r.points.size ())
    return false;
  const curveends e {start, end, t0, t1};
  std::vector<pt> q;
  std::vector<double> u;
  if (! chordparams (r, a, b, e, q, u))
    return false;

  const std::size_t m = q.size ();
  const std::size_t limit = std::min<std::size_t> (200, std::max<std::size_t> (4, m / 2));
  std::vector<double> knots {0, 0, 0, 0, 1, 1, 1, 1}, rhs;
  for (;;)
    {
      const std::size_t nc = knots.size () - 4;
      const unknowns w = number (nc, e);
      std::vector<pt> v;
      if (! leastsquares (knots, q, u, e, w, rhs) || ! controlpoints (rhs, w, nc, e, v))
        return false;
      double where;
      if (deviation (knots, v, q, u, where) <= tol)
        {
          out = piece ();
          out.type = piece::spline;
          out.points = std::move (v);
          out.knots = knots;
          return true;
        }
      if (nc >= limit)
        return false;
      // A knot halfway through the span where the curve strays most.
      const std::size_t s = span (knots, where);
      knots.insert (knots.begin () + std::ptrdiff_t (s) + 1, (knots[s] + knots[s + 1]) / 2);
    }
}

}

// The greedy fitter against a plain transcription of it that tests every
// point of every trial and runs every search to its end: on random and awkward
// runs in every mode the two agree bit for bit.
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fitgreedy.h"
#include "fitlines.h"
#include "fitsplines.h"

using namespace mesh;

namespace {

const double pi = 3.141592653589793;

// The fitter as it was first written: no block index, no early ends.
struct plainfit
{
  struct found
  {
    std::size_t j;
    piece p;
    double sweep = 0;
  };
  struct stretch
  {
    std::size_t p;
    pt start;
    bool smooth;
    pt tangent;
  };

  const run &r;
  int mode;
  double tol, extent;
  std::size_t last;
  cursor at;
  pt tangent;
  bool smooth = false;
  std::optional<stretch> pending;
  std::vector<piece> out;

  plainfit (const run &rr, int m, double t, double e)
    : r (rr), mode (m), tol (t), extent (e), last (rr.points.size () - 1)
  {
    at.r = &r;
    at.S = r.points[0];
    at.tol = tol;
  }

  bool trial (bool isarc, std::size_t j, const std::optional<pt> &t, found &f) const
  {
    double sweep = 0;
    if (! (isarc ? arcto (at, j, t, f.p, sweep) : lineto (at, j, t, f.p)))
      return false;
    f.j = j;
    f.sweep = sweep;
    return true;
  }

  found longest (bool isarc, const std::optional<pt> &t) const
  {
    found f {at.i, piece ()};
    std::size_t off = isarc && ! t ? 2 : 1;
    if (off > last - at.i || ! trial (isarc, at.i + off, t, f))
      return f;
    std::size_t bad = 0;
    while (f.j < last)
      {
        off *= 2;
        const std::size_t j = off >= last - at.i ? last : at.i + off;
        if (! trial (isarc, j, t, f))
          {
            bad = j;
            break;
          }
      }
    if (bad)
      while (bad - f.j > 1)
        {
          const std::size_t mid = f.j + (bad - f.j) / 2;
          if (! trial (isarc, mid, t, f))
            bad = mid;
        }
    return f;
  }

  std::size_t reach (std::size_t k, const piece &p)
  {
    const cursor saved = at;
    at.i = k;
    at.S = p.points.back ();
    std::optional<pt> t = endtangent (p);
    found l = longest (false, t), a = mode >= 2 ? longest (true, t) : found {k, piece ()};
    if (l.j == k && a.j == k)
      {
        t.reset ();
        l = longest (false, t);
        if (mode >= 2)
          a = longest (true, t);
      }
    at = saved;
    return std::max (l.j, a.j);
  }

  void emit (piece p, std::size_t from, std::size_t to)
  {
    p.from = from;
    p.to = to;
    out.push_back (std::move (p));
  }

  void bridge (std::size_t j, pt e, const std::optional<pt> &t1)
  {
    const stretch s = *pending;
    pending.reset ();
    if (j >= s.p + 2)
      {
        std::optional<pt> t0;
        if (s.smooth)
          t0 = s.tangent;
        piece sp;
        if (splinefit (r, s.p, j, s.start, e, t0, t1, tol, sp))
          return emit (std::move (sp), s.p, j);
      }
    pt from = s.start;
    for (std::size_t k = s.p + 1; k <= j; k++)
      {
        const pt to = k == j ? e : r.points[k];
        piece l;
        l.points = {from, to};
        emit (std::move (l), k - 1, k);
        from = to;
      }
  }

  bool refused (bool isarc, const found &f) const
  {
    const std::vector<double> &l = r.lengths;
    if (isarc)
      return ! (f.j - at.i >= 4 && f.sweep >= pi / 3);
    return ! (f.j - at.i >= 2 && l[f.j] - l[at.i] >= 0.02 * extent);
  }

  void defer ()
  {
    if (! pending)
      pending = stretch {at.i, at.S, smooth, tangent};
    at.i++;
    at.S = r.points[at.i];
    smooth = false;
  }

  void fit ()
  {
    while (at.i < last)
      {
        std::optional<pt> t;
        if (smooth && ! pending)
          t = tangent;
        found fl = longest (false, t);
        found fa = mode >= 2 ? longest (true, t) : found {at.i, piece ()};
        if (t && fl.j == at.i && fa.j == at.i)
          {
            t.reset ();
            smooth = false;
            fl = longest (false, t);
            if (mode >= 2)
              fa = longest (true, t);
          }
        else if (t && mode >= 2)
          {
            const std::size_t got = std::max (fl.j, fa.j) - at.i;
            found l0 = longest (false, std::nullopt), a0 = longest (true, std::nullopt);
            if (std::max (l0.j, a0.j) - at.i >= 2 * got)
              {
                t.reset ();
                smooth = false;
                fl = std::move (l0);
                fa = std::move (a0);
              }
          }
        const bool isarc = fa.j > fl.j;
        found best = isarc ? fa : fl;
        if (best.j == at.i)
          {
            if (pending)
              {
                defer ();
                continue;
              }
            const std::size_t i = at.i;
            piece l;
            l.points = {at.S, r.points[i + 1]};
            emit (std::move (l), i, i + 1);
            at.i = i + 1;
            at.S = r.points[at.i];
            smooth = false;
            continue;
          }
        if (mode == 3 && refused (isarc, best))
          {
            defer ();
            continue;
          }
        if (best.j < last)
          {
            const std::size_t j0 = best.j;
            const std::size_t lo = std::max (at.i + 1, j0 > 64 ? j0 - 64 : 0);
            std::size_t far = reach (j0, best.p);
            for (std::size_t k = j0 - 1; k >= lo && k > at.i; k--)
              {
                found f {k, piece ()};
                if (! trial (isarc, k, t, f))
                  continue;
                const std::size_t rk = reach (k, f.p);
                if (rk > far)
                  {
                    far = rk;
                    best = std::move (f);
                  }
              }
          }
        if (pending)
          bridge (at.i, at.S, starttangent (best.p));
        const std::size_t i = at.i;
        at.S = best.p.points.back ();
        tangent = endtangent (best.p);
        at.i = best.j;
        smooth = true;
        emit (std::move (best.p), i, best.j);
      }
    if (pending)
      bridge (last, r.points[last], std::nullopt);
  }
};

std::vector<piece> plain (const run &r, int mode, double tol, double extent)
{
  plainfit f (r, mode, tol, extent);
  f.fit ();
  return std::move (f.out);
}

bool samebits (double a, double b)
{
  return std::memcmp (&a, &b, sizeof a) == 0;
}

// Empty when the two fits agree bit for bit, else where they first differ.
std::string differs (const std::vector<piece> &a, const std::vector<piece> &b)
{
  if (a.size () != b.size ())
    return "counts " + std::to_string (a.size ()) + " and " + std::to_string (b.size ());
  for (std::size_t k = 0; k < a.size (); k++)
    {
      const piece &p = a[k], &q = b[k];
      bool same = p.type == q.type && p.from == q.from && p.to == q.to
                  && p.points.size () == q.points.size () && p.knots.size () == q.knots.size ();
      for (std::size_t i = 0; same && i < p.points.size (); i++)
        same = samebits (p.points[i].x, q.points[i].x) && samebits (p.points[i].y, q.points[i].y);
      for (std::size_t i = 0; same && i < p.knots.size (); i++)
        same = samebits (p.knots[i], q.knots[i]);
      if (! same)
        return "piece " + std::to_string (k);
    }
  return "";
}

struct runcase
{
  std::string name;
  std::vector<pt> points;
  std::vector<double> tols;
};

std::vector<runcase> runcases ()
{
  std::mt19937 rng (7031);
  auto unit = [&] { return 2.0 * rng () / 4294967295.0 - 1; };
  auto arcpts = [] (pt c, double r, double a0, double a1, int n) {
    std::vector<pt> p;
    for (int k = 0; k <= n; k++)
      {
        const double a = a0 + (a1 - a0) * k / n;
        p.push_back ({c.x + r * std::cos (a), c.y + r * std::sin (a)});
      }
    return p;
  };
  std::vector<runcase> out;
  // A gentle arc under the arc minimum, then its mirror: long stretches of
  // refused arcs in mode 3.
  {
    std::vector<pt> p = arcpts ({0, -10}, 10, pi / 2 + 0.44, pi / 2 - 0.44, 300);
    for (int k = 1; k <= 300; k++)
      p.push_back (
        {p[300].x + p[300].x - p[300 - k].x, p[300 - k].y - 2 * (p[300 - k].y - p[300].y)});
    out.push_back ({"gentle arcs", p, {1e-3, 1e-2}});
  }
  // Arcs that tighten along the run: refused, then wide enough.
  {
    std::vector<pt> p;
    for (int k = 0; k <= 500; k++)
      {
        const double a = 2.2 * k / 500, r = 12 - 10 * k / 500.0;
        p.push_back ({r * std::cos (a), r * std::sin (a)});
      }
    out.push_back ({"tightening spiral", p, {1e-3, 1e-2, 0.05}});
  }
  // A 50-degree arc running on smoothly into a half turn.
  {
    std::vector<pt> p = arcpts ({0, 0}, 8, 0, 0.87, 200);
    const std::vector<pt> q =
      arcpts ({8 * std::cos (0.87) * 0.5, 8 * std::sin (0.87) * 0.5}, 4, 0.87, 0.87 + pi, 150);
    p.insert (p.end (), q.begin () + 1, q.end ());
    out.push_back ({"wide into tight", p, {1e-3, 0.02}});
  }
  // Noise about the size of tol on an arc and on a line.
  for (double amp : {0.5e-2, 1e-2, 2e-2})
    {
      std::vector<pt> p = arcpts ({1, 2}, 5, 0.3, 2.4, 400), s;
      for (pt &q : p)
        q = q + amp * pt {unit (), unit ()};
      for (int k = 0; k <= 400; k++)
        s.push_back (pt {k * 0.05, 0.3 * k * 0.05} + amp * pt {unit (), unit ()});
      out.push_back ({"noisy arc " + std::to_string (amp), p, {1e-2}});
      out.push_back ({"noisy line " + std::to_string (amp), s, {1e-2}});
    }
  // A random walk with random turns and steps.
  {
    std::vector<pt> p {{0, 0}};
    double a = 0;
    for (int k = 0; k < 600; k++)
      {
        a += 0.3 * unit () * unit () * unit ();
        const double step = 0.02 + 0.05 * (1 + unit ());
        p.push_back (p.back () + step * pt {std::cos (a), std::sin (a)});
      }
    out.push_back ({"random walk", p, {1e-3, 1e-2, 0.1}});
  }
  // A zigzag exactly tol off its axis, and a hair either side of it.
  for (double amp : {0.01, 0.01 * (1 - 1e-13), 0.01 * (1 + 1e-13)})
    {
      std::vector<pt> p;
      for (int k = 0; k <= 300; k++)
        p.push_back ({k * 0.01, k % 2 ? amp : -amp});
      out.push_back ({"zigzag", p, {0.01, 0.02}});
    }
  // Exactly collinear points (no circle through any three), and points
  // exactly on a circle fitted with no tolerance at all.
  {
    std::vector<pt> p;
    for (int k = 0; k <= 256; k++)
      p.push_back ({k * 0.125, k * 0.0625});
    out.push_back ({"collinear", p, {0, 1e-9}});
    out.push_back ({"exact circle", arcpts ({3, 4}, 2, 0, 5, 300), {0, 1e-12}});
  }
  // Far from the origin, and very small: rounding is most of the distance.
  {
    std::vector<pt> p = arcpts ({1e7, -3e7}, 3, 0, 2, 300), q = arcpts ({0, 0}, 1e-8, 1, 3, 300);
    for (pt &v : p)
      v = v + 1e-7 * pt {unit (), unit ()};
    out.push_back ({"far away", p, {1e-7, 1e-6, 1e-3}});
    out.push_back ({"tiny", q, {1e-12, 1e-11, 1e-10}});
  }
  // Points much farther apart than tol, with sharp corners among them.
  {
    std::vector<pt> p;
    for (int k = 0; k < 200; k++)
      p.push_back (
        {k * 0.5 + (k % 37 == 0 ? 2.0 : 0.0), std::sin (k * 0.05) * 3 + (k % 53 == 0 ? 1.0 : 0.0)});
    out.push_back ({"sparse with corners", p, {1e-3, 0.05}});
  }
  // Out along a circle and back over the same points: an arc to a point on
  // the way back has its circle through everything but not its ends.
  {
    std::vector<pt> p = arcpts ({0, 0}, 6, 0, 1.5, 200), q = arcpts ({0, 0}, 6, 1.5, 0.6, 120);
    p.insert (p.end (), q.begin () + 1, q.end ());
    out.push_back ({"retraced arc", p, {1e-3, 0.05}});
    std::vector<pt> l;
    for (int k = 0; k <= 300; k++)
      l.push_back ({(k <= 200 ? k : 400 - k) * 0.05, (k <= 200 ? k : 400 - k) * 0.02});
    out.push_back ({"retraced line", l, {1e-3}});
  }
  // Lines running on into tangent arcs, the run's last points nudged: the
  // split tuning decides whether the next piece reaches the end.
  for (int v = 0; v < 6; v++)
    {
      std::vector<pt> p;
      for (int k = 0; k <= 40; k++)
        p.push_back ({k * 0.25, 0});
      for (int k = 1; k <= 60 + 7 * v; k++)
        {
          const double a = -pi / 2 + k * pi / 120;
          p.push_back ({10 + 20 * std::cos (a), 20 + 20 * std::sin (a)});
        }
      for (std::size_t k = p.size () - 3; k < p.size (); k++)
        p[k] = p[k] + 0.02 * pt {unit (), unit ()};
      out.push_back ({"line into arc " + std::to_string (v), p, {0.01, 0.02}});
    }
  // A closed loop once round, starting and ending on one point.
  {
    std::vector<pt> p = arcpts ({0, 0}, 4, 0, 2 * pi, 400);
    p.back () = p.front ();
    for (std::size_t k = 100; k < 140; k++)
      p[k] = 0.9 * p[k];
    out.push_back ({"dented loop", p, {1e-3, 0.05}});
  }
  return out;
}

}

TEST (fitgreedy, fastfitmatchesplainfitbitforbit)
{
  for (const runcase &c : runcases ())
    for (double tol : c.tols)
      for (int mode = 1; mode <= 3; mode++)
        {
          const run r = makerun (c.points);
          pt lo = c.points[0], hi = lo;
          for (const pt &q : c.points)
            {
              lo = {std::min (lo.x, q.x), std::min (lo.y, q.y)};
              hi = {std::max (hi.x, q.x), std::max (hi.y, q.y)};
            }
          const double extent = dist (lo, hi);
          const std::vector<piece> want = plain (r, mode, tol, extent);
          const std::vector<piece> got = fitrun (r, tofitmode (mode), tol, extent);
          EXPECT_EQ (differs (got, want), "") << c.name << ", tol " << tol << ", mode " << mode;
          // Stopped early, the fit has made the first pieces of the whole
          // fit, and more follow just when the last of them ends short.
          for (std::size_t most : {1, 2})
            {
              const std::vector<piece> head = fitrun (r, tofitmode (mode), tol, extent, most);
              ASSERT_LE (head.size (), want.size ()) << c.name;
              EXPECT_GE (head.size (), std::min (most, want.size ())) << c.name;
              EXPECT_EQ (differs (head, std::vector<piece> (want.begin (),
                                                            want.begin () + long (head.size ()))),
                         "")
                << c.name << ", tol " << tol << ", mode " << mode;
              if (! head.empty ())
                {
                  EXPECT_EQ (head.size () < want.size (), head.back ().to < r.points.size () - 1)
                    << c.name;
                }
            }
        }
}

#include "fitcorners.h"

#include <algorithm>
#include <cmath>

#include "fitlines.h"

namespace mesh {

namespace {

struct spot
{
  double s;  // position along the chain, shifted by a perimeter where it wraps
  pt p;
};

// The chain points strictly between positions lo and hi with the points at
// both ends, in order along the chain (hi - lo never exceeds a perimeter).
std::vector<spot> stretch (const std::vector<pt> &p, const std::vector<double> &l, bool closed,
                           double lo, double hi)
{
  const std::size_t n = p.size ();
  const double per = closed ? l.back () : 0;
  std::vector<spot> out;
  out.push_back ({lo, along (p, l, closed, lo)});
  const auto l0 = l.begin (), ln = l.begin () + std::ptrdiff_t (n);
  for (int w = closed ? -1 : 0; w <= (closed ? 1 : 0); w++)
    {
      const double shift = w * per;
      std::size_t k = std::size_t (std::upper_bound (l0, ln, lo - shift) - l0);
      for (; k < n && l[k] + shift < hi; k++)
        if (l[k] + shift > lo)
          out.push_back ({l[k] + shift, p[k]});
    }
  out.push_back ({hi, along (p, l, closed, hi)});
  return out;
}

template <class distance>
bool within (const std::vector<spot> &nb, double tol, distance d)
{
  for (std::size_t k = 0; k < nb.size (); k++)
    {
      if (! (d (nb[k].p) <= tol))
        return false;
      if (k > 0 && ! (d (0.5 * (nb[k - 1].p + nb[k].p)) <= tol))
        return false;
    }
  return true;
}

pt foot (pt q, pt p, pt d)
{
  return p + dot (q - p, d) * d;
}

}

std::vector<corner> corners (const std::vector<pt> &p, bool closed, double tol, double angle,
                             double length)
{
  const std::size_t n = p.size ();
  if (n < 3)
    return {};
  const std::vector<double> l = cumulative (p, closed);
  const double total = l.back ();

  // Turning over the feature length on either side of each point.
  std::vector<double> turn (n, 0.0);
  for (std::size_t k = 0; k < n; k++)
    {
      if (! closed && ! (l[k] >= length && l[k] + length <= total))
        continue;
      const pt u = p[k] - along (p, l, closed, l[k] - length);
      const pt v = along (p, l, closed, l[k] + length) - p[k];
      turn[k] = std::atan2 (std::fabs (cross (u, v)), dot (u, v));
    }

  // A sharp point continues the cluster of the point before it when the
  // segment between them is short; each cluster gives its sharpest point.
  auto sharp = [&] (std::size_t k) { return turn[k] > angle; };
  auto joins = [&] (std::size_t k) {
    const double seg = k > 0 ? l[k] - l[k - 1] : l[n] - l[n - 1];
    return sharp (k) && seg <= 2 * length;
  };
  std::size_t start = 0;
  if (closed && joins (0))
    {
      while (start < n && joins (start))
        start++;
      if (start == n)
        return {};
    }
  std::vector<std::size_t> cand;
  bool in = false;
  std::size_t best = 0;
  for (std::size_t step = 0; step < n; step++)
    {
      const std::size_t k = (start + step) % n;
      if (in && joins (k))
        {
          if (turn[k] > turn[best])
            best = k;
        }
      else
        {
          if (in)
            cand.push_back (best);
          in = sharp (k);
          best = k;
        }
    }
  if (in)
    cand.push_back (best);
  std::sort (cand.begin (), cand.end ());

  std::vector<corner> out;
  const std::size_t nc = cand.size ();
  for (std::size_t q = 0; q < nc; q++)
    {
      const std::size_t c = cand[q];
      const double s = l[c];
      double rb, ra;
      if (closed && nc == 1)
        rb = ra = total;
      else if (closed)
        {
          rb = q > 0 ? s - l[cand[q - 1]] : s + total - l[cand[nc - 1]];
          ra = q + 1 < nc ? l[cand[q + 1]] - s : l[cand[0]] + total - s;
        }
      else
        {
          rb = q > 0 ? s - l[cand[q - 1]] : s;
          ra = q + 1 < nc ? l[cand[q + 1]] - s : total - s;
        }
      const double before = std::min (rb / 2 - length, 6 * length);
      const double after = std::min (ra / 2 - length, 6 * length);
      if (! (before > 0 && after > 0))
        continue;

      pt pin, din, pout, dout;
      fitline (p, l, closed, s - length - before, s - length, pin, din);
      fitline (p, l, closed, s + length, s + length + after, pout, dout);
      const double sine = cross (din, dout);
      // Nearly parallel lines, a hairpin among them, make no corner.
      if (! (std::asin (std::min (1.0, std::fabs (sine))) >= angle / 2) || sine == 0)
        continue;
      const pt x = pin + (cross (pout - pin, dout) / sine) * din;

      const std::vector<spot> nb = stretch (p, l, closed, s - length - before, s + length + after);
      const pt a0 = foot (nb.front ().p, pin, din), b0 = foot (nb.back ().p, pout, dout);
      if (! within (nb, tol,
                    [&] (pt v) { return std::min (segdist (v, a0, x), segdist (v, x, b0)); }))
        continue;
      // A bend that one arc follows is smooth, however sharp it looked.
      arc bend;
      if (arc3 (nb.front ().p, p[c], nb.back ().p, bend)
          && within (nb, tol, [&] (pt v) { return bend.dist (v); }))
        continue;
      out.push_back ({c, x});
    }
  return out;
}

}

#include "fitgreedy.h"

#include <algorithm>
#include <optional>

#include "fitlines.h"
#include "fitsplines.h"

namespace mesh {

namespace {

constexpr double sixthturn = 1.0471975511965976;  // pi / 3

// A trial's success; its piece is made only for the one a search keeps.
struct found
{
  explicit found (std::size_t end) : j (end) { }

  std::size_t j;  // run index where the piece ends; the start index when none
  bool isarc = false;
  pt start, end;  // a line's
  arc a;

  piece made () const { return isarc ? arcpiece (a) : linepiece (start, end); }
};

// A stretch that only short pieces could follow, waiting for the next
// accepted piece (or the run's end) to be bridged.
struct stretch
{
  std::size_t p;
  pt start;
  bool smooth;
  pt tangent;
};

struct fitter
{
  const run &r;
  fitmode mode;
  double tol, extent;
  std::size_t last;
  coverindex index;
  cursor at;
  pt tangent;
  bool smooth = false;
  std::optional<stretch> pending;
  std::vector<piece> out;

  fitter (const run &rr, fitmode m, double t, double e)
    : r (rr), mode (m), tol (t), extent (e), last (rr.points.size () - 1), index (makeindex (rr))
  {
    at.r = &r;
    at.index = &index;
    at.S = r.points[0];
    at.tol = tol;
  }

  bool trial (bool isarc, std::size_t j, const std::optional<pt> &t, found &f) const
  {
    if (! (isarc ? arctrial (at, j, t, f.a) : linetrial (at, j, t, f.end)))
      return false;
    f.j = j;
    f.isarc = isarc;
    f.start = at.S;
    return true;
  }

  // The search for the longest line or arc from the cursor: offsets double
  // until a trial fails or the run's end is reached (grow), then bisection
  // between the last success and the first failure (narrow). Once grown, the
  // search cannot end beyond bound ().
  struct search
  {
    found f;
    std::size_t bad = 0;

    std::size_t bound () const { return bad ? bad - 1 : f.j; }
  };

  search grow (bool isarc, const std::optional<pt> &t) const
  {
    search s {found {at.i}};
    std::size_t off = isarc && ! t ? 2 : 1;
    if (off > last - at.i || ! trial (isarc, at.i + off, t, s.f))
      return s;
    while (s.f.j < last)
      {
        off *= 2;
        const std::size_t j = off >= last - at.i ? last : at.i + off;
        if (! trial (isarc, j, t, s.f))
          {
            s.bad = j;
            break;
          }
      }
    return s;
  }

  found narrow (bool isarc, const std::optional<pt> &t, search s) const
  {
    if (s.bad)
      while (s.bad - s.f.j > 1)
        {
          const std::size_t mid = s.f.j + (s.bad - s.f.j) / 2;
          if (! trial (isarc, mid, t, s.f))
            s.bad = mid;
        }
    return std::move (s.f);
  }

  found longest (bool isarc, const std::optional<pt> &t) const
  {
    return narrow (isarc, t, grow (isarc, t));
  }

  // How far the next piece could reach after p, ending at run index k; floor
  // when it could not reach past floor.
  std::size_t reach (std::size_t k, const piece &p, std::size_t floor = 0)
  {
    const cursor saved = at;
    at.i = k;
    at.S = p.points.back ();
    std::optional<pt> t = endtangent (p);
    search l = grow (false, t), a {found {k}};
    if (mode >= witharcs)
      a = grow (true, t);
    // As the step itself does: where nothing continues the tangent (a kink
    // the corner finder left), the next piece starts afresh.
    if (l.f.j == k && a.f.j == k)
      {
        t.reset ();
        l = grow (false, t);
        if (mode >= witharcs)
          a = grow (true, t);
      }
    std::size_t far = floor;
    if (l.bound () > floor || a.bound () > floor)
      {
        far = narrow (false, t, std::move (l)).j;
        if (mode >= witharcs)
          far = std::max (far, narrow (true, t, std::move (a)).j);
      }
    at = saved;
    return far;
  }

  void emit (piece p, std::size_t from, std::size_t to)
  {
    p.from = from;
    p.to = to;
    out.push_back (std::move (p));
  }

  void line (pt a, pt b, std::size_t from, std::size_t to)
  {
    piece p;
    p.type = piece::line;
    p.points = {a, b};
    emit (std::move (p), from, to);
  }

  // Covers the pending stretch up to run index j, ending at e: one spline when
  // it fits, else lines from point to point.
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
        line (from, to, k - 1, k);
        from = to;
      }
  }

  bool refused (bool isarc, const found &f) const
  {
    const std::vector<double> &l = r.lengths;
    if (isarc)
      return ! (f.j - at.i >= 4 && sweepof (f.a) >= sixthturn);
    return ! (f.j - at.i >= 2 && l[f.j] - l[at.i] >= 0.02 * extent);
  }

  // Steps over one run point, leaving it to the pending stretch.
  void defer ()
  {
    if (! pending)
      pending = stretch {at.i, at.S, smooth, tangent};
    at.i++;
    at.S = r.points[at.i];
    smooth = false;
  }

  void fit (std::size_t most)
  {
    while (at.i < last)
      {
        std::optional<pt> t;
        if (smooth && ! pending)
          t = tangent;
        found fa = mode >= witharcs ? longest (true, t) : found {at.i};
        search l = grow (false, t);
        // Behind a pending stretch (no tangent then), an arc too small to
        // stand defers the cursor unless a line reaches as far, which
        // growing alone can rule out.
        if (mode == withsplines && pending && fa.j > l.bound () && refused (true, fa))
          {
            defer ();
            continue;
          }
        found fl = narrow (false, t, std::move (l));
        if (t && fl.j == at.i && fa.j == at.i)
          {
            t.reset ();
            smooth = false;
            fl = longest (false, t);
            if (mode >= witharcs)
              fa = longest (true, t);
          }
        else if (t && mode >= witharcs)
          {
            // A tangent piece that ends on a chain point mirrors the tangent's
            // error rather than shrinking it, and the next one mirrors it
            // back: along a straight row behind a kink, arcs that turn left
            // and right in turn. Where pieces free of the tangent reach at
            // least twice as far, they are taken and the joint may turn.
            const std::size_t got = std::max (fl.j, fa.j) - at.i;
            const std::optional<pt> none;
            search fl0 = grow (false, none), fa0 = grow (true, none);
            if (std::max (fl0.bound (), fa0.bound ()) - at.i >= 2 * got)
              {
                found l0 = narrow (false, none, std::move (fl0));
                found a0 = narrow (true, none, std::move (fa0));
                if (std::max (l0.j, a0.j) - at.i >= 2 * got)
                  {
                    t.reset ();
                    smooth = false;
                    fl = std::move (l0);
                    fa = std::move (a0);
                  }
              }
          }
        const bool isarc = fa.j > fl.j;
        found best = isarc ? fa : fl;

        if (best.j == at.i)
          {
            // A pending stretch already holds the points behind the cursor:
            // a line emitted now would overlap the bridge made later.
            if (pending)
              {
                defer ();
                continue;
              }
            const std::size_t i = at.i;
            line (at.S, r.points[i + 1], i, i + 1);
            at.i = i + 1;
            at.S = r.points[at.i];
            smooth = false;
            continue;
          }
        if (mode == withsplines && refused (isarc, best))
          {
            defer ();
            continue;
          }

        if (best.j < last)
          {
            // Tune the split: a shorter piece that lets the next one reach
            // further wins; among equal reaches the longer one.
            const std::size_t j0 = best.j;
            const std::size_t lo = std::max (at.i + 1, j0 > 64 ? j0 - 64 : 0);
            std::size_t far = reach (j0, best.made ());
            // Nothing reaches past the run's end.
            for (std::size_t k = j0 - 1; k >= lo && k > at.i && far < last; k--)
              {
                found f {k};
                if (! trial (isarc, k, t, f))
                  continue;
                const std::size_t rk = reach (k, f.made (), far);
                if (rk > far)
                  {
                    far = rk;
                    best = f;
                  }
              }
          }
        piece chosen = best.made ();
        if (pending)
          bridge (at.i, at.S, starttangent (chosen));
        const std::size_t i = at.i;
        at.S = chosen.points.back ();
        tangent = endtangent (chosen);
        at.i = best.j;
        smooth = true;
        emit (std::move (chosen), i, best.j);
        // Pieces once made stay as they are: the first ones are final.
        if (out.size () >= most)
          return;
      }
    if (pending)
      bridge (last, r.points[last], std::nullopt);
  }
};

}

std::vector<piece> fitrun (const run &r, fitmode mode, double tol, double extent, std::size_t most)
{
  if (r.points.size () < 2 || r.lengths.size () != r.points.size ())
    return {};
  fitter f (r, mode, tol, extent);
  f.fit (most);
  return std::move (f.out);
}

}

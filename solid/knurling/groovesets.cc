// The knurl's parameters before any geometry: what is refused outright, the
// groove sets fitted round F with the DEPTH they allow, and the end
// treatments the rows of the ends matrix ask for. Kept apart from the
// layout because the command checks all of it before it builds anything.
#include <algorithm>
#include <cmath>

#include "layout.h"
#include "reporting.h"

namespace knurling {

namespace {

// More grooves than this in one set cannot be counted in an int; refusing
// before rounding keeps a tiny pitch from overflowing.
const double maxgrooves = 1e6;

// The most work a skin may take, counted in faces of a short straight
// groove, and what a loop of n edges at an end of F costs in such faces
// (n * n / loopedges: Open CASCADE's check of the rebuilt solid walks the
// loop once for each of its vertices). Fitted to the CPU time of straight,
// helical, ring, square and diamond knurls at the bound, so that what is
// accepted ends within about a minute (make bench BENCH=full times the
// slowest).
const double maxwork = 23000;
const double loopedges = 2000;

// A face fitted over this much of a turn round F costs as much again as a
// short one: its surface has one node per quarter degree of its run.
const double turnperface = 0.28;

// Teeth shallower, grooves narrower or a core thinner than this are lost
// to the sewing's tolerance of 1e-6 or leave no solid inside the teeth.
const double leastfeature = 1e-5;

std::string toomany (const knurlsettings &settings, const std::string &caller)
{
  return callersays (caller,
                     "a pitch of %.9g makes too many faces to knurl F in about a minute; choose a"
                     " coarser pitch.",
                     settings.pitch);
}

bool ringangle (double a)
{
  return std::fabs (std::fabs (a) - 90) < 1e-12;
}

void checkvalues (const knurlsettings &settings, const std::string &caller)
{
  if (! (settings.pitch > 0))
    callerfails (caller, "the pitch must be greater than 0.");
  if (std::isinf (settings.pitch))
    callerfails (caller, "the pitch must be finite.");
  if (! (settings.tooth > 0 && settings.tooth < 180))
    callerfails (caller, "the tooth angle must lie strictly between 0 and 180 degrees.");
  for (double a : settings.angles)
    if (! (std::fabs (a) <= 90 || ringangle (a)))
      callerfails (caller, "the groove angles must lie between -90 and 90 degrees.");
}

}

void checksettings (const knurlsettings &settings, const std::string &caller)
{
  // The layout cuts two sets at most and needs one.
  if (settings.angles.empty () || settings.angles.size () > 2)
    callerfails (caller, "a knurl takes one or two groove sets.");
  checkvalues (settings, caller);
}

namespace {

// The skin's work in faces of a short straight groove, before anything is
// laid out: grooves of one set give each of their pieces one face along the
// whole of F, two crossing sets about four faces per cell of their grid; a
// face that winds far round F counts for more, and so does the loop of
// edges each end of F gets from the grooves that reach it.
double work (const std::vector<grooveset> &sets, double R, double L, double depth, double k)
{
  const double W = 6.283185307179586 * R;
  const auto positions = [&] (const grooveset &g) {
    return (std::fabs (g.cosine) * W + std::fabs (g.sine) * L) / g.pitch;
  };
  const auto pieces = [&] (const grooveset &g) { return g.pitch - depth * k > 1e-12 ? 3.0 : 2.0; };
  double faces, turn = 0, loop = 0;
  for (const grooveset &g : sets)
    loop += pieces (g) * std::fabs (g.cosine) * W / g.pitch;
  if (sets.size () == 1)
    {
      const grooveset &g = sets[0];
      faces = pieces (g) * positions (g);
      if (g.sine != 0)
        turn = std::min (W, L * std::fabs (g.sine) / std::fabs (g.cosine)) / R;
    }
  else
    {
      // Cells of nearly parallel sets are long slivers along the grooves.
      // A set near rings makes cells dearer: measured, a square grid's cell
      // costs a third more than one of a diamond of 30 degrees.
      const grooveset &a = sets[0], &b = sets[1];
      const double across = std::fabs (a.sine * b.cosine - a.cosine * b.sine);
      const double steep = std::max (a.sine * a.sine, b.sine * b.sine);
      faces = 4 * (W * L * across / (a.pitch * b.pitch) + positions (a) + positions (b))
              * (0.9 + 0.4 * steep);
      turn = std::min (W, std::max (std::fabs (a.pitch), std::fabs (b.pitch)) / across) / R;
    }
  return faces * (1 + turn / turnperface) + loop * loop / loopedges;
}

}

std::vector<grooveset> groovesets (double R, double L, const knurlsettings &settings, double &depth,
                                   const std::string &caller)
{
  checkvalues (settings, caller);
  std::vector<grooveset> sets;
  double full = 1e300;
  if (! settings.angles.empty ())
    {
      const double W = 6.283185307179586 * R;
      const double k = 2 * std::tan (settings.tooth * M_PI / 180 / 2);
      for (double a : settings.angles)
        {
          grooveset g;
          double span;
          if (ringangle (a))
            {
              static const double signs[2] = {-1.0, 1.0};
              g.cosine = 0;
              g.sine = signs[a > 0];
              span = L;
            }
          else
            {
              const double rad = a * M_PI / 180;
              g.cosine = std::cos (rad);
              g.sine = std::sin (rad);
              span = g.cosine * W;
            }
          // Measured round F whatever the angle: a steep set's few grooves
          // are the angle's doing, not the pitch's. (A short F still takes
          // one ring.)
          if (! ringangle (a) && settings.pitch > W)
            callerfails (caller,
                         "a pitch of %.9g fits no groove round F; choose a pitch of at most %.9g.",
                         settings.pitch, W);
          const double q = span / settings.pitch;
          if (! (std::fabs (q) <= maxgrooves))
            throw failure (toomany (settings, caller));
          long n = std::lround (q);
          if (n < 2)
            n = 1;
          g.grooves = int (n);
          g.pitch = span / n;
          sets.push_back (g);
          full = std::min (full, g.pitch / k);
        }
    }
  depth = settings.depth > 0 ? settings.depth : full;
  if (depth > full * 1.000000000001)
    callerfails (caller,
                 "DEPTH must be no more than %.4g, the full depth of the teeth at the pitch fitted"
                 " round F.",
                 full);
  return sets;
}

void checkwork (const std::vector<grooveset> &sets, double R, double L, double depth,
                const knurlsettings &settings, const std::string &caller)
{
  const double k = 2 * std::tan (settings.tooth * M_PI / 180 / 2);
  if (sets.empty () || work (sets, R, L, depth, k) <= maxwork)
    return;
  // An angle so near 90 degrees that one groove winds round F at a pitch
  // far below the one asked for made the grooves fine, not the pitch.
  size_t finest = 0;
  for (size_t i = 1; i < sets.size (); i++)
    if (std::fabs (sets[i].pitch) < std::fabs (sets[finest].pitch))
      finest = i;
  if (std::fabs (sets[finest].pitch) < 0.5 * settings.pitch)
    callerfails (caller,
                 "grooves at %.9g degrees make too many faces to knurl F in about a minute; "
                 "choose an angle further from 90 degrees.",
                 settings.angles[finest]);
  throw failure (toomany (settings, caller));
}

void checkteeth (const std::vector<grooveset> &sets, double R, double depth,
                 const knurlsettings &settings, const std::string &caller)
{
  if (sets.empty ())
    return;
  // A tooth angle near 0 makes the full depth huge, one near 180 makes
  // it vanish, and either can make a groove as narrow as nothing.
  const double k = 2 * std::tan (settings.tooth * M_PI / 180 / 2);
  if (! (depth < R - leastfeature))
    callerfails (caller,
                 "the teeth, %.4g deep, would reach the axis of F; choose a wider tooth angle"
                 " or a smaller DEPTH.",
                 depth);
  if (depth < leastfeature)
    callerfails (caller,
                 "the teeth, %.4g deep, are too shallow to cut; choose a narrower tooth angle"
                 " or a larger DEPTH.",
                 depth);
  if (depth * k < leastfeature)
    callerfails (caller,
                 "a tooth angle of %.9g degrees makes grooves too narrow to cut; choose a wider"
                 " tooth angle or a larger DEPTH.",
                 settings.tooth);
}

std::array<knurlend, 2> treatends (const std::vector<endrow> &rows,
                                   const std::function<int (int)> &endof,
                                   const std::array<bool, 2> &shoulder, int edgecount,
                                   const std::string &caller)
{
  std::array<knurlend, 2> ends {};
  for (const endrow &row : rows)
    {
      const double e = std::trunc (row.edge);
      if (e == 0)
        continue;
      if (! (e >= 1 && e <= edgecount))
        callerfails (caller, "S has no edge %.15g.", e);
      const int edge = int (e);
      const int end = endof (edge);
      if (end != 0 && end != 1)
        callerfails (caller, "edge %d is not at an end of F.", edge);
      if (shoulder[end])
        callerfails (caller,
                     "edge %d is where F meets a shoulder, so it cannot be filleted or chamfered.",
                     edge);
      if (ends[end].kind != untreated)
        callerfails (caller, "an end of F can take one fillet or chamfer only.");
      ends[end] = {row.kind, row.size};
    }
  for (const endrow &row : rows)
    {
      if (row.edge != 0.0)
        continue;
      bool applied = false;
      for (int end = 0; end < 2; end++)
        if (! shoulder[end] && ends[end].kind == untreated)
          {
            ends[end] = {row.kind, row.size};
            applied = true;
          }
      if (! applied)
        callerfails (caller, "F has no free end left to %s.",
                     row.kind == filleted ? "fillet" : "chamfer");
    }
  return ends;
}

}

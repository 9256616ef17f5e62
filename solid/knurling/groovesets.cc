// The knurl's parameters before any geometry: what is refused outright, the
// groove sets fitted round F with the DEPTH they allow, and the end
// treatments the rows of the ends matrix ask for. Kept apart from the
// layout because the command checks all of it before it builds anything.
#include <cmath>

#include "layout.h"
#include "reporting.h"

namespace knurling {

namespace {

// More grooves than this across all sets (the product of the sets' counts,
// which bounds the cells the layout makes) is more than the skin can be
// built from; refusing keeps a tiny pitch from exhausting memory.
const double maxgrooves = 1e6;

bool ringangle (double a)
{
  return std::fabs (std::fabs (a) - 90) < 1e-12;
}

void checkvalues (const knurlsettings &settings, const std::string &caller)
{
  if (! (settings.pitch > 0))
    throw failure (caller + ": the pitch must be greater than 0.");
  if (! (settings.tooth > 0 && settings.tooth < 180))
    throw failure (caller + ": the tooth angle must lie strictly between 0 and 180 degrees.");
  for (double a : settings.angles)
    if (! (std::fabs (a) <= 90 || ringangle (a)))
      throw failure (caller + ": the groove angles must lie between -90 and 90 degrees.");
}

}

void checksettings (const knurlsettings &settings, const std::string &caller)
{
  // The layout cuts two sets at most and needs one.
  if (settings.angles.empty () || settings.angles.size () > 2)
    throw failure (caller + ": a knurl takes one or two groove sets.");
  checkvalues (settings, caller);
}

std::vector<grooveset> groovesets (double R, double L, const knurlsettings &settings, double &depth,
                                   const std::string &caller)
{
  checkvalues (settings, caller);
  const std::string toomany = caller
                              + ": the grooves would be too many to lay out "
                                "round F; choose a coarser pitch or another angle.";
  std::vector<grooveset> sets;
  double full = 1e300;
  double cells = 1;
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
          const double q = span / settings.pitch;
          if (! (std::fabs (q) <= maxgrooves))
            throw failure (toomany);
          long n = std::lround (q);
          if (n < 2)
            n = 1;
          g.grooves = int (n);
          g.pitch = span / n;
          // The layout walks every groove position across the whole of F,
          // along it as well as round it.
          cells *= (std::fabs (g.cosine) * W + std::fabs (g.sine) * L) / g.pitch;
          if (! (cells <= maxgrooves))
            throw failure (toomany);
          sets.push_back (g);
          full = std::min (full, g.pitch / k);
        }
    }
  depth = settings.depth > 0 ? settings.depth : full;
  if (depth > full * 1.000000000001)
    throw failure (caller + ": DEPTH must be no more than " + says ("%.4g", full)
                   + ", the full depth of the teeth at the pitch fitted round F.");
  return sets;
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
        throw failure (caller + ": S has no edge " + says ("%.15g", e) + ".");
      const int edge = int (e);
      const int end = endof (edge);
      const std::string named = std::to_string (edge);
      if (end != 0 && end != 1)
        throw failure (caller + ": edge " + named + " is not at an end of F.");
      if (shoulder[end])
        throw failure (caller + ": edge " + named
                       + " is where F meets a shoulder, so it cannot be filleted or chamfered.");
      if (ends[end].kind != 0)
        throw failure (caller + ": an end of F can take one fillet or chamfer only.");
      ends[end] = {row.kind, row.size};
    }
  for (const endrow &row : rows)
    {
      if (row.edge != 0.0)
        continue;
      bool applied = false;
      for (int end = 0; end < 2; end++)
        if (! shoulder[end] && ends[end].kind == 0)
          {
            ends[end] = {row.kind, row.size};
            applied = true;
          }
      if (! applied)
        throw failure (caller + ": F has no free end left to "
                       + (row.kind == 1.0 ? "fillet" : "chamfer") + ".");
    }
  return ends;
}

}

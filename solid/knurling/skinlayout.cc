// The layout of the toothed skin in the unrolled plane: groove profiles,
// zones along the axis, cells where the pieces of the two sets overlap,
// bands at treated ends, then the merge into faces. The order in which cells
// are made and surfaces registered is kept fixed, since the geometry stage
// and the sewing depend on patch and surface numbering being reproducible.
#include <algorithm>
#include <cmath>

#include "breaktest.h"
#include "layout.h"
#include "reporting.h"

namespace knurling {

namespace {

const double twopi = 6.283185307179586;

// Shoelace sum, positive for a counter-clockwise polygon. The rectangle (0, 0), (2, 0), (2, 3),
// (0, 3) gives 6, its reverse -6, and an empty polygon 0.
double signedarea (const polygon &p)
{
  double a = 0;
  for (size_t i = 0; i < p.size (); i++)
    {
      const auto &q = p[i], &r = p[(i + 1) % p.size ()];
      a += q.first * r.second - q.second * r.first;
    }
  return 0.5 * a;
}

// The pieces of every groove that can touch F, each groove anchored at the
// point (0, za) so that neighbouring zones agree on where it lies.
void profile (grooveset &g, double R, double D, double k, double hw, double za, double zb,
              bool raised)
{
  const double p = g.pitch, c = g.cosine, s = g.sine;
  // The across coordinate w = R c u - s z at the anchor (0, za).
  const double w0 = -s * za;
  double wlo = 1e300, whi = -1e300;
  for (double u : {0.0, twopi})
    for (double z : {za, zb})
      {
        // w is linear in u and z, so its extremes over the rectangle are found at the four
        // corners.
        const double w = R * c * u - s * z;
        wlo = std::min (wlo, w);
        whi = std::max (whi, w);
      }
  // With p = 2, w0 = 0 and w from -3 to 5, jlo is -2 and jhi is 3, and the loop runs from -3 to 4.
  // The extra groove at either end covers flanks that reach in from outside and the half-pitch
  // shift of raised teeth.
  const long jlo = long (std::floor ((wlo - w0) / p));
  const long jhi = long (std::ceil ((whi - w0) / p));
  // The four lists stay parallel, and pieces are added in ascending w without overlap. The binary
  // search in cells depends on that order.
  const auto piece = [&] (double start, double stop, double height, double slope) {
    g.starts.push_back (start);
    g.stops.push_back (stop);
    g.heights.push_back (height);
    g.slopes.push_back (slope);
  };
  for (long j = jlo - 1; j <= jhi + 1; j++)
    {
      // cj is the bottom of a cut groove or the crest of a raised tooth. As k * hw = D, a cut
      // flank rises from R - D at cj to R at cj - hw and cj + hw, while a raised one falls from R
      // at cj to R - D there.
      const double cj = raised ? w0 + (j + 0.5) * p : w0 + j * p;
      if (raised)
        {
          piece (cj - hw, cj, R - k * cj, k);
          piece (cj, cj + hw, R + k * cj, -k);
        }
      else
        {
          piece (cj - hw, cj, R - D + k * cj, -k);
          piece (cj, cj + hw, R - D - k * cj, k);
        }
      // The land between neighbouring teeth: p = 2 and hw = 0.6 leave 0.8, from cj + 0.6 to cj +
      // 1.4. At full depth the flanks meet, and a sliver of rounding width is not added.
      if (p - 2 * hw > 1e-12)
        piece (cj + hw, cj + p - hw, raised ? R - D : R, 0);
    }
}

// Derives the end's surface data. The kind loses its fraction here, so 1.5 becomes 1; layout has
// already checked its range. An untreated end registers nothing and its surface stays -1.
void filltreatment (blank &b, int e, const knurlend &end, registry &surfaces)
{
  treatment &t = b.treatments[e];
  t.kind = endkind (int (end.kind));
  t.size = end.size;
  // The sign points from the end face into F, so face + sign * distance works for both ends.
  t.sign = e == 0 ? 1 : -1;
  t.face = e == 0 ? b.za : b.zb;
  if (t.kind == filleted)
    {
      // The fillet's tube touches the cylinder at z = centre and the end face at radius major. For
      // R = 10, size 2 and a low face at 0, these are z = 2 and radius 8.
      t.centre = t.face + t.sign * t.size;
      t.major = b.r - t.size;
      t.surface = surfaces.add ("torus " + std::to_string (e));
    }
  else if (t.kind == chamfered)
    {
      t.apex = e == 0 ? b.za : b.zb - t.size;
      t.angle = e == 0 ? M_PI / 4 : -M_PI / 4;
      t.surface = surfaces.add ("cone " + std::to_string (e));
    }
}

// One layout run: the state the cells of a zone are built in.
struct builder
{
  double R;
  // The stock, sets and surfaces are references into the skinlayout being filled, which must
  // outlive the builder.
  const blank &stock;
  const std::vector<grooveset> &sets;
  registry &surfaces;
  bool raised;
  // The patches of the current attempt at one zone; lay discards them when a cell fails and
  // otherwise moves them to its output.
  std::vector<patch> patches;
  bool failed = false;

  // Turns one cell into patches on sheet s. Clockwise input is reversed, and empty or nearly empty
  // cells, as left where strips merely touch, are dropped.
  void addpatch (polygon poly, const sheet &s, const zone &slice)
  {
    double area = signedarea (poly);
    if (area < 0)
      {
        std::reverse (poly.begin (), poly.end ());
        area = -area;
      }
    if (poly.size () < 3 || area < 1e-14)
      return;
    // Here the sheet may pass through the fillet or chamfer, so split decides which part of the
    // cell lies on which surface.
    if (slice.type == alongend)
      {
        if (! split (stock, slice.blankend, poly, s, patches))
          failed = true;
        return;
      }
    patch p;
    for (const auto &q : poly)
      {
        p.u.push_back (q.first);
        p.z.push_back (q.second);
        // Zero marks a straight edge that merge may remove between two patches of one surface.
        p.onblank.push_back (0);
        p.sheets.push_back (s);
        p.blankends.push_back (-1);
      }
    p.own = s;
    p.surface = s.surface;
    p.blankend = -1;
    patches.push_back (std::move (p));
  }

  // Overlaps every piece of set 0 with the pieces of set 1 within one axial slice. It needs
  // exactly the two sets that layout provides, and its nested order determines the order in which
  // flanks are registered.
  void cells (const zone &slice)
  {
    const grooveset &g0 = sets[0], &g1 = sets[1];
    const polygon base = {{0, slice.z0}, {twopi, slice.z0}, {twopi, slice.z1}, {0, slice.z1}};
    for (size_t a = 0; a < g0.starts.size (); a++)
      {
        breakpoint ();
        const polygon PA = strip (base, g0, R, g0.starts[a], g0.stops[a]);
        if (PA.size () < 3)
          continue;
        double wlo = 1e300, whi = -1e300;
        for (const auto &q : PA)
          {
            // A flat set has no across direction; 0 falls inside its single piece from -1e300 to
            // 1e300.
            const double w = g1.pitch == 0 ? 0 : R * g1.cosine * q.first - g1.sine * q.second;
            wlo = std::min (wlo, w);
            whi = std::max (whi, w);
          }
        // The stops ascend, so the search skips the pieces that end before this strip, and the
        // loop stops at the first piece that starts beyond it.
        size_t b = std::lower_bound (g1.stops.begin (), g1.stops.end (), wlo) - g1.stops.begin ();
        for (; b < g1.stops.size () && g1.starts[b] < whi; b++)
          {
            const polygon PAB = strip (PA, g1, R, g1.starts[b], g1.stops[b]);
            if (PAB.size () < 3)
              continue;
            const sheet A = sheetof (sets, 0, int (a), R, surfaces);
            const sheet B = sheetof (sets, 1, int (b), R, surfaces);
            if (g1.slopes[b] == 0)
              addpatch (PAB, A, slice);
            else if (g0.slopes[a] == 0)
              addpatch (PAB, B, slice);
            else
              {
                // Where two flanks cross, the lower bounds the solid, or the
                // higher for raised teeth.
                const double du = B.du - A.du, dz = B.dz - A.dz, dh = B.h0 - A.h0;
                // The first clip keeps the part where B - A >= 0, so A is the lower sheet there;
                // the second keeps the opposite part.
                addpatch (clip (PAB, du, dz, dh), raised ? B : A, slice);
                addpatch (clip (PAB, -du, -dz, -dh), raised ? A : B, slice);
              }
          }
      }
  }

  // Thinner slices along a treatment until every cell meets the blank at
  // most twice: 1, 2, 4, ... 256.
  void lay (const zone &z, const std::string &caller, std::vector<patch> &out)
  {
    // Bands are left to band, which needs the finished toothed patches. A zone can also be empty,
    // as the middle one is when the two treatments together fill the length.
    if (z.type == bandzone || z.z1 - z.z0 < 1e-12)
      return;
    for (int N = 1;; N *= 2)
      {
        // Each attempt starts afresh, so no patches of a coarser division remain. Surface names
        // registered by a failed attempt keep their indices.
        patches.clear ();
        failed = false;
        for (int i = 0; i < N && ! failed; i++)
          {
            zone slice = z;
            slice.z0 = z.z0 + i * (z.z1 - z.z0) / N;
            // The last slice ends at z1 itself instead of a rounded sum, and inner bounds use one
            // formula from both sides, so vertices of adjoining slices and zones agree.
            slice.z1 = i + 1 == N ? z.z1 : z.z0 + (i + 1) * (z.z1 - z.z0) / N;
            cells (slice);
          }
        if (! failed)
          break;
        if (N == 256)
          callerfails (caller, "the knurl could not be laid out along the fillet "
                               "or chamfer of F.");
      }
    for (patch &p : patches)
      out.push_back (std::move (p));
    patches.clear ();
  }
};

// Untoothed band at a treated end: chunks of at most eight gaps of its inner
// boundary, with a vertex wherever a toothed patch meets it, so that the
// merge finds their shared edges.
void band (const zone &z, const blank &stock, std::vector<patch> &patches)
{
  const bool low = z.blankend == 0;
  // zc is the boundary shared with the teeth, zo the outer one at the end face.
  const double zc = low ? z.z1 : z.z0, zo = low ? z.z0 : z.z1;
  std::vector<double> all;
  for (const patch &p : patches)
    for (size_t i = 0; i < p.u.size (); i++)
      if (std::fabs (p.z[i] - zc) < 1e-12)
        all.push_back (p.u[i]);
  std::sort (all.begin (), all.end ());
  std::vector<double> U;
  // Patches that meet at a boundary vertex each report its u; values within 1e-10 count as one.
  for (double u : all)
    if (U.empty () || u > U.back () + 1e-10)
      U.push_back (u);
  const size_t m = U.size ();
  for (size_t s = 0; s + 1 < m; s += 8)
    {
      // Neighbouring chunks share a vertex. Twenty values give the index ranges 0 to 8, 8 to 16
      // and 16 to 19.
      const size_t t = std::min (s + 8, m - 1);
      patch p;
      p.surface = stock.treatments[z.blankend].surface;
      p.blankend = z.blankend;
      const auto addvertex = [&] (double u, double zz) {
        p.u.push_back (u);
        p.z.push_back (zz);
        p.onblank.push_back (0);
        p.sheets.push_back (p.own);
        p.blankends.push_back (z.blankend);
      };
      // Both orders run counter-clockwise: the lower side with rising u, then the upper side with
      // falling u.
      if (low)
        {
          addvertex (U[s], zo);
          addvertex (U[t], zo);
          // The loop stops above s and the last vertex is added separately, because an unsigned i
          // could never drop below s = 0.
          for (size_t i = t; i > s; i--)
            addvertex (U[i], zc);
          addvertex (U[s], zc);
        }
      else
        {
          for (size_t i = s; i <= t; i++)
            addvertex (U[i], zc);
          addvertex (U[t], zo);
          addvertex (U[s], zo);
        }
      patches.push_back (std::move (p));
    }
}

}

int registry::add (const std::string &name)
{
  auto it = index.find (name);
  if (it != index.end ())
    return it->second;
  const int i = int (names.size ());
  index[name] = i;
  names.push_back (name);
  return i;
}

sheet sheetof (const std::vector<grooveset> &sets, int g, int k, double R, registry &surfaces)
{
  const grooveset &set = sets[g];
  sheet s;
  // The height is heights[k] + slope * w. Inserting w = R cosine u - sine z gives the coefficients
  // of u and z.
  s.h0 = set.heights[k];
  s.du = set.slopes[k] * R * set.cosine;
  s.dz = -set.slopes[k] * set.sine;
  // The exact comparison works because level pieces at the outer radius store R itself, not a
  // computed value.
  if (set.slopes[k] == 0)
    s.surface = surfaces.add (set.heights[k] == R ? "cylinder R" : "cylinder R-D");
  else
    s.surface = surfaces.add ("flank " + std::to_string (g) + " " + std::to_string (k));
  return s;
}

std::vector<zone> zones (const blank &b, double D)
{
  const double R = b.r;
  double zband[2];
  for (int e = 0; e < 2; e++)
    {
      const treatment &t = b.treatments[e];
      zband[e] = t.face;
      // When the treatment is larger than D, the groove floor leaves the blank before the end
      // face. A chamfer of 3 with D = 1 meets the floor 2 from the face; a fillet of 5 with D = 1
      // has x = 4 and meets it at 5 - 3 = 2. The band takes half that distance, 1 in both cases,
      // so its boundary stays clear of the teeth.
      if (t.kind != untreated && R - D - 1e-9 > R - t.size)
        {
          const double x = t.size - D;
          const double dz = t.kind == chamfered ? x : t.size - std::sqrt (t.size * t.size - x * x);
          zband[e] = t.face + t.sign * dz * 0.5;
        }
    }
  const treatment &lo = b.treatments[0], &hi = b.treatments[1];
  std::vector<zone> out;
  // Neighbouring zones use identical bounds, so they cover za to zb without gaps. The band and the
  // treated zone together span the treatment's size.
  if (zband[0] > b.za)
    out.push_back ({b.za, zband[0], bandzone, 0});
  if (lo.kind != untreated)
    out.push_back ({zband[0], b.za + lo.size, alongend, 0});
  out.push_back ({lo.kind != untreated ? b.za + lo.size : b.za,
                  hi.kind != untreated ? b.zb - hi.size : b.zb, middlezone, -1});
  if (hi.kind != untreated)
    out.push_back ({b.zb - hi.size, zband[1], alongend, 1});
  if (b.zb > zband[1])
    out.push_back ({zband[1], b.zb, bandzone, 1});
  return out;
}

skinlayout layout (double R, double za, double zb, const knurlsettings &settings,
                   const std::string &caller)
{
  checksettings (settings, caller);
  skinlayout l;
  l.r = R;
  l.settings = settings;
  const double t = std::tan (settings.tooth * M_PI / 180 / 2);
  // k is the flank's rise per unit of w. A 90 degree tooth has t = 1 and k = 1, so D = 1 gives a
  // half width hw of 1.
  const double k = 1 / t;
  // This call also sets l.depth, so D can be read only after it.
  l.sets = groovesets (R, zb - za, settings, l.depth, caller);
  const double D = l.depth;
  l.surfaces.add ("cylinder R");
  l.surfaces.add ("cylinder R-D");
  const double hw = D * t;
  l.stock.r = R;
  l.stock.za = za;
  l.stock.zb = zb;
  for (int e = 0; e < 2; e++)
    {
      // Only fillets and chamfers have a surface to lay the end on; a size
      // that is not positive would turn the zones inside out.
      const knurlend &end = settings.ends[e];
      // Truncation goes towards zero, so everything between -1 and 3 becomes 0, 1 or 2. The
      // comparisons, like the negated size test, also refuse NaN.
      const bool known = end.kind > -1 && end.kind < 3;
      if (! known || (std::trunc (end.kind) != untreated && ! (end.size > 0)))
        callerfails (caller, "an end of F takes a fillet or a chamfer of positive size.");
      filltreatment (l.stock, e, end, l.surfaces);
    }
  const treatment &lo = l.stock.treatments[0], &hi = l.stock.treatments[1];
  // A size equal to R is refused too, as it would leave no end face.
  if (lo.size >= R || hi.size >= R)
    callerfails (caller, "a fillet or chamfer must be smaller than the radius of F.");
  if (lo.size + hi.size > zb - za)
    callerfails (caller, "the fillets or chamfers at the two ends of F overlap.");
  for (grooveset &g : l.sets)
    profile (g, R, D, k, hw, za, zb, settings.raised);
  if (l.sets.size () == 1)
    {
      // A single set is paired with one endless level piece at R, so that cells can always combine
      // two sets. Pitch 0 tells strip and cells that it has no across direction.
      grooveset flat;
      flat.cosine = 1;
      flat.sine = 0;
      flat.pitch = 0;
      flat.grooves = 0;
      flat.starts = {-1e300};
      flat.stops = {1e300};
      flat.heights = {R};
      flat.slopes = {0};
      l.sets.push_back (flat);
    }
  const std::vector<zone> zs = zones (l.stock, D);
  builder b {R, l.stock, l.sets, l.surfaces, settings.raised, {}};
  std::vector<patch> patches;
  for (const zone &z : zs)
    b.lay (z, caller, patches);
  // Bands come after all toothed zones, since they take their vertices from the patches on their
  // inner boundary.
  for (const zone &z : zs)
    if (z.type == bandzone)
      band (z, l.stock, patches);
  l.patches = merge (patches);
  return l;
}

}

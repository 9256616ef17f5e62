#include "replay.h"

#include <cmath>

#include "ascii.h"
#include "dimensions.h"
#include "entities.h"
#include "frames.h"
#include "hatchtags.h"
#include "mtext.h"
#include "natural.h"
#include "reading.h"
#include "scan.h"
#include "curves.h"

using namespace dxf;

octave_value drawcall (const std::string &method, const octave_value &d,
                       const octave_value_list &args)
{
  octave_value_list all (args.length () + 1);
  all (0) = d;
  for (octave_idx_type i = 0; i < args.length (); i++)
    all (i + 1) = args (i);
  return call (method, all);
}

namespace {

Matrix xy (double x, double y)
{
  Matrix m (1, 2);
  m (0) = x;
  m (1) = y;
  return m;
}

Matrix xy (V3 p)
{
  return xy (p.x, p.y);
}

bool tilted (V3 n)
{
  const double l = norm (n);
  const V3 u = l > 0 ? n / l : n;
  return std::fabs (u.x) >= 1e-12 || std::fabs (u.y) >= 1e-12;
}

octave_value texts (Replay &rp, octave_value d, const Rec &r)
{
  const double s = rp.reader.scale;
  const std::string text = entitytext (rp.reader, r);
  if (text.empty ())
    throw Bad {"skip"};
  const double height = r.num (40, 2.5 / s) * s;
  double angle = r.num (50, 0);
  if (r.type == "MTEXT" && ! r.has (50) && r.has (11))
    angle = std::atan2 (r.num (21, 0), r.num (11, 0)) * 180 / M_PI;
  return drawcall ("text", d, ovl (xy (s * r.pt (10, {0, 0, 0})), text, height, angle));
}

octave_value dimension (Replay &rp, octave_value d, const Rec &r)
{
  std::string text = rp.reader.decode (r.str (1, "<>"));
  if (text == "<>")
    text.clear ();
  const DimCall c = dimcall (r, rp.reader.scale);
  const auto pt = [&] (int i) { return xy (c.p[i][0], c.p[i][1]); };
  if (c.method == "dim")
    return drawcall ("dim", d, ovl (pt (0), pt (1), c.r, c.word, text));
  if (c.method == "angdim")
    return drawcall ("angdim", d, ovl (pt (0), pt (1), pt (2), c.r, text));
  if (c.method == "ordinate")
    return drawcall ("ordinate", d, ovl (pt (0), pt (1), c.word, pt (2), text));
  return drawcall (c.method, d, ovl (pt (0), c.r, c.angle, text));
}

octave_value inserts (Replay &rp, octave_value d, const Rec &r, const std::set<std::string> &names)
{
  const double s = rp.reader.scale;
  const std::string name = trim (r.str (2, ""));
  if (! names.count (uppered (name)))
    throw Bad {"undefined"};
  const V3 n = normalof (r);
  if (tilted (n))
    throw Bad {"tilted"};
  const double sx = r.num (41, 1), sy = r.num (42, 1);
  const double cols = r.num (70, 1), rows = r.num (71, 1);
  if (! std::isfinite (sx) || ! std::isfinite (sy) || sx == 0 || sy == 0 || ! (cols >= 1)
      || ! (rows >= 1) || cols * rows > 100000)
    throw Bad {"invalid"};
  if ((n.z >= 0 && (sx < 0) != (sy < 0)) || (n.z < 0 && (sx < 0) == (sy < 0)))
    throw Bad {"mirrored"};
  if (std::fabs (std::fabs (sx) - std::fabs (sy)) > 1e-9 * std::fabs (sx))
    throw Bad {"unequal"};
  const Frame f = ocsframe (n);
  const double rho = r.num (50, 0) * M_PI / 180;
  const V3 dir = toworld (f, {sx * std::cos (rho), sx * std::sin (rho), 0});
  const double angle = std::atan2 (dir.y, dir.x) * 180 / M_PI;
  const double cs = r.num (44, 0), rs = r.num (45, 0);
  const V3 p = r.pt (10, {0, 0, 0});
  const long nc = static_cast<long> (cols), nr = static_cast<long> (rows);
  for (long j = 0; j < nr; j++)
    for (long i = 0; i < nc; i++)
      {
        const V3 q {p.x * s + i * cs * s * std::cos (rho) - j * rs * s * std::sin (rho),
                    p.y * s + i * cs * s * std::sin (rho) + j * rs * s * std::cos (rho), p.z * s};
        d = drawcall ("insert", d, ovl (name, xy (toworld (f, q)), angle, std::fabs (sx)));
      }
  return d;
}

octave_value hatches (Replay &rp, octave_value d, const Rec &r)
{
  const HatchIn h = hatchtags (r, rp.reader.scale);
  const std::vector<octave_value> regions = hatchregions (h);
  const Pattern *row = h.solid ? nullptr : findpattern (h.pattern);
  std::string pattern = "ANSI31";
  double spacing = h.spacing > 0 ? h.spacing : 3.175;
  if (row)
    {
      pattern = row->name;
      spacing = row->spacing * h.scale;
    }
  else
    rp.skips.add ("HATCH pattern '" + h.pattern + "' drawn as ANSI31");
  for (const octave_value &g : regions)
    d = drawcall ("hatch", d, ovl (g, pattern, h.angle, spacing));
  return d;
}

octave_value polylines (Replay &rp, octave_value d, const Rec &r)
{
  const int flags = toint (r.num (70, 0));
  if (r.type == "POLYLINE" && (flags & (8 | 16 | 64)))
    throw Bad {"mesh"};
  const V3 n = normalof (r);
  if (tilted (n))
    throw Bad {"tilted"};
  std::vector<PV> verts =
    r.type == "LWPOLYLINE" ? lwverts (r, rp.reader.scale) : polyverts (r, rp.reader.scale);
  const octave_value p = ocspolyline (std::move (verts), flags & 1, n, 0, nullptr);
  d = drawcall ("polyline", d, ovl (p));
  if (haswidth (r))
    rp.skips.add (r.type + " width");
  return d;
}

}

octave_value Replay::one (octave_value d, const Rec &r, const std::set<std::string> &names)
{
  const double s = reader.scale;
  const std::string &t = r.type;
  if (t == "LINE")
    {
      const V3 a = r.pt (10, {0, 0, 0}), b = r.pt (11, {0, 0, 0});
      if (a.x == b.x && a.y == b.y)
        throw Bad {"invalid"};
      return drawcall ("line", d, ovl (xy (s * a), xy (s * b)));
    }
  if (t == "POINT")
    return drawcall ("point", d, ovl (xy (s * r.pt (10, {0, 0, 0}))));
  if (t == "CIRCLE" || t == "ARC")
    {
      const V3 n = normalof (r);
      if (tilted (n))
        throw Bad {"tilted"};
      const V3 c = toworld (ocsframe (n), s * r.pt (10, {0, 0, 0}));
      const double radius = r.num (40, 0) * s;
      if (t == "CIRCLE")
        return drawcall ("circle", d, ovl (xy (c), radius));
      const double a0 = r.num (50, 0), a1 = r.num (51, 0);
      if (n.z >= 0)
        return drawcall ("arc", d, ovl (xy (c), radius, a0, a1));
      return drawcall ("arc", d, ovl (xy (c), radius, 180 - a1, 180 - a0));
    }
  if (t == "ELLIPSE")
    {
      if (tilted (normalof (r)))
        throw Bad {"tilted"};
      const double t0 = r.num (41, 0), t1 = r.num (42, 2 * M_PI);
      if (std::fabs (t1 - t0) < 1e-12 || std::fabs (t1 - t0 - 2 * M_PI) < 1e-9)
        {
          const V3 c = s * r.pt (10, {0, 0, 0}), m = s * r.pt (11, {0, 0, 0});
          const double a = norm (m);
          return drawcall (
            "ellipse", d, ovl (xy (c), a, r.num (40, 1.0) * a, std::atan2 (m.y, m.x) * 180 / M_PI));
        }
      return drawcall ("spline", d, ovl (natural (r, s, false).at (0)));
    }
  if (t == "LWPOLYLINE" || t == "POLYLINE")
    return polylines (*this, d, r);
  if (t == "SPLINE")
    return drawcall ("spline", d, ovl (natural (r, s, false).at (0)));
  if (t == "TEXT" || t == "MTEXT")
    return texts (*this, d, r);
  if (t == "INSERT")
    return inserts (*this, d, r, names);
  if (t == "DIMENSION")
    return dimension (*this, d, r);
  if (t == "HATCH")
    return hatches (*this, d, r);
  throw Bad {"skip"};
}

/*
 * Draws records one after another on a draw.Drawing: run walks the list, attrs brings the
 * drawing's current attributes in line with the record, and one picks the drawing call by type.
 * Each call returns a new drawing value, which replaces the old one only on success, so a failed
 * record leaves no entities. New entities are moved to a side list after each record and joined at
 * the end. The drawing is flat, so entities whose plane must match it are refused when tilted.
 */
#include "replay.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <octave/quit.h>

#include "ascii.h"
#include "dimensions.h"
#include "entities.h"
#include "frames.h"
#include "hatchtags.h"
#include "mtext.h"
#include "curves.h"
#include "natural.h"
#include "package.h"
#include "reading.h"
#include "scan.h"

using namespace dxf;

namespace {

// Words the reasons that arise in replaying; the others fall through to skiplabel.
std::string label (const Rec &r, const std::string &reason)
{
  if (reason == "skip")
    return r.type;
  if (reason == "type")
    return "DIMENSION of a type not drawn";
  if (reason == "tilted")
    return r.type + " off the xy plane";
  if (reason == "undefined")
    return "INSERT of an undefined block";
  if (reason == "mirrored")
    return "mirrored INSERT";
  if (reason == "unequal")
    return "INSERT scaled unequally in x and y";
  return skiplabel (r, reason);
}

// Codes are hundredths: 25 gives 0.25. Negative codes other than -2 all mean byLayer.
octave_value weight (int code)
{
  if (code == -2)
    return octave_value ("byBlock");
  if (code < 0)
    return octave_value ("byLayer");
  return octave_value (code / 100.0);
}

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

// A normal straight down, (0, 0, -1), is not tilted, so callers must handle that flip themselves.
// A zero normal is left undivided and counts as not tilted.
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
  // The default is divided by the scale first, so a missing height comes out as 2.5 in the drawing
  // whatever the scale.
  const double height = r.num (40, 2.5 / s) * s;
  double angle = r.num (50, 0);
  // Without an explicit angle, MTEXT takes it from its direction vector: (0, 1) gives 90 degrees.
  if (r.type == "MTEXT" && ! r.has (50) && r.has (11))
    angle = std::atan2 (r.num (21, 0), r.num (11, 0)) * 180 / M_PI;
  return drawcall ("text", d, ovl (xy (s * r.pt (10, {0, 0, 0})), text, height, angle));
}

octave_value dimension (Replay &rp, octave_value d, const Rec &r)
{
  std::string text = rp.reader.decode (r.str (1, "<>"));
  // "<>" stands for the measured value and is also the default for a missing text; it is passed on
  // as empty text.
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
  // The remaining methods share one argument list: a point, c.r, the angle and the text.
  return drawcall (c.method, d, ovl (pt (0), c.r, c.angle, text));
}

// Draws one insert per cell of the row and column grid. All checks come before the first drawing
// call, as the insert method gets one angle and one positive scale for both axes.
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
  // The negated comparisons also refuse NaN counts. The cap on the product bounds the loops and
  // keeps both conversions to long in range.
  const double cols = r.num (70, 1), rows = r.num (71, 1);
  if (! std::isfinite (sx) || ! std::isfinite (sy) || sx == 0 || sy == 0 || ! (cols >= 1)
      || ! (rows >= 1) || cols * rows > 100000)
    throw Bad {"invalid"};
  // A downward normal mirrors the plane by itself, so there the scales must differ in sign to
  // cancel it, while with an upward normal they must agree. Scales -1 and 1 pass with normal (0,
  // 0, -1) and are refused with (0, 0, 1).
  if ((n.z >= 0 && (sx < 0) != (sy < 0)) || (n.z < 0 && (sx < 0) == (sy < 0)))
    throw Bad {"mirrored"};
  if (std::fabs (std::fabs (sx) - std::fabs (sy)) > 1e-9 * std::fabs (sx))
    throw Bad {"unequal"};
  const Frame f = ocsframe (n);
  const double rho = r.num (50, 0) * M_PI / 180;
  // The sign of sx goes into the direction, since the call gets its absolute value: scales -1 and
  // -1 with no rotation come out as a half turn.
  const V3 dir = toworld (f, {sx * std::cos (rho), sx * std::sin (rho), 0});
  const double angle = std::atan2 (dir.y, dir.x) * 180 / M_PI;
  const double cs = r.num (44, 0), rs = r.num (45, 0);
  const V3 p = r.pt (10, {0, 0, 0});
  const long nc = static_cast<long> (cols), nr = static_cast<long> (rows);
  for (long j = 0; j < nr; j++)
    for (long i = 0; i < nc; i++)
      {
        // The grid steps turn with the insert but are not multiplied by sx or sy. With a rotation
        // of 90 degrees, column spacing 10 and scale 1, the second column lies at (0, 10) from the
        // first.
        const V3 q {p.x * s + i * cs * s * std::cos (rho) - j * rs * s * std::sin (rho),
                    p.y * s + i * cs * s * std::sin (rho) + j * rs * s * std::cos (rho), p.z * s};
        d = drawcall ("insert", d, ovl (name, xy (toworld (f, q)), angle, std::fabs (sx)));
      }
  return d;
}

octave_value hatches (Replay &rp, octave_value d, const Rec &r)
{
  const HatchIn h = hatchtags (r, rp.reader.scale);
  // The regions come first, so a hatch that is refused here does not also leave the pattern note
  // below.
  const std::vector<octave_value> regions = hatchregions (h);
  // A solid fill has no row, so it takes the same fallback as an unknown pattern: ANSI31, with the
  // file's spacing if positive, else 3.175.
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
  // 3D polylines (8) are refused here together with the meshes, although natural accepts them.
  if (r.type == "POLYLINE" && (flags & (8 | 16 | 64)))
    throw Bad {"mesh"};
  const V3 n = normalof (r);
  if (tilted (n))
    throw Bad {"tilted"};
  std::vector<PV> verts =
    r.type == "LWPOLYLINE" ? lwverts (r, rp.reader.scale) : polyverts (r, rp.reader.scale);
  // The elevation is passed as 0 because the drawing is flat.
  const octave_value p = ocspolyline (std::move (verts), flags & 1, n, 0, nullptr);
  d = drawcall ("polyline", d, ovl (p));
  if (haswidth (r))
    rp.skips.add (r.type + " width");
  return d;
}

}

// Works on its own copy of d and returns the new drawing, so the caller's value is unchanged when
// this throws.
octave_value Replay::one (octave_value d, const Rec &r, const std::set<std::string> &names)
{
  const double s = reader.scale;
  const std::string &t = r.type;
  if (t == "LINE")
    {
      const V3 a = r.pt (10, {0, 0, 0}), b = r.pt (11, {0, 0, 0});
      // Just x and y are compared: a line that runs along z has no length in the drawing.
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
      // Under a downward normal the x axis points the other way, so an angle a becomes 180 - a and
      // the sweep reverses, which swaps the ends: 0 to 90 is drawn as 90 to 180.
      return drawcall ("arc", d, ovl (xy (c), radius, 180 - a1, 180 - a0));
    }
  if (t == "ELLIPSE")
    {
      if (tilted (normalof (r)))
        throw Bad {"tilted"};
      const double t0 = r.num (41, 0), t1 = r.num (42, 2 * M_PI);
      // Equal parameters, or a span of one full turn as in the defaults, mean a whole ellipse;
      // other spans are drawn as a spline.
      if (std::fabs (t1 - t0) < 1e-12 || std::fabs (t1 - t0 - 2 * M_PI) < 1e-9)
        {
          const V3 c = s * r.pt (10, {0, 0, 0}), m = s * r.pt (11, {0, 0, 0});
          const double a = norm (m);
          // Group 11 is the major axis from the centre and group 40 the ratio of the axes: (0, 3)
          // with ratio 0.5 gives semi-axes 3 and 1.5, turned by 90 degrees.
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

// Each remembered field is updated after its setprop, so an assignment that fails is tried again
// at the next record that needs it.
void Replay::attrs (octave_value &d, const Rec &r)
{
  const std::string lay = r.layer.empty () ? "0" : r.layer;
  std::string lt = trim (r.linetype);
  const std::string up = uppered (lt);
  if (up.empty () || up == "BYLAYER")
    lt = "byLayer";
  else if (up == "BYBLOCK")
    lt = "byBlock";
  // In 64 bits: the absolute value of the smallest int does not fit one.
  std::int64_t c = std::llabs (static_cast<long long> (r.colour));
  // The sign is dropped, so -3 gives 3; larger values are held at 256, the number for byLayer.
  if (c > 256)
    c = 256;
  // -3 is folded into -1 so that switching between the two sets nothing, as both end as byLayer.
  const int lw = r.lineweight == -3 ? -1 : r.lineweight;
  if (lw != lineweight)
    {
      d = setprop (d, "LineWeight", weight (lw));
      lineweight = lw;
    }
  if (lay != layer)
    {
      d = setprop (d, "Layer", lay);
      layer = lay;
    }
  if (lt != linetype)
    {
      d = setprop (d, "Linetype", lt);
      linetype = lt;
    }
  if (c != colour)
    {
      d = setprop (d, "Colour", static_cast<double> (c));
      colour = static_cast<int> (c);
    }
}

octave_value Replay::aside (octave_value d, std::vector<octave_value> &pieces,
                            const octave_value &empty)
{
  // A record that added no entities leaves pieces and the drawing as they are.
  const octave_value e = prop (d, "Entities");
  if (e.numel () < 1)
    return d;
  pieces.push_back (e);
  return drawcall ("__entities__", d, ovl (empty));
}

octave_value Replay::run (octave_value d, const Recs &records, const std::set<std::string> &names,
                          const GroupHit *groups)
{
  // The same Replay runs on several drawings, so the remembered values go back to what a drawing
  // is taken to start with.
  layer = "0";
  linetype = "byLayer";
  colour = 256;
  lineweight = -1;
  // Entities already on the drawing become the first piece and so stay ahead of the new ones.
  std::vector<octave_value> pieces {prop (d, "Entities")};
  octave_value empty = pieces[0];
  // Shrinking the existing value, instead of making a new matrix, keeps the type of Entities.
  empty = empty.resize (dim_vector (0, 0));
  d = drawcall ("__entities__", d, ovl (empty));
  for (std::uint64_t i = 0; i < records.size (); i++)
    {
      octave_quit ();
      const Rec &r = records[i];
      if (r.paperspace)
        {
          skips.add (r.type + " in paper space");
          continue;
        }
      if (groups)
        {
          const auto g = groups->objects.find (i);
          if (g != groups->objects.end ())
            {
              attrs (d, r);
              try
                {
                  const std::string cls = g->second.class_name ();
                  // Objects that are not a geom.Path are drawn as regions.
                  const octave_value next =
                    drawcall (cls == "geom.Path" ? "path" : "region", d, ovl (g->second));
                  d = aside (next, pieces, empty);
                }
              catch (const octave::execution_exception &)
                {
                  recover ();
                  skips.add ("invalid GROUP");
                }
              continue;
            }
          // Members are passed over in silence, as the restored object already draws them.
          if (groups->members.count (i))
            continue;
        }
      // The attributes set stand when the drawing fails; only the record's
      // own drawing calls are dropped.
      try
        {
          attrs (d, r);
          // d is replaced only after the whole record is drawn, so an insert grid that fails
          // halfway leaves none of its copies.
          const octave_value next = one (d, r, names);
          d = aside (next, pieces, empty);
        }
      catch (const Bad &b)
        {
          skips.add (label (r, b.reason));
        }
      catch (const octave::execution_exception &)
        {
          recover ();
          skips.add ("invalid " + r.type);
        }
    }
  // Hands the drawing back with the attributes that run assumes at its start, not those of the
  // last record.
  d = setprop (d, "Layer", "0");
  d = setprop (d, "Linetype", "byLayer");
  d = setprop (d, "Colour", 256.0);
  d = setprop (d, "LineWeight", "byLayer");
  octave_value_list all (pieces.size ());
  for (std::size_t k = 0; k < pieces.size (); k++)
    all (k) = pieces[k];
  // The pieces are joined once, in record order, so the drawing order is kept without copying a
  // growing array per record.
  const octave_value joined = call ("horzcat", all);
  return drawcall ("__entities__", d, ovl (joined));
}

// DXF bytes as "readgeom" takes them: parsed with empty hooks, then every
// entity through the geometry helpers the conversion calls, and the frames
// of the package's groups.
#include "dxfinput.h"
#include "entities.h"
#include "scan.h"

using namespace fuzzing;
using namespace dxf;

namespace {

void planar (std::vector<PV> v, bool closed, const Rec &r, double elevation, const XFrame *frame)
{
  ocsplanar (std::move (v), closed, normalof (r), elevation, frame);
}

// One entity as the conversion reads it, up to the Octave values.
void convert (const Rec &r, double scale)
{
  const XFrame xf = xframe (r.xdata);
  const std::string &t = r.type;
  if (t == "LINE")
    magnitude ({scale * r.pt (10, {0, 0, 0}), scale * r.pt (11, {0, 0, 0})});
  else if (t == "CIRCLE" || t == "ARC")
    planar (circleverts (r, scale, t == "ARC"), t == "CIRCLE", r, r.pt (10, {0, 0, 0}).z * scale,
            nullptr);
  else if (t == "POLYLINE")
    {
      // Meshes are refused and 3D polylines become paths, as the conversion
      // does: only 2D ones reach the plane.
      const int flags = toint (r.num (70, 0));
      if (flags & (16 | 64))
        throw Bad {"mesh"};
      if (! (flags & 8))
        planar (polyverts (r, scale), flags & 1, r, r.pt (10, {0, 0, 0}).z * scale, &xf);
    }
  else if (t == "LWPOLYLINE")
    planar (lwverts (r, scale), toint (r.num (70, 0)) & 1, r, r.num (38, 0) * scale, &xf);
  haswidth (r);
}

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  Reader r;
  if (! parsed (r, std::string (reinterpret_cast<const char *> (data), size)))
    return 0;
  allrecords (r, [&] (const Rec &e) { convert (e, r.scale); });
  for (const Reader::Grp &g : r.groups)
    {
      Frame f;
      if (groupframe (xframe (g.xdata), f))
        sameplane (f, f);
    }
  return 0;
}

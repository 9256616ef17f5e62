// DXF bytes as "readgeom" takes its curves: parsed with empty hooks, then
// every SPLINE, ELLIPSE and HATCH record, of the model and of the blocks,
// through the control-data readers up to the values the Octave side builds.
#include "entities.h"
#include "dxfinput.h"
#include "hatchtags.h"
#include "knots.h"

using namespace fuzzing;
using namespace dxf;

namespace {

void ellipse (const EllipseArc &e)
{
  const Nurbs n = ellipsenurbs (e.centre, e.u, e.v, e.a, e.b, e.t0, e.t1);
  claim (n.weights.size () == n.points.size () && n.knots.size () == n.points.size () + 3);
}

// Clamped control data must make a curve of the degree asked.
void spline (int degree, Nurbs n)
{
  if (n.points.empty ())
    return;
  const Nurbs c = clampednurbs (degree, std::move (n));
  claim (c.weights.size () == c.points.size ());
  claim (c.knots.size () == c.points.size () + std::size_t (degree) + 1);
}

void curves (const Rec &r, double scale)
{
  if (r.type == "ELLIPSE")
    ellipse (ellipseof (r, scale));
  else if (r.type == "SPLINE")
    {
      SplineIn s = splinetags (r, scale);
      spline (s.degree, {std::move (s.controls), std::move (s.knots), std::move (s.weights)});
    }
  else if (r.type == "HATCH")
    for (const HLoop &loop : hatchtags (r, scale).loops)
      for (const HPiece &p : loop.pieces)
        {
          if (p.kind == HPiece::ellipse)
            ellipse (p.arc);
          else if (p.kind == HPiece::spline)
            spline (p.degree, p.data);
        }
}

}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  Reader r;
  if (! parsed (r, std::string (reinterpret_cast<const char *> (data), size)))
    return 0;
  allrecords (r, [&] (const Rec &e) { curves (e, r.scale); });
  return 0;
}

/*
 * Turns regions into nested Octave values, and runs a region finder on the shape and frame
 * arguments of a command. framedregions reads both arguments, moves the shape and hands what the
 * finder returns to toregions. That builds the outline and the holes of each region with toloop,
 * which calls topiece for every piece. No state is kept between calls.
 */
#include "regionvalues.h"

#include <octave/ov-struct.h>

#include "planarinput.h"
#include "shapevalue.h"
#include "transforms.h"

namespace {

ColumnVector column (const std::vector<double> &v)
{
  ColumnVector c (v.size ());
  for (std::size_t i = 0; i < v.size (); i++)
    c (i) = v[i];
  return c;
}

}

octave_value topiece (const solid::piece &p)
{
  Matrix points (p.points.size (), 3);
  for (std::size_t i = 0; i < p.points.size (); i++)
    {
      points (i, 0) = p.points[i].X ();
      points (i, 1) = p.points[i].Y ();
      points (i, 2) = p.points[i].Z ();
    }
  octave_scalar_map s;
  s.assign ("type", p.type);
  s.assign ("points", points);
  // Only a spline has the four fields below, so a reader must look at type before asking for them.
  if (std::string (p.type) == "spline")
    {
      s.assign ("weights", column (p.weights));
      s.assign ("knots", column (p.knots));
      s.assign ("mults", column (p.mults));
      s.assign ("degree", double (p.degree));
    }
  return s;
}

Cell toloop (const solid::loop &l)
{
  Cell c (1, l.size ());
  for (std::size_t i = 0; i < l.size (); i++)
    c (i) = topiece (l[i]);
  return c;
}

Cell toregions (const std::vector<solid::regionout> &regions)
{
  Cell out (1, regions.size ());
  for (std::size_t i = 0; i < regions.size (); i++)
    {
      // A region without holes still gets the field, as a 1x0 cell.
      Cell holes (1, regions[i].holes.size ());
      for (std::size_t k = 0; k < regions[i].holes.size (); k++)
        holes (k) = toloop (regions[i].holes[k]);
      octave_scalar_map r;
      r.assign ("outline", toloop (regions[i].outline));
      r.assign ("holes", holes);
      out (i) = r;
    }
  return out;
}

Cell framedregions (const arglist &a, const std::string &caller, regionfinder find)
{
  const gp_Trsf t = intoframe (a (3).matrix_value (), caller);
  const TopoDS_Shape shape = toshape (a (2), caller);
  if (shape.IsNull ())
    return Cell (1, 0);
  return toregions (find (solid::transform (shape, t), caller));
}

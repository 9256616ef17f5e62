#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>

#include "planar.h"
#include "reporting.h"

using namespace solid;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN ();
const gp_Pnt straight (nan, 0, 0);

int edges (const TopoDS_Shape &s)
{
  int n = 0;
  for (TopExp_Explorer ex (s, TopAbs_EDGE); ex.More (); ex.Next ())
    n++;
  return n;
}

double length (const TopoDS_Shape &s)
{
  GProp_GProps g;
  BRepGProp::LinearProperties (s, g);
  return g.Mass ();
}

double distanceto (const TopoDS_Edge &e, const gp_Pnt &p)
{
  double f, l;
  const Handle (Geom_Curve) c = BRep_Tool::Curve (e, f, l);
  GeomAPI_ProjectPointOnCurve proj (p, c, f, l);
  return proj.NbPoints () ? proj.LowerDistance () : 1e300;
}

path polyline (std::vector<gp_Pnt> vertices, bool closed)
{
  path p;
  p.vertices = vertices;
  p.closed = closed;
  p.midpoints.assign (vertices.size (), straight);
  p.splines.resize (vertices.size ());
  return p;
}

// Degree 2 through (0,0) (1,0) (2,0) and on to two more poles; the middle
// knot has full multiplicity.
spline corner (gp_Pnt p4, gp_Pnt p5, int middle)
{
  spline s;
  s.poles = {gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (2, 0, 0), p4, p5};
  s.weights.assign (5, 1.0);
  s.knots = {0, 1, 2};
  s.mults = {3, middle, 3};
  s.degree = 2;
  if (middle == 1)
    {
      s.poles.pop_back ();
      s.weights.pop_back ();
    }
  return s;
}

// Degree 3 with a double knot at 0.3 where two poles coincide: a cusp, the
// derivatives on either side are rounding noise pointing anywhere.
spline cusp ()
{
  spline s;
  s.poles = {gp_Pnt (-3, 7, 0), gp_Pnt (-8, -5, 0), gp_Pnt (-8, 5, 0),
             gp_Pnt (-8, 5, 0), gp_Pnt (0, -4, 0),  gp_Pnt (5, -7, 0)};
  s.weights = {1, 1, 6, 3, 6, 7};
  s.knots = {0, 0.3, 1};
  s.mults = {4, 2, 4};
  s.degree = 3;
  return s;
}

TEST (planar, midpoints_make_lines_or_arcs_through_them)
{
  const gp_Pnt a (0, 0, 0), b (10, 0, 0);
  const struct
  {
    gp_Pnt m;
    bool line;
  } rows[] = {
    {straight, true},
    {gp_Pnt (5, 0, 0), true},
    {gp_Pnt (5, 0.5e-5, 0), true},   // 0.5e-6 of the chord off its line
    {gp_Pnt (15, 0.9e-5, 0), true},  // on the line, beyond b
    {gp_Pnt (-3, 0, 0), true},       // on the line, before a
    {gp_Pnt (5, 2e-5, 0), false},    // 2e-6 of the chord off: a huge arc
    {gp_Pnt (5, 5, 0), false},
    {gp_Pnt (1, -2, 0.5), false},
  };
  for (const auto &r : rows)
    {
      const TopoDS_Edge e = segmentedge (a, r.m, b);
      const BRepAdaptor_Curve c (e);
      EXPECT_EQ (c.GetType (), r.line ? GeomAbs_Line : GeomAbs_Circle)
        << r.m.X () << " " << r.m.Y ();
      EXPECT_LT (BRep_Tool::Pnt (TopExp::FirstVertex (e)).Distance (a), 1e-9);
      EXPECT_LT (BRep_Tool::Pnt (TopExp::LastVertex (e)).Distance (b), 1e-9);
      if (! r.line)
        {
          EXPECT_LT (distanceto (e, r.m), 1e-6) << r.m.Y ();
        }
    }
  // No arc runs through three points of which two coincide.
  EXPECT_THROW (segmentedge (a, gp_Pnt (1, 1, 0), a), Standard_Failure);
  EXPECT_THROW (segmentedge (a, straight, a), Standard_Failure);
}

TEST (planar, paths_give_open_or_closed_wires)
{
  const std::vector<gp_Pnt> square {gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0),
                                    gp_Pnt (0, 1, 0)};
  const TopoDS_Wire closed = chain (polyline (square, true), "c");
  EXPECT_EQ (edges (closed), 4);
  EXPECT_TRUE (BRep_Tool::IsClosed (closed));
  const TopoDS_Wire open = chain (polyline (square, false), "c");
  EXPECT_EQ (edges (open), 3);
  EXPECT_FALSE (BRep_Tool::IsClosed (open));
  EXPECT_NEAR (length (open), 3, 1e-12);

  // Two vertices and midpoints on either side of the chord: a full circle.
  path circle = polyline ({gp_Pnt (-1, 0, 0), gp_Pnt (1, 0, 0)}, true);
  circle.midpoints = {gp_Pnt (0, 1, 0), gp_Pnt (0, -1, 0)};
  const TopoDS_Wire round = chain (circle, "c");
  EXPECT_EQ (edges (round), 2);
  EXPECT_TRUE (BRep_Tool::IsClosed (round));
  EXPECT_NEAR (length (round), 2 * M_PI, 1e-9);
}

TEST (planar, paths_open_cascade_cannot_build_are_refused_in_words)
{
  const std::vector<gp_Pnt> square {gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0),
                                    gp_Pnt (0, 1, 0)};
  path gap = polyline (square, false);
  gap.splines[1] = corner (gp_Pnt (2, 1, 0), gp_Pnt (2, 2, 0), 2);
  path roundpoint = polyline ({gp_Pnt (0, 0, 0)}, true);
  roundpoint.midpoints[0] = gp_Pnt (1, 0, 0);
  path farmid = polyline ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)}, false);
  farmid.midpoints[0] = gp_Pnt (0.5, 1e300, 0);
  path farpole = gap;
  farpole.splines[1]->poles[1] = gp_Pnt (2, 1e100, 0);
  const std::string none = "c: a path must have at least one segment.",
                    ends = "c: the ends of a path segment must lie more than 1e-07 apart.",
                    far = "c: path coordinates must stay within 1e+99.";
  const std::pair<path, std::string> cases[] = {
    {polyline ({gp_Pnt (0, 0, 0)}, false), none},
    {polyline ({}, true), none},
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (0, 0, 0)}, false), ends},
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (0, 0, 1e-300)}, false), ends},
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (0, 0, 9e-8)}, false), ends},
    {polyline ({gp_Pnt (0, 0, 0)}, true), ends},
    {roundpoint, ends},
    // The zero-length segment sits between two good ones.
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0)}, false),
     ends},
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (0, 0, 1e300)}, false), far},
    {polyline ({gp_Pnt (-1e99, -1e99, -1e99), gp_Pnt (1e99, 1e99, 1.1e99)}, false), far},
    // Within reach, but the rounding of the line's end passes 1e-7.
    {polyline ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1e9, 1e9, 7e8)}, false),
     "c: segment 2 of a path lies too far out for Open CASCADE's tolerance of 1e-07."},
    {farmid, far},
    {farpole, far},
    {gap, "c: the segments of a path must meet end to end."},
  };
  for (const auto &[p, expected] : cases)
    {
      std::string seen;
      try
        {
          chain (p, "c");
        }
      catch (const failure &e)
        {
          seen = e.what ();
        }
      catch (const Standard_Failure &e)
        {
          seen = std::string ("Open CASCADE: ") + e.GetMessageString ();
        }
      EXPECT_EQ (seen, expected);
    }
  // The largest reach and the shortest segment still make wires.
  EXPECT_EQ (edges (chain (polyline ({gp_Pnt (-1e99, 0, 0), gp_Pnt (1e99, 0, 0)}, false), "c")), 1);
  EXPECT_EQ (edges (chain (polyline ({gp_Pnt (0, 0, 0), gp_Pnt (0, 0, 2e-7)}, false), "c")), 1);
}

TEST (planar, a_spline_segment_ignores_its_midpoint)
{
  path p = polyline ({gp_Pnt (0, 0, 0), gp_Pnt (4, 0, 0)}, false);
  spline s;
  s.poles = {gp_Pnt (0, 0, 0), gp_Pnt (2, 2, 0), gp_Pnt (4, 0, 0)};
  s.weights = {1, 1, 1};
  s.knots = {0, 1};
  s.mults = {3, 3};
  s.degree = 2;
  for (const gp_Pnt &m : {straight, gp_Pnt (2, -5, 0)})
    {
      p.midpoints[0] = m;
      p.splines[0] = s;
      const TopoDS_Wire w = chain (p, "c");
      ASSERT_EQ (edges (w), 1);
      TopExp_Explorer ex (w, TopAbs_EDGE);
      const BRepAdaptor_Curve c (TopoDS::Edge (ex.Current ()));
      EXPECT_EQ (c.GetType (), GeomAbs_BSplineCurve);
      EXPECT_LT (
        c.Value ((c.FirstParameter () + c.LastParameter ()) / 2).Distance (gp_Pnt (2, 1, 0)),
        1e-12);
    }
}

TEST (planar, splines_split_at_kinks_of_full_multiplicity_knots)
{
  const struct
  {
    spline s;
    std::size_t pieces;
  } rows[] = {
    {corner (gp_Pnt (2, 1, 0), gp_Pnt (2, 2, 0), 2), 2},  // the tangent turns at (2, 0)
    {corner (gp_Pnt (3, 0, 0), gp_Pnt (4, 0, 0), 2), 1},  // straight through
    {corner (gp_Pnt (2, 1, 0), gp_Pnt (), 1), 1},         // multiplicity below the degree
    {cusp (), 1},                                         // turning, but below the degree
  };
  for (const auto &r : rows)
    {
      const std::vector<TopoDS_Edge> e = splineedges (r.s);
      ASSERT_EQ (e.size (), r.pieces);
      if (r.pieces == 2)
        {
          // The edges meet exactly at the knot's point.
          EXPECT_LT (BRep_Tool::Pnt (TopExp::LastVertex (e[0])).Distance (gp_Pnt (2, 0, 0)), 1e-12);
          EXPECT_LT (BRep_Tool::Pnt (TopExp::FirstVertex (e[1])).Distance (gp_Pnt (2, 0, 0)),
                     1e-12);
          EXPECT_NEAR (length (e[0]) + length (e[1]), 4, 1e-9);
        }
    }

  // Weights that are all equal make a plain B-spline; others a rational one.
  spline r = corner (gp_Pnt (3, 0, 0), gp_Pnt (4, 0, 0), 2);
  EXPECT_FALSE (BRepAdaptor_Curve (splineedges (r)[0]).BSpline ()->IsRational ());
  r.weights = {2, 2, 2, 2, 2};
  EXPECT_FALSE (BRepAdaptor_Curve (splineedges (r)[0]).BSpline ()->IsRational ());
  r.weights[1] = 1;
  EXPECT_TRUE (BRepAdaptor_Curve (splineedges (r)[0]).BSpline ()->IsRational ());

  // Arrays that make no B-spline are Open CASCADE's construction errors.
  spline bad = corner (gp_Pnt (3, 0, 0), gp_Pnt (4, 0, 0), 2);
  bad.mults = {3, 1, 3};
  EXPECT_THROW (splineedges (bad), Standard_Failure);
  bad.mults = {-3, 2, 3};
  EXPECT_THROW (splineedges (bad), Standard_Failure);
  bad = spline ();
  EXPECT_THROW (splineedges (bad), Standard_Failure);
  bad = corner (gp_Pnt (3, 0, 0), gp_Pnt (4, 0, 0), 2);
  bad.knots = {0, 2, 1};
  EXPECT_THROW (splineedges (bad), Standard_Failure);
}

TEST (planar, frames_map_world_to_frame)
{
  // Origin (1, 2, 3), normal along world x, x axis along world y (not unit).
  const gp_Trsf t = intoframe (gp_XYZ (1, 2, 3), gp_XYZ (0, 5, 0), gp_XYZ (2, 0, 0));
  EXPECT_LT (gp_Pnt (1, 2, 3).Transformed (t).Distance (gp_Pnt (0, 0, 0)), 1e-12);
  EXPECT_LT (gp_Pnt (1, 3, 3).Transformed (t).Distance (gp_Pnt (1, 0, 0)), 1e-12);
  EXPECT_LT (gp_Pnt (2, 2, 3).Transformed (t).Distance (gp_Pnt (0, 0, 1)), 1e-12);
  EXPECT_LT (gp_Pnt (1, 2, 4).Transformed (t).Distance (gp_Pnt (0, 1, 0)), 1e-12);
  // An x axis with a normal part is made perpendicular to the normal.
  const gp_Trsf s = intoframe (gp_XYZ (0, 0, 0), gp_XYZ (1, 0, 1), gp_XYZ (0, 0, 1));
  EXPECT_LT (gp_Pnt (1, 0, 0).Transformed (s).Distance (gp_Pnt (1, 0, 0)), 1e-12);

  EXPECT_THROW (intoframe (gp_XYZ (), gp_XYZ (0, 0, 0), gp_XYZ (0, 0, 1)), Standard_Failure);
  EXPECT_THROW (intoframe (gp_XYZ (), gp_XYZ (1, 0, 0), gp_XYZ (nan, 0, 1)), Standard_Failure);
  EXPECT_THROW (intoframe (gp_XYZ (), gp_XYZ (0, 0, 2), gp_XYZ (0, 0, 1)), Standard_Failure);
  // An infinite entry leaves no direction either (it would divide to NaN).
  const double inf = std::numeric_limits<double>::infinity ();
  for (const gp_XYZ &row : {gp_XYZ (inf, 0, 0), gp_XYZ (1, -inf, 0), gp_XYZ (1e300, 0, 0)})
    {
      EXPECT_THROW (intoframe (gp_XYZ (), row, gp_XYZ (0, 0, 1)), Standard_Failure);
      EXPECT_THROW (intoframe (gp_XYZ (), gp_XYZ (1, 0, 0), row), Standard_Failure);
    }
}

TEST (planar, faces_carry_their_holes)
{
  region r;
  r.outline = chain (
    polyline ({gp_Pnt (0, 0, 0), gp_Pnt (10, 0, 0), gp_Pnt (10, 10, 0), gp_Pnt (0, 10, 0)}, true),
    "c");
  GProp_GProps g;
  BRepGProp::SurfaceProperties (planarface (r), g);
  EXPECT_NEAR (g.Mass (), 100, 1e-9);

  // Holes run the other way round, as the Octave side sends them.
  path hole = polyline ({gp_Pnt (4, 5, 0), gp_Pnt (6, 5, 0)}, true);
  hole.midpoints = {gp_Pnt (5, 6, 0), gp_Pnt (5, 4, 0)};
  r.holes.push_back (chain (hole, "c"));
  r.holes.push_back (chain (
    polyline ({gp_Pnt (1, 1, 0), gp_Pnt (1, 2, 0), gp_Pnt (2, 2, 0), gp_Pnt (2, 1, 0)}, true),
    "c"));
  const TopoDS_Face f = planarface (r);
  GProp_GProps h;
  BRepGProp::SurfaceProperties (f, h);
  EXPECT_NEAR (h.Mass (), 100 - M_PI - 1, 1e-9);
  int wires = 0;
  for (TopExp_Explorer ex (f, TopAbs_WIRE); ex.More (); ex.Next ())
    wires++;
  EXPECT_EQ (wires, 3);

  // An outline off any plane makes no face.
  region bent;
  bent.outline = chain (
    polyline ({gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 1), gp_Pnt (0, 1, 0)}, true), "c");
  EXPECT_THROW (planarface (bent), Standard_Failure);
}

TEST (planar, holes_run_against_their_outline)
{
  // A 10 x 10 square in the plane x = 2 with a 4 x 4 hole traced the same
  // way round, and the same hole traced the other way: both cut 16 out.
  // (Seen along Z the square has no area, so only its own plane can tell.)
  auto yz = [] (double y0, double z0, double y1, double z1) {
    return polyline (
      {gp_Pnt (2, y0, z0), gp_Pnt (2, y1, z0), gp_Pnt (2, y1, z1), gp_Pnt (2, y0, z1)}, true);
  };
  for (bool flip : {false, true})
    {
      region r;
      r.outline = chain (yz (0, 0, 10, 10), "c");
      TopoDS_Wire hole = chain (yz (3, 3, 7, 7), "c");
      if (flip)
        hole.Reverse ();
      r.holes.push_back (hole);
      orientholes (r, "c");
      GProp_GProps g;
      BRepGProp::SurfaceProperties (planarface (r), g);
      EXPECT_NEAR (g.Mass (), 84, 1e-9) << flip;
    }
  // A hole beside the outline, or around it, holds no point inside it; one
  // across its edge is not this fault and is let through.
  const std::string outside = "c: a hole must lie inside its outline.";
  const std::pair<path, std::string> cases[] = {
    {yz (20, 0, 24, 4), outside}, {yz (-5, -5, 15, 15), outside}, {yz (-1, 3, 2, 4), ""}};
  for (const auto &[hole, expected] : cases)
    {
      region r;
      r.outline = chain (yz (0, 0, 10, 10), "c");
      r.holes.push_back (chain (hole, "c"));
      std::string seen;
      try
        {
          orientholes (r, "c");
        }
      catch (const failure &e)
        {
          seen = e.what ();
        }
      EXPECT_EQ (seen, expected);
    }
}

}

// The Octave layer of planar input and region output, run under an embedded
// interpreter so that Octave's own errors work as in a session.
#include <cmath>

#include <gtest/gtest.h>

#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/ov-struct.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "planarinput.h"
#include "regionvalues.h"
#include "reporting.h"

using namespace solid;

namespace {

// Built on the first call and kept for the whole process, so whichever test runs first starts the
// interpreter and the others share it.
octave::interpreter &session ()
{
  // Never destroyed: its shutdown would write history notices at exit.
  static octave::interpreter *interp = [] {
    auto *i = new octave::interpreter;
    // History and load path are switched off before initialize, which would otherwise set them up
    // with its own defaults.
    i->initialize_history (false);
    i->initialize_load_path (false);
    i->initialize ();
    i->execute ();
    return i;
  }();
  return *interp;
}

// Only Octave's own errors are caught; an exception of another type leaves this function and fails
// the test. The interpreter is put back in order after an error, so the next call starts from a
// usable state.
template <class F>
std::string message (F &&f)
{
  try
    {
      f ();
    }
  catch (const octave::execution_exception &e)
    {
      session ().recover_from_exception ();
      return e.message ();
    }
  return "no error";
}

// The text of the Open CASCADE failure that f raises.
template <class F>
std::string failed (F &&f)
{
  // Type name and message are joined, so a comparison with zeronorm checks both which exception
  // was raised and what it says.
  try
    {
      f ();
    }
  catch (const Standard_Failure &e)
    {
      return std::string (e.DynamicType ()->Name ()) + ": " + e.GetMessageString ();
    }
  return "no failure";
}

const std::string zeronorm = "Standard_ConstructionError: gp_Dir() - input vector has zero norm";

// The first row sets the number of columns, so the list must not be empty and every row must be as
// long as the first.
Matrix rows (std::initializer_list<std::initializer_list<double>> r)
{
  Matrix m (r.size (), r.begin ()->size ());
  octave_idx_type i = 0;
  for (const auto &row : r)
    {
      octave_idx_type j = 0;
      for (double x : row)
        m (i, j++) = x;
      i++;
    }
  return m;
}

// The default elements of a Cell are empty matrices, so Cell (1, n) gives n segments without a
// spline.
octave_value pathof (const Matrix &v, const Matrix &m, const Cell &s, bool closed)
{
  octave_scalar_map p;
  p.assign ("vertices", v);
  p.assign ("midpoints", m);
  p.assign ("splines", s);
  p.assign ("closed", closed);
  return p;
}

// As the x of a midpoint row it marks a straight segment; the tests also use it as a bad number
// elsewhere.
const double nan = octave_NaN;

// With unit density the linear mass of a wire is the sum of its edge lengths.
double length (const TopoDS_Shape &s)
{
  GProp_GProps g;
  BRepGProp::LinearProperties (s, g);
  return g.Mass ();
}

// The names come in the order the struct holds them, so comparing the vectors also checks the
// field order.
std::vector<std::string> fields (const octave_value &v)
{
  const string_vector k = v.scalar_map_value ().fieldnames ();
  std::vector<std::string> out;
  for (octave_idx_type i = 0; i < k.numel (); i++)
    out.push_back (k (i));
  return out;
}

TEST (planar_octave, path_structs_become_wires)
{
  session ();
  // Two vertices, midpoints on either side: a circle of radius 1.
  const Matrix v = rows ({{-1, 0, 0}, {1, 0, 0}});
  // Closed, two vertices make two segments: out through (0, 1) and back through (0, -1), each a
  // half circle of length pi.
  const TopoDS_Wire circle =
    chain (pathof (v, rows ({{0, 1, 0}, {0, -1, 0}}), Cell (1, 2), true), "c");
  EXPECT_NEAR (length (circle), 2 * M_PI, 1e-9);
  // Open, one straight segment; rows beyond the segments are not read.
  const TopoDS_Wire line =
    chain (pathof (v, rows ({{nan, 0, 0}, {7, 7, 7}}), Cell (1, 1), false), "c");
  // An open path of two vertices has one segment, so the row of sevens belongs to none; the length
  // is just the distance from -1 to 1.
  EXPECT_NEAR (length (line), 2, 1e-12);

  // A spline element wins over its midpoint; extra weights are ignored and
  // multiplicities are truncated.
  octave_scalar_map s;
  s.assign ("poles", rows ({{-1, 0, 0}, {0, 2, 0}, {1, 0, 0}}));
  s.assign ("weights", ColumnVector (4, 1.0));
  ColumnVector knots (2);
  knots (0) = 0;
  knots (1) = 1;
  s.assign ("knots", knots);
  // Truncated, 3.7 gives 3 and 3, whose sum 6 is what three poles of degree 2 need (3 + 2 + 1);
  // rounding up to 4 would give 8 and no valid curve. The third element has no knot to go with.
  ColumnVector mults (3, 3.7);
  s.assign ("mults", mults);
  s.assign ("degree", 2.0);
  Cell splines (1, 1);
  splines (0) = s;
  const TopoDS_Wire w = chain (pathof (v, rows ({{nan, 0, 0}}), splines, false), "c");
  TopExp_Explorer ex (w, TopAbs_EDGE);
  const BRepAdaptor_Curve c (TopoDS::Edge (ex.Current ()));
  EXPECT_EQ (c.GetType (), GeomAbs_BSplineCurve);
  // At the middle of a quadratic with equal weights the poles count 1/4, 1/2 and 1/4, so y is 2 /
  // 2 = 1. The segment without its spline would be a straight line with y = 0.
  EXPECT_NEAR (c.Value ((c.FirstParameter () + c.LastParameter ()) / 2).Y (), 1, 1e-12);

  // Too little data is the caller's error, never a read past the end.
  EXPECT_EQ (message ([&] {
               // The closed path has two segments but one midpoint row.
               chain (pathof (v, rows ({{0, 1, 0}}), Cell (1, 2), true), "c");
             }),
             "c: a path needs three coordinates per vertex and a midpoint row and a splines "
             "element for every segment.");
  EXPECT_EQ (message ([&] {
               // Here the midpoints suffice and the splines cell is one element short.
               chain (pathof (v, rows ({{0, 1, 0}, {0, -1, 0}}), Cell (1, 1), true), "c");
             }),
             "c: a path needs three coordinates per vertex and a midpoint row and a splines "
             "element for every segment.");
  EXPECT_EQ (
    message ([&] {
      // Vertices with two columns are refused too, not filled up with z = 0.
      chain (pathof (rows ({{0, 0}, {1, 0}}), rows ({{nan, 0, 0}}), Cell (1, 1), false), "c");
    }),
    "c: a path needs three coordinates per vertex and a midpoint row and a splines "
    "element for every segment.");
  // Two weights for three poles. The cell holds its own copy of the struct, so the changed s must
  // be stored in it again.
  s.assign ("weights", ColumnVector (2, 1.0));
  splines (0) = s;
  EXPECT_EQ (message ([&] {
               chain (pathof (v, rows ({{nan, 0, 0}}), splines, false), "c");
             }),
             "c: a spline needs a weight for every pole and a multiplicity for every knot.");
}

// Numbers that are not finite in a path, its splines or a frame's origin
// are refused before Open CASCADE sees them (a sweep never returned from a
// NaN vertex); an x of NaN still marks a straight segment, and the midpoint
// of a spline segment is not read.
TEST (planar_octave, nonfinite_numbers_are_refused)
{
  session ();
  const double inf = octave_Inf;
  // These refusals arrive as the library's failure, not as an Octave error, so message would not
  // catch them.
  auto refusal = [] (auto &&f) -> std::string {
    try
      {
        f ();
      }
    catch (const failure &e)
      {
        return e.what ();
      }
    return "no error";
  };
  const Matrix v = rows ({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // The infinity and the NaN after the marker in the second row are not read, so this matrix is
  // good input and the cases using it fail only by their vertices or spline.
  const Matrix m = rows ({{nan, 0, 0}, {nan, inf, nan}, {nan, 0, 0}});
  // A straight spline of degree 1 for the first of three segments. Knot multiplicities 2 + 2 match
  // two poles (2 + 1 + 1), so the curve is valid unless an argument spoils it.
  auto spline = [] (const Matrix &poles, double weight, double knot) {
    octave_scalar_map s;
    s.assign ("poles", poles);
    s.assign ("weights", ColumnVector (2, weight));
    ColumnVector knots (2);
    knots (0) = 0;
    knots (1) = knot;
    s.assign ("knots", knots);
    s.assign ("mults", ColumnVector (2, 2.0));
    s.assign ("degree", 1.0);
    Cell c (1, 3);
    c (0) = s;
    return c;
  };
  const Matrix line = rows ({{0, 0, 0}, {1, 0, 0}});
  struct row
  {
    Matrix v, m;
    Cell s;
    const char *want;
  };
  // The midpoint (0.5, NaN, 0) appears twice: refused on its own, accepted where a spline replaces
  // it.
  const row cases[] = {
    {rows ({{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}}), m, Cell (1, 3),
     "c: path vertices must be finite."},
    {rows ({{0, 0, 0}, {1, 0, -inf}, {1, 1, 0}}), m, Cell (1, 3),
     "c: path vertices must be finite."},
    {v, rows ({{0.5, nan, 0}, {nan, 0, 0}, {nan, 0, 0}}), Cell (1, 3),
     "c: path midpoints must be finite."},
    {v, rows ({{inf, 1, 0}, {nan, 0, 0}, {nan, 0, 0}}), Cell (1, 3),
     "c: path midpoints must be finite."},
    {v, rows ({{0.5, nan, 0}, {nan, 0, 0}, {nan, 0, 0}}), spline (line, 1, 1), "no error"},
    {v, m, spline (rows ({{0, 0, 0}, {1, nan, 0}}), 1, 1), "c: spline poles must be finite."},
    {v, m, spline (line, inf, 1), "c: spline weights must be finite."},
    {v, m, spline (line, 1, nan), "c: spline knots must be finite."},
  };
  for (const row &c : cases)
    EXPECT_EQ (refusal ([&] { chain (pathof (c.v, c.m, c.s, true), "c"); }), c.want) << c.want;

  for (double x : {nan, inf})
    {
      // The axes are good, so only the origin can cause the refusal, in intoframe and in toregion
      // alike.
      const Matrix f = rows ({{0, x, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
      EXPECT_EQ (refusal ([&] { intoframe (f, "c"); }), "c: positions must be finite.");
      octave_scalar_map r;
      r.assign ("frame", f);
      r.assign ("outline", pathof (v, m, Cell (1, 3), true));
      r.assign ("holes", Cell ());
      EXPECT_EQ (refusal ([&] { toregion (octave_value (r), "c"); }),
                 "c: positions must be finite.");
    }
}

TEST (planar_octave, frames_and_regions)
{
  session ();
  // Rows are origin, x axis, y axis and normal. The lengths 2 and 3 must not scale the result: (1,
  // 1, 5) lies 0 above the origin's plane and keeps x = 1 and y = 1.
  const Matrix frame = rows ({{0, 0, 5}, {2, 0, 0}, {0, 0, 0}, {0, 0, 3}});
  // The y row is not read.
  const gp_Trsf t = intoframe (frame, "c");
  EXPECT_LT (gp_Pnt (1, 1, 5).Transformed (t).Distance (gp_Pnt (1, 1, 0)), 1e-12);
  EXPECT_EQ (message ([] { intoframe (Matrix (3, 3, 0.0), "c"); }),
             "c: a frame must be a 4x3 matrix.");

  octave_scalar_map r;
  r.assign ("frame", rows ({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}}));
  r.assign ("outline", pathof (rows ({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}),
                               Matrix (4, 3, nan), Cell (1, 4), true));
  // A 2x1 cell of holes: read in linear order.
  Cell holes (2, 1);
  // Both holes run clockwise, against the counterclockwise outline. Their different perimeters, 1
  // + 1 + sqrt (2) and 2 * (0.5 + 2) = 5, show below that their order is kept.
  holes (0) =
    pathof (rows ({{1, 1, 0}, {1, 2, 0}, {2, 2, 0}}), Matrix (3, 3, nan), Cell (1, 3), true);
  holes (1) = pathof (rows ({{3, 1, 0}, {3, 3, 0}, {3.5, 3, 0}, {3.5, 1, 0}}), Matrix (4, 3, nan),
                      Cell (1, 4), true);
  r.assign ("holes", holes);
  const region g = toregion (octave_value (r), "c");
  // The axes were given with lengths 2, 3 and 4 and come out as unit directions.
  EXPECT_DOUBLE_EQ (g.x.X (), 1);
  EXPECT_DOUBLE_EQ (g.y.Y (), 1);
  EXPECT_DOUBLE_EQ (g.normal.Z (), 1);
  ASSERT_EQ (g.holes.size (), 2u);
  EXPECT_NEAR (length (g.holes[0]), 2 + std::sqrt (2), 1e-12);
  EXPECT_NEAR (length (g.holes[1]), 5, 1e-12);
  GProp_GProps a;
  BRepGProp::SurfaceProperties (planarface (g), a);
  // The 4 x 4 square less the triangle of 1/2 and the 0.5 x 2 rectangle leaves 14.5.
  EXPECT_NEAR (a.Mass (), 16 - 0.5 - 1, 1e-9);

  // Every axis of a region frame, and the x axis and the normal that
  // intoframe reads, refuse zero, NaN and infinite rows alike (intoframe in
  // its caller's words); a bad y axis fails only here, since intoframe never
  // reads it.
  const std::string nodirection[] = {
    "", "c: the frame's x axis must be a finite direction, not zero.", "no error",
    "c: the frame's normal must be a finite direction, not zero."};
  const double inf = octave_Inf;
  const Matrix good = rows ({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  for (const Matrix &bad :
       {rows ({{0, 0, 0}}), rows ({{nan, 0, 0}}), rows ({{0, inf, 0}}), rows ({{1, 0, -inf}})})
    for (int axis : {1, 2, 3})
      {
        // Each round spoils one row of a fresh copy, while r keeps its good outline and holes, so
        // the failure can only come from that row.
        Matrix f = good;
        f.insert (bad, axis, 0);
        r.assign ("frame", f);
        EXPECT_EQ (failed ([&] { toregion (octave_value (r), "c"); }), zeronorm) << "row " << axis;
        EXPECT_EQ (message ([&] { intoframe (f, "c"); }), nodirection[axis]) << "row " << axis;
      }
  // The earlier 3x3 matrix had too few rows; this one has too few columns. A wrong size is an
  // Octave error, unlike the bad directions above, which Open CASCADE raises.
  r.assign ("frame", Matrix (4, 2, 1.0));
  EXPECT_EQ (message ([&] { toregion (octave_value (r), "c"); }),
             "c: a frame must be a 4x3 matrix.");
}

TEST (planar_octave, regions_come_out_as_structs_in_field_order)
{
  session ();
  piece line;
  line.type = "line";
  line.points = {gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0)};
  piece s;
  s.type = "spline";
  s.points = {gp_Pnt (1, 0, 0), gp_Pnt (1, 1, 0), gp_Pnt (0, 0, 0)};
  s.weights = {1, 0.5, 1};
  s.knots = {0, 1};
  s.mults = {3, 3};
  s.degree = 2;
  // One region without holes, and one with two holes of one and two pieces, so empty, single and
  // mixed loops all pass through.
  regionout one {{line, s}, {}};
  regionout two {{line}, {{line}, {s, line}}};

  const Cell r = toregions ({one, two});
  EXPECT_EQ (r.dims (), dim_vector (1, 2));
  const octave_scalar_map a = r (0).scalar_map_value ();
  EXPECT_EQ (fields (r (0)), (std::vector<std::string> {"outline", "holes"}));
  // No holes still means a cell, and a 1x0 one rather than 0x0.
  EXPECT_EQ (a.contents ("holes").dims (), dim_vector (1, 0));
  EXPECT_TRUE (a.contents ("holes").iscell ());
  const Cell outline = a.contents ("outline").cell_value ();
  EXPECT_EQ (outline.dims (), dim_vector (1, 2));

  // A line has no spline fields at all, not empty ones.
  EXPECT_EQ (fields (outline (0)), (std::vector<std::string> {"type", "points"}));
  const octave_scalar_map l = outline (0).scalar_map_value ();
  EXPECT_EQ (l.contents ("type").string_value (), "line");
  EXPECT_EQ (l.contents ("points").matrix_value (), rows ({{0, 0, 0}, {1, 0, 0}}));

  EXPECT_EQ (fields (outline (1)),
             (std::vector<std::string> {"type", "points", "weights", "knots", "mults", "degree"}));
  const octave_scalar_map p = outline (1).scalar_map_value ();
  EXPECT_EQ (p.contents ("type").string_value (), "spline");
  EXPECT_EQ (p.contents ("points").dims (), dim_vector (3, 3));
  // Comparing matrices compares their sizes too, so these also require column vectors.
  EXPECT_EQ (p.contents ("weights").matrix_value (), rows ({{1}, {0.5}, {1}}));
  EXPECT_EQ (p.contents ("knots").matrix_value (), rows ({{0}, {1}}));
  EXPECT_EQ (p.contents ("mults").matrix_value (), rows ({{3}, {3}}));
  // matrix_value would convert an integer array as well, so the type needs a check of its own.
  EXPECT_TRUE (p.contents ("mults").is_double_type ());
  EXPECT_EQ (p.contents ("degree").double_value (), 2);

  const Cell h = r (1).scalar_map_value ().contents ("holes").cell_value ();
  EXPECT_EQ (h.dims (), dim_vector (1, 2));
  EXPECT_EQ (h (1).cell_value ().dims (), dim_vector (1, 2));
  // Empty input keeps the row shape, for a list of regions as for a single loop.
  EXPECT_EQ (toregions ({}).dims (), dim_vector (1, 0));
  EXPECT_EQ (toloop ({}).dims (), dim_vector (1, 0));
}

}

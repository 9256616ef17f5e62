// Each entity builder's item, for R12 and R2000.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "groups.h"
#include "writer.h"

using namespace dxf;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN ();
// Attributes for tests that compare bodies only: nothing of them shows in what last returns.
const Attr plain {"0", "CONTINUOUS", 256, -1};

Writer make (bool r12)
{
  WOpts o;
  o.r12 = r12;
  return Writer (o);
}

// The body of the last item built.
std::string last (const Writer &w)
{
  // Needs at least one item, as back () of an empty list is undefined.
  return show (w.entities.back ().body);
}

// One pair in the form that show gives it, so that expected bodies can be put together from calls.
std::string g (int code, const std::string &value)
{
  return std::to_string (code) + " " + value + "\n";
}

// x, y and z go under code, code + 10 and code + 20: p (10, {1, 2, 3}) is 10 1.0, 20 2.0, 30 3.0.
// It formats with fmtnum itself, so only the literal strings in the tests check how numbers are
// written.
std::string p (int code, V3 v)
{
  return g (code, fmtnum (v.x)) + g (code + 10, fmtnum (v.y)) + g (code + 20, fmtnum (v.z));
}

TEST (builders, line_and_point)
{
  // The same calls run for both versions; the bodies differ only in the subclass marker under 100,
  // which R12 lacks.
  for (bool r12 : {true, false})
    {
      Writer w = make (r12);
      w.line (w.entities, plain, {1, 2, 3}, {4, 5, 6});
      EXPECT_EQ (w.entities.back ().type, "LINE");
      EXPECT_EQ (last (w), (r12 ? "" : "100 AcDbLine\n") + p (10, {1, 2, 3}) + p (11, {4, 5, 6}));
      w.point (w.entities, plain, {7, 8, 9});
      EXPECT_EQ (w.entities.back ().type, "POINT");
      EXPECT_EQ (last (w), (r12 ? "" : "100 AcDbPoint\n") + p (10, {7, 8, 9}));
      EXPECT_EQ (w.entities.size (), 2u);
    }
}

TEST (builders, lwpolyline)
{
  Writer w = make (false);
  const std::vector<PV> v = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}};
  // The second vertex alone has a bulge, so a single 42 follows its coordinates and zero bulges
  // are left out.
  const std::string verts = "10 0.0\n20 0.0\n10 10.0\n20 0.0\n42 1.0\n10 10.0\n20 10.0\n";
  w.lwpoly (w.entities, plain, v, false, 0, {0, 0, 1});
  EXPECT_EQ (w.entities.back ().type, "LWPOLYLINE");
  EXPECT_EQ (last (w), "100 AcDbPolyline\n90 3\n70 0\n" + verts);
  // A normal of any length along +Z is the default direction, so no 210 is written.
  w.lwpoly (w.entities, plain, v, false, 0, {0, 0, 5});
  EXPECT_EQ (last (w), "100 AcDbPolyline\n90 3\n70 0\n" + verts);
  // Closing sets 70 to 1, and an elevation other than 0 appears under 38.
  w.lwpoly (w.entities, plain, v, true, 2, {0, 0, -1});
  EXPECT_EQ (last (w), "100 AcDbPolyline\n90 3\n70 1\n38 2.0\n" + verts + p (210, {0, 0, -1}));
  // The normal is written at unit length, while the vertices stay as given, being coordinates in
  // the plane.
  w.lwpoly (w.entities, plain, v, false, 0, {2, 0, 0});
  EXPECT_EQ (last (w), "100 AcDbPolyline\n90 3\n70 0\n" + verts + p (210, {1, 0, 0}));
  // A NaN is not 0: written, so refused.
  EXPECT_THROW (w.lwpoly (w.entities, plain, {{1, 2, 0}}, false, nan, {0, 0, 1}), nonfinite);
  // The same holds for a bulge: NaN differs from 0, so it reaches the number output and throws.
  EXPECT_THROW (w.lwpoly (w.entities, plain, {{1, 2, nan}}, false, 0, {0, 0, 1}), nonfinite);
}

TEST (builders, polyline_in_r12)
{
  // In R12 the same call gives a POLYLINE with child items instead of one LWPOLYLINE.
  Writer w = make (true);
  const Attr a {"L1", "DASHED", 5, 25};
  w.lwpoly (w.entities, a, {{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0}, {0, 1, 0}}, true, 3, {0, 0, 1});
  ASSERT_EQ (w.entities.size (), 1u);
  const Item &it = w.entities[0];
  EXPECT_EQ (it.type, "POLYLINE");
  EXPECT_EQ (show (it.body), "66 1\n70 1\n" + p (10, {0, 0, 3}));
  // Four vertices and the SEQEND that closes the list.
  ASSERT_EQ (it.children.size (), 5u);
  // The elevation 3 becomes the z of each vertex, as there is no 38 here. The last entry is the
  // empty body of SEQEND.
  const std::string bodies[] = {
    p (10, {0, 0, 3}), p (10, {1, 0, 3}) + "42 0.5\n", p (10, {1, 1, 3}), p (10, {0, 1, 3}), "",
  };
  for (int i = 0; i < 5; i++)
    {
      // Each child, SEQEND included, repeats the layer, linetype and colour of the polyline.
      const Item &c = it.children[i];
      EXPECT_EQ (c.type, i < 4 ? "VERTEX" : "SEQEND");
      EXPECT_EQ (c.layer, "L1");
      EXPECT_EQ (c.ltype, "DASHED");
      EXPECT_EQ (c.colour, 5);
      EXPECT_EQ (show (c.body), bodies[i]) << i;
    }
  w.lwpoly (w.entities, a, {{0, 0, 0}, {1, 0, 0}}, false, 0, {0, 0, -1});
  EXPECT_EQ (last (w), "66 1\n70 0\n" + p (10, {0, 0, 0}) + p (210, {0, 0, -1}));
}

TEST (builders, arc_and_circle)
{
  Writer w = make (false);
  // Angles are brought into one turn: -90 becomes 270 and 450 becomes 90.
  w.arc (w.entities, plain, {1, 2, 3}, 4, -90, 450, {0, 0, 1});
  EXPECT_EQ (w.entities.back ().type, "ARC");
  EXPECT_EQ (last (w),
             "100 AcDbCircle\n" + p (10, {1, 2, 3}) + "40 4.0\n100 AcDbArc\n50 270.0\n51 90.0\n");
  // -360 becomes 0.0, and 720.5 loses two turns and keeps its half degree.
  w.arc (w.entities, plain, {0, 0, 0}, 1, -360, 720.5, {0, 0, 1});
  EXPECT_EQ (last (w),
             "100 AcDbCircle\n" + p (10, {0, 0, 0}) + "40 1.0\n100 AcDbArc\n50 0.0\n51 0.5\n");
  // About -Z the OCS x axis is -X: the centre's x and z change sign.
  Writer r = make (true);
  // Only the centre is converted; the angles 0 and 90 are written as given, so they count in the
  // OCS.
  r.arc (r.entities, plain, {1, 2, 3}, 4, 0, 90, {0, 0, -1});
  EXPECT_EQ (last (r),
             p (10, {-1, 2, -3}) + "40 4.0\n" + p (210, {0, 0, -1}) + "50 0.0\n51 90.0\n");
  // The normal has length 2 and is written as (0, 0, -1), with the centre the same as for the arc.
  r.circle (r.entities, plain, {1, 2, 3}, 4, {0, 0, -2});
  EXPECT_EQ (r.entities.back ().type, "CIRCLE");
  EXPECT_EQ (last (r), p (10, {-1, 2, -3}) + "40 4.0\n" + p (210, {0, 0, -1}));
  w.circle (w.entities, plain, {1, 2, 3}, 4, {0, 0, 1});
  EXPECT_EQ (last (w), "100 AcDbCircle\n" + p (10, {1, 2, 3}) + "40 4.0\n");
  // A tilted normal: the centre in that normal's OCS, (0, 1, 0), (0, 0, 1), (1, 0, 0).
  w.circle (w.entities, plain, {1, 2, 3}, 4, {1, 0, 0});
  EXPECT_EQ (last (w), "100 AcDbCircle\n" + p (10, {2, 3, 1}) + "40 4.0\n" + p (210, {1, 0, 0}));
}

TEST (builders, ellipse_text_insert)
{
  for (bool r12 : {true, false})
    {
      Writer w = make (r12);
      const std::string m = r12 ? "" : "100 ";
      // An ellipse writes its normal even along +Z, where circles and polylines leave it out, but
      // still at unit length. Its centre and axis are written as given.
      w.ellipse (w.entities, plain, {1, 2, 0}, {3, 0, 0}, 0.5, 0, 2 * M_PI, {0, 0, 2});
      EXPECT_EQ (w.entities.back ().type, "ELLIPSE");
      EXPECT_EQ (last (w), (r12 ? "" : "100 AcDbEllipse\n") + p (10, {1, 2, 0}) + p (11, {3, 0, 0})
                             + p (210, {0, 0, 1}) + "40 0.5\n41 0.0\n42 6.28318530717959\n");

      // The micro sign is not ASCII and comes out as an escape with four hexadecimal digits.
      w.text (w.entities, plain, {1, 2, 0}, 2.5, "\xC2\xB5m", 0);
      EXPECT_EQ (w.entities.back ().type, "TEXT");
      // For R2000 the text marker stands twice, before and after the text's own pairs; for R12 it
      // is empty in both places.
      const std::string mark = r12 ? "" : "100 AcDbText\n";
      EXPECT_EQ (last (w), mark + p (10, {1, 2, 0}) + "40 2.5\n1 \\U+00B5m\n" + mark);
      // This backslash starts no escape and stays single. The rotation is written under 50 only
      // because it is not 0.
      w.text (w.entities, plain, {0, 0, 0}, 1, "a\\b", 30);
      EXPECT_EQ (last (w), mark + p (10, {0, 0, 0}) + "40 1.0\n1 a\\b\n50 30.0\n" + mark);

      // Names under code 2 are escaped as put escapes them.
      w.insert (w.entities, plain, "caf\xC3\xA9", {1, 2, 3}, 1, 0);
      EXPECT_EQ (w.entities.back ().type, "INSERT");
      const std::string head =
        (r12 ? "" : "100 AcDbBlockReference\n") + std::string ("2 caf\\U+00E9\n");
      // Scale 1 and rotation 0 are defaults and leave no pairs.
      EXPECT_EQ (last (w), head + p (10, {1, 2, 3}));
      // The one scale 2 is written three times, for x, y and z.
      w.insert (w.entities, plain, "caf\xC3\xA9", {1, 2, 3}, 2, 45);
      EXPECT_EQ (last (w), head + p (10, {1, 2, 3}) + "41 2.0\n42 2.0\n43 2.0\n50 45.0\n");
      // NaN equals neither default, so the scale here and the rotation below are both written and
      // refused.
      EXPECT_THROW (w.insert (w.entities, plain, "caf\xC3\xA9", {1, 2, 3}, nan, 0), nonfinite);
      EXPECT_THROW (w.insert (w.entities, plain, "caf\xC3\xA9", {1, 2, 3}, 1, nan), nonfinite);
    }
}

// Definition point k is (k, 10 k).
std::string dp (int code, int k)
{
  return p (code, {double (k), 10.0 * k, 0});
}

TEST (builders, dimension)
{
  DimPts pts;
  // No two points share a coordinate pair, so the values show which point went under which code:
  // pts[0] is (1, 10) and pts[5] is (6, 60).
  for (int k = 0; k < 6; k++)
    pts[k] = {double (k + 1), 10.0 * (k + 1)};

  Writer r = make (true);
  // Group 70 is the type plus 32, here 34. In R12 this angular dimension still carries its
  // rotation under 50, which the R2000 rows show for type 0 alone.
  r.dimension (r.entities, plain, pts, 2, "\xC3\xB8", 15, "*D1");
  EXPECT_EQ (r.entities.back ().type, "DIMENSION");
  EXPECT_EQ (last (r), "2 *D1\n3 TAVORINE\n" + dp (10, 1) + dp (11, 2) + dp (13, 3) + dp (14, 4)
                         + dp (15, 5) + dp (16, 6) + "70 34\n1 \\U+00F8\n50 15.0\n");

  // What all R2000 rows share: the block name and the first two points.
  const std::string head = "100 AcDbDimension\n2 *D7\n" + dp (10, 1) + dp (11, 2);
  const struct
  {
    // The tail holds the subclass marker and the points that the type uses. Type 0 has two markers
    // with the rotation between them, and type 9, outside 0 to 6, is written like an ordinate.
    int type;
    std::string tail;
  } rows[] = {
    {0, "100 AcDbAlignedDimension\n" + dp (13, 3) + dp (14, 4)
          + "50 15.0\n100 AcDbRotatedDimension\n"},
    {1, "100 AcDbAlignedDimension\n" + dp (13, 3) + dp (14, 4)},
    {2, "100 AcDb2LineAngularDimension\n" + dp (13, 3) + dp (14, 4) + dp (15, 5) + dp (16, 6)},
    {3, "100 AcDbDiametricDimension\n" + dp (15, 5) + "40 0.0\n"},
    {4, "100 AcDbRadialDimension\n" + dp (15, 5) + "40 0.0\n"},
    {5, "100 AcDb3PointAngularDimension\n" + dp (13, 3) + dp (14, 4) + dp (15, 5)},
    {6, "100 AcDbOrdinateDimension\n" + dp (13, 3) + dp (14, 4)},
    {9, "100 AcDbOrdinateDimension\n" + dp (13, 3) + dp (14, 4)},
  };
  for (const auto &row : rows)
    {
      Writer w = make (false);
      // The empty text still gives a pair, code 1 with nothing after it.
      w.dimension (w.entities, plain, pts, row.type, "", 15, "*D7");
      EXPECT_EQ (last (w),
                 head + "70 " + std::to_string (row.type + 32) + "\n1 \n3 TAVORINE\n" + row.tail)
        << row.type;
    }
}

TEST (builders, spline)
{
  // A cubic with four control points needs 4 + 3 + 1 = 8 knots, the 72 count below.
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<V3> cps = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  std::string knottext, cptext;
  for (double k : knots)
    knottext += g (40, fmtnum (k));
  for (const V3 &c : cps)
    cptext += p (10, c);
  // Degree, number of knots and number of control points.
  const std::string counts = "71 3\n72 8\n73 4\n";

  Writer w = make (false);
  // Weights that are all 1 count as no weights: 70 stays 0 and no 41 is written.
  w.spline (w.entities, plain, 3, knots, {1, 1, 1, 1}, cps, {}, std::nullopt, std::nullopt, false,
            std::nullopt);
  EXPECT_EQ (w.entities.back ().type, "SPLINE");
  EXPECT_EQ (last (w),
             "100 AcDbSpline\n70 0\n" + counts + "74 0\n42 1e-10\n43 1e-10\n" + knottext + cptext);

  Writer r = make (true);
  // 70 is 13: 1 for closed, 4 for rational because of the weight 2, and 8 for planar because a
  // normal is given. All four weights are then written, the ones too.
  r.spline (r.entities, plain, 3, knots, {1, 2, 1, 1}, cps, {}, std::nullopt, std::nullopt, true,
            V3 {0, 0, 2});
  EXPECT_EQ (last (r), p (210, {0, 0, 1}) + "70 13\n" + counts + "74 0\n42 1e-10\n43 1e-10\n"
                         + knottext + "41 1.0\n41 2.0\n41 1.0\n41 1.0\n" + cptext);

  // Fit points bring the fit tolerance; tangents come when given.
  w.spline (w.entities, plain, 3, knots, {}, cps, {{0, 0, 0}, {3, 0, 0}}, V3 {1, 0, 0},
            V3 {0, 1, 0}, false, std::nullopt);
  EXPECT_EQ (last (w), "100 AcDbSpline\n70 0\n" + counts + "74 2\n42 1e-10\n43 1e-10\n44 1e-10\n"
                         + p (12, {1, 0, 0}) + p (13, {0, 1, 0}) + knottext + cptext
                         + p (11, {0, 0, 0}) + p (11, {3, 0, 0}));
  // An end tangent may come without a start tangent. Without fit points 74 is 0 and the fit
  // tolerance under 44 is left out.
  w.spline (w.entities, plain, 3, knots, {}, cps, {}, std::nullopt, V3 {0, 1, 0}, false,
            std::nullopt);
  EXPECT_EQ (last (w), "100 AcDbSpline\n70 0\n" + counts + "74 0\n42 1e-10\n43 1e-10\n"
                         + p (13, {0, 1, 0}) + knottext + cptext);

  // A NaN weight makes it rational, and is refused when written.
  EXPECT_THROW (w.spline (w.entities, plain, 3, knots, {1, nan, 1, 1}, cps, {}, std::nullopt,
                          std::nullopt, false, std::nullopt),
                nonfinite);
}

// Weights whose count is not that of the control points are all taken as 1:
// never read past either list, never a 41 count that disagrees with 73.
TEST (builders, spline_weights_of_another_count_are_ones)
{
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<V3> cps = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  // One list is too short, one too long and one holds a single weight; each contains a 2, which
  // would show as rational if any weight were used.
  for (const std::vector<double> &weights :
       {std::vector<double> {1, 2, 1}, std::vector<double> {2, 2, 2, 2, 2},
        std::vector<double> {2}})
    {
      Writer w = make (false);
      w.spline (w.entities, plain, 3, knots, weights, cps, {}, std::nullopt, std::nullopt, false,
                std::nullopt);
      const std::string body = last (w);
      // Both the flag and the missing 41 pairs are checked, since a file with one but not the
      // other would contradict itself.
      EXPECT_NE (body.find ("\n70 0\n"), std::string::npos) << weights.size ();
      EXPECT_EQ (body.find ("\n41 "), std::string::npos) << weights.size ();
    }
}

TEST (builders, circle_through_three_points)
{
  // The results start at 9 so that a failed call can be seen to leave them alone.
  V3 c {9, 9, 9}, n {9, 9, 9};
  double r = 9;
  // Points on one line, and two points that coincide, have no single circle and give false.
  EXPECT_FALSE (circle3 ({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, c, r, n));
  EXPECT_FALSE (circle3 ({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, c, r, n));
  EXPECT_EQ (c.x, 9);
  EXPECT_EQ (r, 9);
  EXPECT_EQ (n.z, 9);
  // Counterclockwise points on the unit circle give the normal +Z.
  ASSERT_TRUE (circle3 ({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, c, r, n));
  EXPECT_NEAR (norm (c), 0, 1e-15);
  EXPECT_NEAR (r, 1, 1e-15);
  EXPECT_NEAR (n.z, 1, 1e-15);
  // Clockwise in the XY plane: the normal is -Z.
  ASSERT_TRUE (circle3 ({5, 0, 2}, {3, -2, 2}, {1, 0, 2}, c, r, n));
  EXPECT_NEAR (norm (c - V3 {3, 0, 2}), 0, 1e-14);
  EXPECT_NEAR (r, 2, 1e-14);
  EXPECT_NEAR (n.z, -1, 1e-15);
}

TEST (builders, arc_through_three_points)
{
  Writer w = make (false);
  // Points on one line become a LINE from the first to the last; the middle one is dropped.
  w.arc3 (w.entities, plain, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, std::nullopt);
  EXPECT_EQ (w.entities.back ().type, "LINE");
  EXPECT_EQ (last (w), "100 AcDbLine\n" + p (10, {0, 0, 0}) + p (11, {2, 2, 2}));

  // Centre and radius are shared by the arcs below; the origin is the same in every OCS, so this
  // also serves for -Z.
  const std::string half = "100 AcDbCircle\n" + p (10, {0, 0, 0}) + "40 1.0\n";
  // Without a normal the points' own one is +Z, so leaving it out and giving (0, 0, 3) must write
  // the same arc.
  for (const std::optional<V3> &n : {std::optional<V3> (), std::optional<V3> (V3 {0, 0, 3})})
    {
      w.arc3 (w.entities, plain, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, n);
      EXPECT_EQ (w.entities.back ().type, "ARC");
      EXPECT_EQ (last (w), half + "100 AcDbArc\n50 0.0\n51 180.0\n");
    }
  // About -Z the same half circle runs from the last point to the first.
  w.arc3 (w.entities, plain, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, V3 {0, 0, -1});
  // In the OCS of -Z the first point, (1, 0, 0), lies at 180 degrees and the last at 0. Arcs run
  // counterclockwise, so the ends are exchanged.
  EXPECT_EQ (last (w), half + p (210, {0, 0, -1}) + "100 AcDbArc\n50 0.0\n51 180.0\n");
  // A clockwise quarter without a normal takes its own normal, -Z.
  w.arc3 (w.entities, plain, {1, 0, 0}, {M_SQRT1_2, -M_SQRT1_2, 0}, {0, -1, 0}, std::nullopt);
  // In that frame (1, 0, 0) lies at 180 and (0, -1, 0) at 270, so the given order stands.
  EXPECT_EQ (last (w), half + p (210, {0, 0, -1}) + "100 AcDbArc\n50 180.0\n51 270.0\n");
}

TEST (builders, hatch_body)
{
  // An outer loop adds 17 to the 92 flag and a polyline loop 2, which makes 19 here; the hole
  // below is neither and has 0.
  Loop outline;
  outline.outer = true;
  outline.vertices = {{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, 0}};
  Loop hole;
  hole.polyline = false;
  Edge line;
  line.type = 1;
  line.start = {1, 1};
  line.end = {2, 1};
  Edge ccw;
  ccw.type = 2;
  ccw.centre = {3, 3};
  ccw.radius = 1;
  ccw.a0 = 30;
  ccw.a1 = 120;
  // The same angles on a clockwise edge are written as their mirror images, 360 - 120 = 240 and
  // 360 - 30 = 330, with 73 set to 0.
  Edge cw = ccw;
  cw.ccw = false;
  Edge spl;
  spl.type = 4;
  spl.degree = 2;
  spl.knots = {0, 0, 0, 1, 1, 1};
  // One weight differs from 1, so the edge is rational: 73 is 1 and each control point is followed
  // by its weight under 42.
  spl.weights = {1, 0.5, 1};
  spl.xs = {1, 2, 3};
  spl.ys = {1, 2, 1};
  hole.edges = {line, ccw, cw, spl};

  Writer w = make (true);  // markers whatever the version
  // The name is written in upper case, and the elevation 1 becomes the z of the 10 point.
  w.hatch (w.entities, plain, {outline, hole}, "ansi31", false, 0, 2.5, 1, {0, 0, 2});
  EXPECT_EQ (w.entities.back ().type, "HATCH");
  EXPECT_EQ (
    last (w),
    "100 AcDbHatch\n" + p (10, {0, 0, 1}) + p (210, {0, 0, 1})
      + "2 ANSI31\n70 0\n71 0\n91 2\n"
        "92 19\n72 1\n73 1\n93 4\n"
        "10 0.0\n20 0.0\n42 0.0\n10 10.0\n20 0.0\n42 0.5\n"
        "10 10.0\n20 10.0\n42 0.0\n10 0.0\n20 10.0\n42 0.0\n97 0\n"
        "92 0\n93 4\n"
        "72 1\n10 1.0\n20 1.0\n11 2.0\n21 1.0\n"
        "72 2\n10 3.0\n20 3.0\n40 1.0\n50 30.0\n51 120.0\n73 1\n"
        "72 2\n10 3.0\n20 3.0\n40 1.0\n50 240.0\n51 330.0\n73 0\n"
        "72 4\n94 2\n73 1\n74 0\n95 6\n96 3\n"
        "40 0.0\n40 0.0\n40 0.0\n40 1.0\n40 1.0\n40 1.0\n"
        "10 1.0\n20 1.0\n42 1.0\n10 2.0\n20 2.0\n42 0.5\n10 3.0\n20 1.0\n42 1.0\n97 0\n"
        // scale 2.5 / 3.175; offset 2.5 (-sin 45, cos 45)
        "75 0\n76 1\n52 0.0\n41 0.78740157480315\n77 0\n78 1\n"
        "53 45.0\n43 0.0\n44 0.0\n45 -1.76776695296637\n46 1.76776695296637\n79 0\n98 0\n");

  // A loop without bulges has 72 0 and no 42.
  outline.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // A solid fill has no pattern lines: nothing stands between 76 and 98.
  w.hatch (w.entities, plain, {outline}, "SOLID", true, 0, 1, 0, {0, 0, 1});
  EXPECT_EQ (last (w),
             "100 AcDbHatch\n" + p (10, {0, 0, 0}) + p (210, {0, 0, 1})
               + "2 SOLID\n70 1\n71 0\n91 1\n92 19\n72 0\n73 1\n93 3\n"
                 "10 0.0\n20 0.0\n10 1.0\n20 0.0\n10 0.0\n20 1.0\n97 0\n75 0\n76 1\n98 0\n");
}

std::string patternlines (const std::string &body)
{
  // The + 1 skips the newline that the search matched. If nothing is found, npos + 1 wraps to 0,
  // and the whole body shows in the failed comparison.
  return body.substr (body.find ("\n75 0\n") + 1);
}

TEST (builders, hatch_patterns)
{
  Loop l;
  l.outer = true;
  l.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Writer w = make (false);
  // One family of lines at theta with the offset (45, 46) between two lines,
  // as long as the spacing and perpendicular to them; the values were worked
  // out apart from the writer (2 sin 10 = 0.347296355333861 and so on).
  auto line = [] (const char *theta, const char *x, const char *y) {
    // The base point (43, 44) is the origin and 79 is 0, so the lines have no dashes.
    return std::string ("53 ") + theta + "\n43 0.0\n44 0.0\n45 " + x + "\n46 " + y + "\n79 0\n";
  };
  // The hatch angle is added to the families 0 and 90, giving 10 and 100. The scale is 2 / 3.175,
  // the wanted spacing over the pattern's own.
  w.hatch (w.entities, plain, {l}, "Cross", false, 10, 2, 0, {0, 0, 1});
  EXPECT_EQ (patternlines (last (w)), "75 0\n76 1\n52 10.0\n41 0.62992125984252\n77 0\n78 2\n"
                                        + line ("10.0", "-0.347296355333861", "1.96961550602442")
                                        + line ("100.0", "-1.96961550602442", "-0.347296355333861")
                                        + "98 0\n");
  EXPECT_NE (last (w).find ("\n2 CROSS\n"), std::string::npos);
  // BRICK is not in the table, so it gets one family at 45 + 30 = 75 degrees and scale 1. The
  // spacing 2 still shows in the offset, (-2 sin 75, 2 cos 75).
  w.hatch (w.entities, plain, {l}, "BRICK", false, 30, 2, 0, {0, 0, 1});
  EXPECT_EQ (patternlines (last (w)), "75 0\n76 1\n52 30.0\n41 1.0\n77 0\n78 1\n"
                                        + line ("75.0", "-1.93185165257814", "0.517638090205041")
                                        + "98 0\n");
  EXPECT_NE (last (w).find ("\n2 BRICK\n"), std::string::npos);
  // An unknown name at spacing 0 still has scale 1.
  w.hatch (w.entities, plain, {l}, "brick", false, 0, 0, 0, {0, 0, 1});
  EXPECT_NE (last (w).find ("\n41 1.0\n"), std::string::npos);
  // The spacing equals the table's, so the scale is 1. The cosine of 90 degrees is not exactly 0
  // in floating point, yet 46 must read 0.0.
  w.hatch (w.entities, plain, {l}, "vertical", false, 0, 3.175, 0, {0, 0, 1});
  EXPECT_EQ (patternlines (last (w)), "75 0\n76 1\n52 0.0\n41 1.0\n77 0\n78 1\n"
                                      "53 90.0\n43 0.0\n44 0.0\n45 -3.175\n46 0.0\n79 0\n98 0\n");
}

// Spline edges never read past their lists: weights of another count are
// ones, and only as many control points as both coordinate lists hold.
TEST (builders, hatch_spline_edge_lists_of_other_lengths)
{
  Loop l;
  l.outer = true;
  l.polyline = false;
  Edge e;
  e.type = 3;  // anything but a line or an arc is written as a spline
  e.degree = 1;
  e.knots = {0, 0, 1, 1};
  // Three x values but two y values leave two control points, so 96 is 2, and the three weights no
  // longer match and are dropped.
  e.xs = {1, 2, 3};
  e.ys = {4, 5};
  e.weights = {2, 2, 2};
  l.edges = {e};
  Writer w = make (false);
  w.hatch (w.entities, plain, {l}, "SOLID", true, 0, 1, 0, {0, 0, 1});
  EXPECT_NE (
    last (w).find ("92 17\n93 1\n72 4\n94 1\n73 0\n74 0\n95 4\n96 2\n"
                   "40 0.0\n40 0.0\n40 1.0\n40 1.0\n10 1.0\n20 4.0\n10 2.0\n20 5.0\n97 0\n"),
    std::string::npos)
    << last (w);
  // Now three points are whole, but one weight does not fit three points, so the edge stays
  // without weights.
  l.edges[0].ys = {4, 5, 6};
  l.edges[0].weights = {2};
  w.hatch (w.entities, plain, {l}, "SOLID", true, 0, 1, 0, {0, 0, 1});
  EXPECT_NE (last (w).find ("73 0\n74 0\n95 4\n96 3\n"), std::string::npos);
  EXPECT_EQ (last (w).find ("\n42 "), std::string::npos);
}

TEST (builders, register_names_and_append_to_the_given_list)
{
  Writer w = make (false);
  std::vector<Item> block;
  // The item goes into the caller's list, while its layer and linetype are still registered with
  // the writer.
  w.line (block, {"Frame", "Dashed", 1, 13}, {0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE (w.entities.empty ());
  ASSERT_EQ (block.size (), 1u);
  EXPECT_EQ (block[0].layer, "Frame");
  EXPECT_EQ (block[0].lineweight, 13);
  // Layer "0" is there without any item using it, and new names follow in their given case.
  EXPECT_EQ (w.layers, std::vector<std::string> ({"0", "Frame"}));
  EXPECT_EQ (w.ltypes, std::vector<std::string> ({"Dashed"}));
}

}

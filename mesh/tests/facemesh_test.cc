// Polygon faces to triangles (ear clipping from position 0, then the fan)
// and the report of lines and points left out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facemesh.h"

using namespace mesh;

namespace {

template <class T> bigvec<T> big (std::initializer_list<T> v) { return bigvec<T> (v.begin (), v.end ()); }

using iv = std::vector<std::int64_t>;

}

TEST (facemesh, triangulations)
{
  struct { const char *name; std::vector<double> xyz; iv expect; } rows[] = {
    // The first ear sits at position 0 with its neighbours 3 and 1.
    {"square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {3, 0, 1, 1, 2, 3}},
    {"clockwise square", {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0}, {3, 0, 1, 1, 2, 3}},
    // The reflex corner 3 at (1, 1) lies on the border of 5-0-1: no ear
    // there; no triangle crosses the notch.
    {"L hexagon", {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0},
     {0, 1, 2, 0, 2, 3, 5, 0, 3, 3, 4, 5}},
    // The same in the y z plane: projected along x.
    {"L hexagon in y z", {0, 0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2},
     {0, 1, 2, 0, 2, 3, 5, 0, 3, 3, 4, 5}},
    // A zero normal: fanned from the first corner.
    {"collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 1, 2, 0, 2, 3}},
    {"triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}},
    {"two corners", {0, 0, 0, 1, 0, 0}, {}},
  };
  for (const auto &r : rows)
    {
      bigvec<double> v (r.xyz.begin (), r.xyz.end ());
      bigvec<std::int64_t> idx, starts = big<std::int64_t> ({0});
      for (std::int64_t i = 0; i < std::int64_t (v.size () / 3); i++)
        idx.push_back (i);
      starts.push_back (std::int64_t (idx.size ()));
      const meshread s = facemesh (v, {}, idx, starts, {}, "c");
      EXPECT_EQ (iv (s.source.begin (), s.source.end ()), r.expect) << r.name;
      ASSERT_EQ (s.corners.size (), 3 * r.expect.size ()) << r.name;
      for (std::size_t k = 0; k < r.expect.size (); k++)
        for (int i = 0; i < 3; i++)
          EXPECT_EQ (s.corners[3 * k + i], v[3 * std::size_t (r.expect[k]) + i]) << r.name;
    }
}

TEST (facemesh, coloursandindices)
{
  // Faces use file vertices through indices; vertex colours follow the
  // corners, face colours repeat per emitted triangle, none for a face
  // that emits nothing.
  const bigvec<double> v = big<double> ({0., 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 5});
  const bigvec<double> vc = big<double> ({0., 0, 0, .1, .1, .1, .2, .2, .2, .3, .3, .3, .4, .4, .4});
  const bigvec<std::int64_t> idx = big<std::int64_t> ({3, 2, 1, 0, 4, 1, 2, 4});
  const bigvec<std::int64_t> starts = big<std::int64_t> ({0, 4, 6, 8, 8});
  const bigvec<double> fc = big<double> ({1., 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1});
  const meshread s = facemesh (v, vc, idx, starts, fc, "c");
  // Square 3 2 1 0 (clockwise): positions (3,0,1), (1,2,3) = vertices 0 3 2, 2 1 0.
  EXPECT_EQ (iv (s.source.begin (), s.source.end ()), (iv {0, 3, 2, 2, 1, 0}));
  EXPECT_EQ (std::vector<double> (s.cornercolours.begin (), s.cornercolours.begin () + 6),
             (std::vector<double> {0, 0, 0, .3, .3, .3}));
  EXPECT_EQ (std::vector<double> (s.trianglecolours.begin (), s.trianglecolours.end ()),
             (std::vector<double> {1, 0, 0, 1, 0, 0}));
}

TEST (facemesh, failures)
{
  const bigvec<double> v = big<double> ({0., 0, 0, 1, 0, 0, 0, 1, 0});
  const std::string bad = "c: a face of FILE refers to a vertex the file does not have.";
  for (const std::int64_t wrong : {std::int64_t (-1), std::int64_t (3), std::int64_t (1) << 40})
    {
      try
        {
          facemesh (v, {}, big<std::int64_t> ({0, wrong, 1}), big<std::int64_t> ({0, 3}), {}, "c");
          ADD_FAILURE () << wrong;
        }
      catch (const failure &f)
        {
          EXPECT_EQ (f.what (), bad);
        }
    }
  try
    {
      facemesh (v, {}, {}, big<std::int64_t> ({0}), {}, "c");
      ADD_FAILURE ();
    }
  catch (const failure &f)
    {
      EXPECT_STREQ (f.what (), "c: FILE has vertices but no faces.");
    }
  // No vertices and no faces: an empty soup.
  EXPECT_TRUE (facemesh ({}, {}, {}, big<std::int64_t> ({0}), {}, "c").corners.empty ());
}

TEST (facemesh, leftout)
{
  struct { std::uint64_t lines, points; bool faces; const char *warned, *failed; } rows[] = {
    {3, 1, true, "c: FILE holds 3 lines and 1 point, which are left out.", ""},
    {1, 0, true, "c: FILE holds 1 line, which is left out.", ""},
    {0, 1, true, "c: FILE holds 1 point, which is left out.", ""},
    {0, 2, false, "", "c: FILE holds 2 points and no faces."},
    {2, 1, false, "", "c: FILE holds 2 lines and 1 point and no faces."},
    {0, 0, false, "", ""},
  };
  for (const auto &r : rows)
    {
      std::string warned, failed;
      try
        {
          leftout (r.lines, r.points, r.faces, "c", [&] (const std::string &t) { warned += t; });
        }
      catch (const failure &f)
        {
          failed = f.what ();
        }
      EXPECT_EQ (warned, r.warned);
      EXPECT_EQ (failed, r.failed);
    }
  EXPECT_EQ (counted (1, "point", "points"), "1 point");
  EXPECT_EQ (counted (0, "point", "points"), "0 points");
}

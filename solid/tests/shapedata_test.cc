#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "shapedata.h"
#include "shapes.h"

using namespace solid;

namespace {

std::uint64_t hashof (const std::string &s)
{
  return shapedata::fnv1a (reinterpret_cast<const unsigned char *> (s.data ()), s.size ());
}

TEST (shapedata, fnv1a_matches_published_vectors)
{
  struct { const char *in; std::uint64_t out; } rows[] = {
    {"", 0xcbf29ce484222325ULL},
    {"a", 0xaf63dc4c8601ec8cULL},
    {"foobar", 0x85944171f73967e8ULL},
  };
  for (auto &r : rows)
    EXPECT_EQ (hashof (r.in), r.out) << r.in;
}

TEST (shapedata, box_round_trip_keeps_topology_and_layout)
{
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (1, 2, 3).Shape ();
  const auto bytes = shapedata::encode (box);
  ASSERT_GT (bytes.size (), 40u);
  const std::size_t n = bytes.size ();
  EXPECT_EQ (std::string (bytes.begin (), bytes.begin () + 24), shapedata::signature);
  EXPECT_EQ (std::string (bytes.end () - 8, bytes.end ()), "tvrnsum1");
  std::uint64_t h = shapedata::fnv1a (bytes.data (), n - 16);
  for (std::size_t i = 0; i < 8; i++, h >>= 8)
    EXPECT_EQ (bytes[n - 16 + i], h & 0xff) << i;
  ASSERT_EQ (shapedata::check (bytes.data (), n), shapedata::verdict::ok);

  const TopoDS_Shape back = shapedata::decode (bytes.data (), n);
  EXPECT_EQ (count (back, TopAbs_FACE), 6);
  EXPECT_EQ (count (back, TopAbs_EDGE), 12);
  EXPECT_EQ (count (back, TopAbs_VERTEX), 8);
  for (TopExp_Explorer ex (back, TopAbs_FACE); ex.More (); ex.Next ())
    {
      TopLoc_Location loc;
      EXPECT_TRUE (BRep_Tool::Triangulation (TopoDS::Face (ex.Current ()), loc).IsNull ());
    }
}

TEST (shapedata, shapes_without_faces_encode_empty)
{
  EXPECT_TRUE (shapedata::encode (TopoDS_Shape ()).empty ());
  const TopoDS_Wire w = BRepBuilderAPI_MakeWire (
    BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0))).Wire ();
  EXPECT_TRUE (shapedata::encode (w).empty ());
}

TEST (shapedata, every_tampered_byte_is_caught)
{
  const auto good = shapedata::encode (BRepPrimAPI_MakeBox (1, 1, 1).Shape ());
  const std::size_t n = good.size ();
  using shapedata::verdict;
  // Every byte position: the signature gives "not a shape", the rest "damaged".
  for (std::size_t i = 0; i < n; i++)
    {
      auto bad = good;
      bad[i] ^= 0x01;
      const verdict want = i < 24 ? verdict::notshape : verdict::damaged;
      ASSERT_EQ (shapedata::check (bad.data (), n), want) << "byte " << i;
    }
  EXPECT_EQ (shapedata::check (good.data (), 23), verdict::notshape);
  EXPECT_EQ (shapedata::check (good.data (), n - 1), verdict::damaged);
}

}

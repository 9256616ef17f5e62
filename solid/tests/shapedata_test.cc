/*
 * Checks the byte rows that hold a shape: encode writes one, check judges it, decode reads it
 * back, and load judges and reads in one call. A row is a body that opens with a 24-byte
 * signature, followed by a 64-bit hash of that body and an 8-byte tag. Tests damage rows in two
 * ways: they change bytes and leave the old hash, or they alter the body and seal it anew, so that
 * the hash agrees and the content itself has to be refused.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Compound.hxx>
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
  struct
  {
    const char *in;
    std::uint64_t out;
  } rows[] = {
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
  // The hash covers the signature too, and stops before the last 16 bytes, which hold the hash and
  // the tag.
  std::uint64_t h = shapedata::fnv1a (bytes.data (), n - 16);
  // The hash is stored low byte first: one ending in 0x2325 puts 0x25 at n - 16 and 0x23 after it.
  for (std::size_t i = 0; i < 8; i++, h >>= 8)
    EXPECT_EQ (bytes[n - 16 + i], h & 0xff) << i;
  ASSERT_EQ (shapedata::check (bytes.data (), n), shapedata::verdict::ok);

  const TopoDS_Shape back = shapedata::decode (bytes.data (), n);
  EXPECT_EQ (count (back, TopAbs_FACE), 6);
  // Shared edges count once here; a plain explorer would meet each edge from both of its faces, 24
  // in all.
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
  // A null shape and a wire both give an empty row, not an exception.
  EXPECT_TRUE (shapedata::encode (TopoDS_Shape ()).empty ());
  const TopoDS_Wire w =
    BRepBuilderAPI_MakeWire (BRepBuilderAPI_MakeEdge (gp_Pnt (0, 0, 0), gp_Pnt (1, 0, 0))).Wire ();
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
      // Each round starts from a fresh copy, so exactly one bit differs. Every step of FNV-1a can
      // be undone, so a single changed body byte always changes the hash.
      auto bad = good;
      bad[i] ^= 0x01;
      const verdict want = i < 24 ? verdict::notshape : verdict::damaged;
      ASSERT_EQ (shapedata::check (bad.data (), n), want) << "byte " << i;
    }
  // At 23 bytes the signature itself is cut short; one byte off the end leaves it whole, so the
  // verdict differs.
  EXPECT_EQ (shapedata::check (good.data (), 23), verdict::notshape);
  EXPECT_EQ (shapedata::check (good.data (), n - 1), verdict::damaged);
}

// A body with a fresh hash and tag, as someone who recomputes it would make.
std::vector<unsigned char> signedrow (std::string body)
{
  std::vector<unsigned char> row (body.begin (), body.end ());
  shapedata::seal (row);
  return row;
}

std::string bodyof (const std::vector<unsigned char> &row)
{
  // The signature stays in the body, so signedrow can seal the result again. The row must be at
  // least as long as the trailer.
  return std::string (row.begin (), row.end () - shapedata::trailer);
}

// Loading checks as check() does, for rows hashed beside the reader (large)
// as for those hashed before it: a flipped coordinate byte passes the walk,
// so only the hash can catch it.
TEST (shapedata, load_refuses_what_check_refuses)
{
  using shapedata::verdict;
  BRep_Builder b;
  TopoDS_Compound many;
  b.MakeCompound (many);
  // Unit boxes set 2 apart do not touch, and 150 of them with 6 faces each give the 900 faces
  // expected below.
  for (int i = 0; i < 150; i++)
    b.Add (many, BRepPrimAPI_MakeBox (gp_Pnt (2 * i, 0, 0), 1, 1, 1).Shape ());
  const std::vector<unsigned char> rows[] = {
    shapedata::encode (BRepPrimAPI_MakeBox (1, 1, 1).Shape ()), shapedata::encode (many)};
  // Keeps the second row large enough to stand for those hashed beside the reader.
  ASSERT_GT (rows[1].size (), 300000u);
  for (const auto &good : rows)
    {
      TopoDS_Shape shape;
      ASSERT_EQ (shapedata::load (good.data (), good.size (), shape), verdict::ok);
      EXPECT_EQ (count (shape, TopAbs_FACE), &good == rows ? 6 : 900);

      const std::string body = bodyof (good);
      auto flipped = good, named = good;
      flipped[body.find ("Surfaces ") + 20] ^= 0x10;
      named[3] ^= 0x01;
      // The framing still passes, so the refusal below must come from a later step than the
      // signature and the tag.
      ASSERT_EQ (shapedata::framed (flipped.data (), flipped.size ()), verdict::ok);
      TopoDS_Shape none;
      EXPECT_EQ (shapedata::load (flipped.data (), flipped.size (), none), verdict::damaged);
      EXPECT_EQ (shapedata::load (named.data (), named.size (), none), verdict::notshape);
      // Neither refused load may leave a shape behind in its output.
      EXPECT_TRUE (none.IsNull ());
    }
}

std::vector<unsigned char> fixture (const char *name)
{
  // The path follows __FILE__, so the data directory must sit beside this source when the tests
  // run. A file that cannot be opened gives an empty vector.
  const std::string file = __FILE__;
  std::ifstream in (file.substr (0, file.rfind ('/')) + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ()};
}

TEST (shapedata, hostile_bodies_with_a_fresh_hash_are_damaged)
{
  using shapedata::verdict;
  auto verdictof = [] (const std::vector<unsigned char> &row) {
    return shapedata::check (row.data (), row.size ());
  };
  const std::vector<unsigned char> huge = fixture ("huge-count.row");
  const std::vector<unsigned char> wild = fixture ("bad-orientation.row");
  // These two checks keep a missing fixture from passing as a refused row.
  ASSERT_EQ (huge.size (), 82u);
  ASSERT_FALSE (wild.empty ());

  // The huge count behind this format's own version line: the count itself
  // is refused, not the older version.
  std::string counted = bodyof (huge);
  const std::string v4 = "\nOpen CASCADE Topology V4, (c) Open Cascade\n";
  // The body starts with a line break, so the search from position 1 finds the end of the version
  // line, and the whole line is replaced.
  counted.replace (0, counted.find ('\n', 1) + 1, v4);

  // The root's orientation is the ninth byte from the end of the body.
  const auto box = shapedata::encode (BRepPrimAPI_MakeBox (1, 1, 1).Shape ());
  std::string turned = bodyof (box), reversed = bodyof (box);
  // Orientations run from 0 to 3, so 4 is the first value outside them.
  turned[turned.size () - 9] = 4;
  reversed[reversed.size () - 9] = 1;
  // A valid orientation, 1 for reversed, is accepted at the same byte. This shows that the offset
  // is right and that sealing works, so the row with 4 fails for its value.
  EXPECT_EQ (verdictof (signedrow (reversed)), verdict::ok);

  // Forty compounds, each holding the one before twice: 2^40 paths for an
  // explorer from a row of two kilobytes.
  BRep_Builder b;
  TopoDS_Shape doubled = BRepPrimAPI_MakeBox (1, 1, 1).Shape ();
  for (int i = 0; i < 40; i++)
    {
      TopoDS_Compound c;
      b.MakeCompound (c);
      // Both children share one underlying shape, which is written once, so the row grows by a
      // little per level while the paths double.
      b.Add (c, doubled);
      b.Add (c, doubled.Reversed ());
      doubled = c;
    }
  std::ostringstream os;
  BinTools::Write (doubled, os, false, false, BinTools_FormatVersion_VERSION_4,
                   Message_ProgressRange ());

  // The last row loses three bytes before it is sealed: its hash is right, but its body ends too
  // soon.
  const std::vector<unsigned char> rows[] = {
    huge,
    wild,
    signedrow (counted),
    signedrow (turned),
    signedrow (os.str ()),
    signedrow (bodyof (box).substr (0, bodyof (box).size () - 3)),
  };
  for (const auto &row : rows)
    EXPECT_EQ (verdictof (row), verdict::damaged) << &row - rows;
}

}

#include "shapedata.h"

#include <istream>
#include <sstream>
#include <string>

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace solid::shapedata {

int facecount (const TopoDS_Shape &shape)
{
  if (shape.IsNull ())
    return 0;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes (shape, TopAbs_FACE, faces);
  return faces.Extent ();
}

std::vector<unsigned char> encode (const TopoDS_Shape &shape)
{
  std::vector<unsigned char> out;
  if (facecount (shape) == 0)
    return out;
  std::ostringstream os (std::ios::binary);
  BinTools::Write (shape, os, false, false, BinTools_FormatVersion_VERSION_4,
                   Message_ProgressRange ());
  const std::string body = os.str ();
  out.reserve (body.size () + trailer);
  out.assign (body.begin (), body.end ());
  std::uint64_t h = fnv1a (out.data (), out.size ());
  for (int i = 0; i < 8; i++, h >>= 8)
    out.push_back (static_cast<unsigned char> (h & 0xff));
  out.insert (out.end (), tag.begin (), tag.end ());
  return out;
}

TopoDS_Shape decode (const unsigned char *p, std::size_t n)
{
  bytesource source (p, n - trailer);
  std::istream is (&source);
  TopoDS_Shape shape;
  BinTools::Read (shape, is, Message_ProgressRange ());
  return shape;
}

}

// Shape data as the plug-ins and the viewer take it: the bytes checked as
// a row, then as the body of a row whose hash was recomputed, decoded by
// Open CASCADE's binary reader and explored.
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include "fuzzing.h"
#include "shapedata.h"

using namespace fuzzing;
namespace sd = solid::shapedata;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  sd::check (data, size);
  std::vector<unsigned char> row (data, data + size);
  sd::seal (row);
  if (sd::check (row.data (), row.size ()) != sd::verdict::ok)
    return 0;
  try
    {
      const TopoDS_Shape shape = sd::decode (row.data (), row.size ());
      if (shape.IsNull ())
        return 0;
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes (shape, TopAbs_FACE, faces);
      TopTools_IndexedMapOfShape all;
      TopExp::MapShapes (shape, all);
      TopTools_IndexedDataMapOfShapeListOfShape edges;
      TopExp::MapShapesAndAncestors (shape, TopAbs_EDGE, TopAbs_FACE, edges);
      TopTools_IndexedMapOfShape vertices;
      TopExp::MapShapes (shape, TopAbs_VERTEX, vertices);
    }
  catch (const Standard_Failure &)
    { }
  return 0;
}

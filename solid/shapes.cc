/*
 * Counts sub-shapes through an indexed map, so a shared edge counts once.
 */
#include "shapes.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

int count (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind)
{
  if (shape.IsNull ())
    return 0;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes (shape, kind, map);
  return map.Extent ();
}

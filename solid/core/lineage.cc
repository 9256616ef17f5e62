/*
 * Finds, for each solid of a result, the numbers of the input solids it comes from, by two
 * separate routes. One enters the faces of each input solid, and what the operation made of them,
 * in a map from face to number, then looks up the result's faces there. The other needs no
 * operation and compares bounding boxes. Both give one set per result solid, in map order.
 */
#include "lineage.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>

namespace solid {

namespace {

using owners = NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>;

// Drops null shapes and whatever is not a face, since only faces are looked up later. If 3 and
// then 1 claim the same face, 1 stays.
void claim (owners &map, const TopoDS_Shape &s, int n)
{
  if (s.IsNull () || s.ShapeType () != TopAbs_FACE)
    return;
  if (int *k = map.ChangeSeek (s))
    {
      if (n < *k)
        *k = n;
    }
  else
    map.Bind (s, n);
}

TopTools_IndexedMapOfShape mapped (const TopoDS_Shape &shape, TopAbs_ShapeEnum kind)
{
  TopTools_IndexedMapOfShape map;
  if (! shape.IsNull ())
    TopExp::MapShapes (shape, kind, map);
  return map;
}

Bnd_Box boxof (const TopoDS_Shape &shape)
{
  Bnd_Box box;
  BRepBndLib::Add (shape, box, true);
  return box;
}

}

lineagesets lineage (BRepBuilderAPI_MakeShape &op, const std::vector<TopoDS_Shape> &inputs,
                     const TopoDS_Shape &result)
{
  owners owner;
  int n = 0;
  for (const TopoDS_Shape &input : inputs)
    {
      const TopTools_IndexedMapOfShape solids = mapped (input, TopAbs_SOLID);
      for (int i = 1; i <= solids.Extent (); i++)
        {
          n++;
          const TopTools_IndexedMapOfShape faces = mapped (solids (i), TopAbs_FACE);
          for (int f = 1; f <= faces.Extent (); f++)
            {
              // The face itself is claimed too, because one that passes unchanged into the result
              // is not listed as modified.
              claim (owner, faces (f), n);
              for (const TopoDS_Shape &m : op.Modified (faces (f)))
                claim (owner, m, n);
              for (const TopoDS_Shape &g : op.Generated (faces (f)))
                claim (owner, g, n);
            }
          // Fillet and chamfer faces come from edges.
          const TopTools_IndexedMapOfShape edges = mapped (solids (i), TopAbs_EDGE);
          for (int e = 1; e <= edges.Extent (); e++)
            for (const TopoDS_Shape &g : op.Generated (edges (e)))
              claim (owner, g, n);
        }
    }
  const TopTools_IndexedMapOfShape solids = mapped (result, TopAbs_SOLID);
  lineagesets sets (solids.Extent ());
  for (int i = 1; i <= solids.Extent (); i++)
    {
      const TopTools_IndexedMapOfShape faces = mapped (solids (i), TopAbs_FACE);
      // A face nobody claimed adds nothing, so a solid's set can stay empty.
      for (int f = 1; f <= faces.Extent (); f++)
        if (const int *k = owner.Seek (faces (f)))
          sets[i - 1].insert (*k);
    }
  return sets;
}

lineagesets overlap (const TopoDS_Shape &input, const TopoDS_Shape &result)
{
  const TopTools_IndexedMapOfShape ins = mapped (input, TopAbs_SOLID);
  const TopTools_IndexedMapOfShape outs = mapped (result, TopAbs_SOLID);
  std::vector<Bnd_Box> boxes;
  boxes.reserve (ins.Extent ());
  for (int i = 1; i <= ins.Extent (); i++)
    boxes.push_back (boxof (ins (i)));
  lineagesets sets (outs.Extent ());
  for (int r = 1; r <= outs.Extent (); r++)
    {
      const Bnd_Box box = boxof (outs (r));
      // Boxes count from 0 but solids from 1, hence i + 1.
      for (int i = 0; i < ins.Extent (); i++)
        if (! box.IsOut (boxes[i]))
          sets[r - 1].insert (i + 1);
    }
  return sets;
}

}

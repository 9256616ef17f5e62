/*
 * Splits its arguments into solids, runs the booleans on them in groups or one by one, and gathers
 * the pieces into one shape. A boolean's lineage numbers that boolean's own inputs from 1, so the
 * numbers are translated into one numbering over the solids of all arguments in order. Pieces and
 * their sets are appended in step, since a set belongs to a result solid by position. commonrun
 * keeps its shape, sets and offset between calls, and each call to with builds on the last.
 */
#include "combine.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "boolean.h"
#include "lineage.h"

namespace solid {

namespace {

// The shapes from position first on, as Open CASCADE's list.
TopTools_ListOfShape listof (const std::vector<TopoDS_Shape> &shapes, std::size_t first = 0)
{
  TopTools_ListOfShape l;
  for (std::size_t i = first; i < shapes.size (); i++)
    l.Append (shapes[i]);
  return l;
}

TopTools_ListOfShape one (const TopoDS_Shape &shape)
{
  TopTools_ListOfShape l;
  l.Append (shape);
  return l;
}

bool issolid (const TopoDS_Shape &s)
{
  return ! s.IsNull () && s.ShapeType () == TopAbs_SOLID;
}

// Union-find: a root is its own parent, and the path is shortened on the way back. With parents 0
// to 1 to 2, asking for 0 leaves 0 pointing straight at 2.
int rootof (std::vector<int> &parent, int x)
{
  if (parent[x] == x)
    return x;
  return parent[x] = rootof (parent, parent[x]);
}

// A box is three minima, then three maxima. Boxes 0..1 and 1..2 touch and so meet; the negated
// test makes a NaN bound count as apart.
bool meet (const std::vector<std::array<double, 6>> &box, int i, int j, double tol)
{
  for (int c = 0; c < 3; c++)
    if (! (box[i][c + 3] >= box[j][c] - tol && box[j][c + 3] + tol >= box[i][c]))
      return false;
  return true;
}

// A fuse of the first shape with the others as tools.
TopoDS_Shape fuseall (BRepAlgoAPI_Fuse &fuse, const std::vector<TopoDS_Shape> &shapes,
                      const std::string &caller, const char *word)
{
  fuse.SetArguments (one (shapes.front ()));
  fuse.SetTools (listof (shapes, 1));
  return boolean (fuse, caller, word);
}

}

outcome fusion (const std::vector<TopoDS_Shape> &shapes, const std::string &caller)
{
  std::vector<TopoDS_Shape> items;
  for (const TopoDS_Shape &s : shapes)
    for (const TopoDS_Shape &solid : eachsolid (s))
      items.push_back (solid);
  const int n = items.size ();

  std::vector<std::array<double, 6>> box (n);
  // Starting at 1 keeps the tolerance at 1e-9 or more; a largest coordinate of 1000 makes it 1e-6.
  double scale = 1;
  for (int i = 0; i < n; i++)
    {
      box[i] = bounds (items[i]);
      for (double x : box[i])
        scale = std::max (scale, std::abs (x));
    }
  const double tol = 1e-9 * scale;

  std::vector<int> parent (n);
  for (int i = 0; i < n; i++)
    parent[i] = i;
  // Groups chain: if 0 meets 1 and 1 meets 2, all three are fused together even when 0 and 2 are
  // apart.
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
      if (meet (box, i, j, tol))
        parent[rootof (parent, i)] = rootof (parent, j);

  // Results come out in root order, not input order: when only items 0 and 2 of three meet, 2 is
  // their root and item 1 comes first.
  std::map<int, std::vector<int>> groups;  // by root, ascending
  for (int i = 0; i < n; i++)
    groups[rootof (parent, i)].push_back (i);

  std::vector<TopoDS_Shape> parts;
  lineagesets sets;
  for (const auto &[root, group] : groups)
    {
      if (group.size () == 1)
        {
          const TopoDS_Shape &item = items[group[0]];
          parts.push_back (item);
          // A row per result solid: an item without solids gives none.
          if (issolid (item))
            sets.push_back ({group[0] + 1});
          continue;
        }
      std::vector<TopoDS_Shape> members;
      // Items that are not solids have no local number and are skipped here. With solidof {1, 4},
      // local 2 becomes solid 5.
      std::vector<int> solidof;  // local solid number - 1 -> item index
      for (int i : group)
        {
          members.push_back (items[i]);
          if (issolid (items[i]))
            solidof.push_back (i);
        }
      BRepAlgoAPI_Fuse fuse;
      const TopoDS_Shape fused = fuseall (fuse, members, caller, "union");
      for (const std::set<int> &local : lineage (fuse, members, fused))
        {
          std::set<int> global;
          for (int k : local)
            global.insert (solidof[k - 1] + 1);
          sets.push_back (global);
        }
      parts.push_back (fused);
    }
  return {gather (parts), sets};
}

outcome difference (const TopoDS_Shape &target, const std::vector<TopoDS_Shape> &tools,
                    const std::string &caller)
{
  std::vector<TopoDS_Shape> toolsolids;
  for (const TopoDS_Shape &t : tools)
    for (const TopoDS_Shape &s : eachsolid (t))
      toolsolids.push_back (s);
  const int c = count (target, TopAbs_SOLID);
  // Open CASCADE refuses a cut without tools; cut by nothing, each solid
  // stays as it is.
  if (toolsolids.empty ())
    return {gather (eachsolid (target)), itself (c)};

  std::vector<TopoDS_Shape> parts;
  lineagesets sets;
  int k = 0;
  for (const TopoDS_Shape &piece : eachsolid (target))
    {
      k++;
      BRepAlgoAPI_Cut cut;
      cut.SetArguments (one (piece));
      cut.SetTools (listof (toolsolids));
      const TopoDS_Shape result = boolean (cut, caller, "difference");
      std::vector<TopoDS_Shape> inputs {piece};
      inputs.insert (inputs.end (), tools.begin (), tools.end ());
      for (const std::set<int> &local : lineage (cut, inputs, result))
        {
          std::set<int> global;
          // The piece is local 1 and the tool solids follow from 2. With c = 3 and k = 2, local
          // {1, 3} becomes {2, 5}. A target without solids takes up no number, so the local ones
          // stand.
          for (int e : local)
            global.insert (c == 0 ? e : e == 1 ? k : c + e - 1);
          sets.push_back (global);
        }
      parts.push_back (result);
    }
  return {gather (parts), sets};
}

commonrun::commonrun (const TopoDS_Shape &first)
  : shape (first), sets (itself (count (first, TopAbs_SOLID))), offset (count (first, TopAbs_SOLID))
{ }

bool commonrun::empty () const
{
  // Faces, not solids, so a surface without volume still counts as something left.
  return count (shape, TopAbs_FACE) == 0;
}

void commonrun::with (const TopoDS_Shape &next, const std::string &caller)
{
  const int nb = count (next, TopAbs_SOLID);
  TopoDS_Shape operand = next;
  lineagesets theirs = itself (nb);
  BRepAlgoAPI_Fuse fuse;
  // Several solids are fused first, so the common runs against one operand without overlaps;
  // theirs then tells which solids of next each operand solid came from.
  if (nb >= 2)
    {
      operand = fuseall (fuse, eachsolid (next), caller, "intersection");
      theirs = lineage (fuse, {next}, operand);
    }

  const int ca = count (shape, TopAbs_SOLID);
  std::vector<TopoDS_Shape> parts;
  lineagesets now;
  std::size_t i = 0;
  for (const TopoDS_Shape &piece : eachsolid (shape))
    {
      BRepAlgoAPI_Common common;
      common.SetArguments (one (piece));
      common.SetTools (one (operand));
      const TopoDS_Shape result = boolean (common, caller, "intersection");
      for (const std::set<int> &local : lineage (common, {piece, operand}, result))
        {
          std::set<int> global;
          for (int e : local)
            {
              if (ca > 0 && e == 1)
                {
                  // Global numbers already, from earlier rounds, so no offset is added.
                  if (i < sets.size ())
                    global.insert (sets[i].begin (), sets[i].end ());
                  continue;
                }
              // Without solids in shape, the operand's numbers start at 1 instead of 2. With ca =
              // 2, offset = 4 and theirs[1] = {2, 3}, local 3 adds 6 and 7.
              const std::size_t j = ca > 0 ? e - 2 : e - 1;
              if (j < theirs.size ())
                for (int x : theirs[j])
                  global.insert (x + offset);
            }
          now.push_back (global);
        }
      parts.push_back (result);
      i++;
    }
  shape = gather (parts);
  sets = now;
  // Grows by the solids of next itself, not of the fused operand, and after the loop has used the
  // old value.
  offset += nb;
}

outcome compounded (const std::vector<TopoDS_Shape> &shapes)
{
  TopoDS_Builder builder;
  TopoDS_Compound c;
  builder.MakeCompound (c);
  for (const TopoDS_Shape &s : shapes)
    {
      // Comes before ShapeType, which throws on a null shape.
      if (count (s, TopAbs_FACE) == 0)
        continue;
      // The iterator applies the compound's own placement to its children, so they stay where they
      // were.
      if (s.ShapeType () == TopAbs_COMPOUND)
        for (TopoDS_Iterator it (s); it.More (); it.Next ())
          builder.Add (c, it.Value ());
      else
        builder.Add (c, s);
    }
  return {c, itself (count (c, TopAbs_SOLID))};
}

}

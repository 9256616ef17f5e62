/*
 * Sorts the content of a shape into solids to keep and leftovers to report. keepsolids gathers the
 * solids and adds what lies outside them to the caller's counts. describe turns those counts into
 * a phrase, which nosolid puts into a failure and leftout into a warning.
 */
#include "strays.h"

#include <vector>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "shapes.h"

namespace solid {

namespace {

// The explorer skips whatever lies inside an avoid shape, so a face within a shell is not counted
// again as loose. A shape reached by two paths counts twice.
int loose (const TopoDS_Shape &shape, TopAbs_ShapeEnum find, TopAbs_ShapeEnum avoid)
{
  int n = 0;
  for (TopExp_Explorer ex (shape, find, avoid); ex.More (); ex.Next ())
    n++;
  return n;
}

void countphrase (std::vector<std::string> &phrases, int n, const char *one, const char *many)
{
  if (n > 0)
    phrases.push_back (std::to_string (n) + " " + (n == 1 ? one : many));
}

}

TopoDS_Shape keepsolids (const TopoDS_Shape &shape, bool close, strays &counts)
{
  std::vector<TopoDS_Shape> kept;
  for (TopExp_Explorer ex (shape, TopAbs_SOLID); ex.More (); ex.Next ())
    kept.push_back (ex.Current ());
  for (TopExp_Explorer ex (shape, TopAbs_SHELL, TopAbs_SOLID); ex.More (); ex.Next ())
    {
      const TopoDS_Shell &shell = TopoDS::Shell (ex.Current ());
      // An open shell, or any shell when close is false, falls through and counts as one surface,
      // however many faces it has.
      if (close && BRep_Tool::IsClosed (shell))
        {
          BRepBuilderAPI_MakeSolid make (shell);
          if (make.IsDone ())
            {
              TopoDS_Solid solid = make.Solid ();
              // A shell whose faces point inwards would bound the infinite space outside it; this
              // turns the solid so that its material lies inside.
              BRepLib::OrientClosedSolid (solid);
              kept.push_back (solid);
              continue;
            }
        }
      counts.surfaces++;
    }
  counts.surfaces += loose (shape, TopAbs_FACE, TopAbs_SHELL);
  counts.curves += loose (shape, TopAbs_WIRE, TopAbs_FACE);
  counts.curves += loose (shape, TopAbs_EDGE, TopAbs_WIRE);
  counts.points += loose (shape, TopAbs_VERTEX, TopAbs_EDGE);
  // A null shape tells the caller that there was no solid, while counts says what was found
  // instead.
  if (kept.empty ())
    return TopoDS_Shape ();
  return gather (kept);
}

std::string describe (const strays &counts)
{
  std::vector<std::string> phrases;
  countphrase (phrases, counts.surfaces, "surface", "surfaces");
  countphrase (phrases, counts.curves, "curve", "curves");
  countphrase (phrases, counts.points, "point", "points");
  std::string text;
  for (std::size_t i = 0; i < phrases.size (); i++)
    {
      // With 2, 1 and 3 counted this gives "2 surfaces, 1 curve and 3 points".
      if (i > 0)
        text += i + 1 == phrases.size () ? " and " : ", ";
      text += phrases[i];
    }
  return text;
}

void nosolid (const strays &counts, const std::string &file, const std::string &caller)
{
  const std::string what = describe (counts);
  if (what.empty ())
    callerfails (caller, "'%s' holds no shape.", file.c_str ());
  callerfails (caller, "'%s' holds no solid, only %s.", file.c_str (), what.c_str ());
}

void leftout (const strays &counts, const std::string &file, const std::string &caller,
              const warnsink &warn)
{
  const std::string what = describe (counts);
  if (what.empty ())
    return;
  // The verb follows the total: one surface and one curve make two, hence "are".
  const bool one = counts.surfaces + counts.curves + counts.points == 1;
  warn (callersays (caller, "'%s' holds %s besides its solids, which %s left out.", file.c_str (),
                    what.c_str (), one ? "is" : "are"));
}

}

#include "rounding.h"
#include "apart.h"
#include "interrupt.h"

#include <cmath>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRep_Builder.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <GProp_GProps.hxx>
#include <Message_Report.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "lineage.h"
#include "reporting.h"

namespace solid {

namespace {

bool valid (const TopoDS_Shape &s)
{
  return BRepCheck_Analyzer (s, true, false).IsValid ();
}

double volume (const TopoDS_Shape &s)
{
  GProp_GProps props;
  BRepGProp::VolumeProperties (s, props);
  return props.Mass ();
}

// Whether what an operation made of shape is valid: the faces it added or
// rebuilt, with their wires, edges and vertices, and the shells and solids
// that hold them. A face it left alone is the face it was, edges and all,
// and was checked when it was made.
bool validmade (const TopoDS_Shape &shape, const TopoDS_Shape &result)
{
  TopTools_IndexedMapOfShape before;
  TopExp::MapShapes (shape, TopAbs_FACE, before);
  TopoDS_Compound made;
  BRep_Builder b;
  b.MakeCompound (made);
  for (TopExp_Explorer f (result, TopAbs_FACE); f.More (); f.Next ())
    if (! before.Contains (f.Current ()))
      b.Add (made, f.Current ());
  if (! valid (made))
    return false;
  for (TopExp_Explorer s (result, TopAbs_SHELL); s.More (); s.Next ())
    {
      BRepCheck_Shell shell (TopoDS::Shell (s.Current ()));
      if (shell.Closed () != BRepCheck_NoError || shell.Orientation () != BRepCheck_NoError)
        return false;
    }
  for (TopExp_Explorer s (result, TopAbs_SOLID); s.More (); s.Next ())
    {
      // Held by name: Status () lends the checker's own list.
      const BRepCheck_Solid check (TopoDS::Solid (s.Current ()));
      for (const BRepCheck_Status st : check.Status ())
        if (st != BRepCheck_NoError)
          return false;
    }
  return true;
}

// The finished operation's shape, or the caller's message in the
// operation's words when it failed or returned an invalid shape.
template <class Op>
outcome checked (Op &op, const TopoDS_Shape &shape, const std::string &caller, const char *words)
{
  if (! op.IsDone ())
    callerfails (caller, "%s", words);
  const TopoDS_Shape result = op.Shape ();
  if (! validmade (shape, result))
    callerfails (caller, "%s", words);
  return {result, lineage (op, {shape}, result)};
}

outcome filletnow (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges, double r,
                   const std::string &caller, const char *words)
{
  BRepFilletAPI_MakeFillet make (shape, ChFi3d_Rational);
  try
    {
      // Armed here so that a crash inside the algorithm is ours to word.
      OCC_CATCH_SIGNALS
      for (const TopoDS_Shape &e : edges)
        make.Add (r, TopoDS::Edge (e));
      make.Build (stoppable ());
    }
  catch (const Standard_Failure &)
    {
      callerfails (caller, "%s", words);
    }
  return checked (make, shape, caller, words);
}

outcome chamfernow (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges,
                    const std::vector<double> &d, double angle, const TopoDS_Shape &face,
                    const std::string &caller, const char *words)
{
  BRepFilletAPI_MakeChamfer make (shape);
  try
    {
      OCC_CATCH_SIGNALS
      if (angle > 0)
        {
          const TopoDS_Face &f = TopoDS::Face (face);
          for (const TopoDS_Shape &e : edges)
            make.AddDA (d[0], angle * M_PI / 180, TopoDS::Edge (e), f);
        }
      else if (d.size () == 2)
        {
          const TopoDS_Face &f = TopoDS::Face (face);
          for (const TopoDS_Shape &e : edges)
            make.Add (d[0], d[1], TopoDS::Edge (e), f);
        }
      else
        for (const TopoDS_Shape &e : edges)
          make.Add (d[0], TopoDS::Edge (e));
      make.Build (stoppable ());
    }
  catch (const Standard_Failure &)
    {
      callerfails (caller, "%s", words);
    }
  return checked (make, shape, caller, words);
}

}

// The fillet's and chamfer's builders take a progress range and never look
// at it, so they run apart, where a stop can still end them.
outcome fillet (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges, double r,
                const std::string &caller)
{
  static const char words[] = "Open CASCADE could not round the edges.";
  return apart ([&] { return filletnow (shape, edges, r, caller, words); }, caller, words);
}

outcome chamfer (const TopoDS_Shape &shape, const TopTools_ListOfShape &edges,
                 const std::vector<double> &d, double angle, const TopoDS_Shape &face,
                 const std::string &caller)
{
  static const char words[] = "Open CASCADE could not chamfer the edges.";
  return apart ([&] { return chamfernow (shape, edges, d, angle, face, caller, words); }, caller,
                words);
}

outcome hollow (const TopoDS_Shape &shape, const TopTools_ListOfShape &open, double t, bool outward,
                const TopTools_ListOfShape &faces, const std::vector<double> &thicknesses,
                const std::string &caller)
{
  const double sign = outward ? 1 : -1;
  BRepOffset_MakeOffset offset;
  offset.Initialize (shape, sign * t, 1e-6, BRepOffset_Skin, false, false, GeomAbs_Intersection,
                     false, false);
  for (const TopoDS_Shape &f : open)
    offset.AddFace (TopoDS::Face (f));
  if (thicknesses.size () < std::size_t (faces.Extent ()))
    callerfails (caller, "every further face needs its own thickness.");
  std::size_t i = 0;
  for (const TopoDS_Shape &f : faces)
    offset.SetOffsetOnFace (TopoDS::Face (f), sign * thicknesses[i++]);
  offset.MakeThickSolid (stoppable ());
  breakpoint ();
  TopoDS_Shape r;
  if (offset.IsDone ())
    r = offset.Shape ();

  if (open.IsEmpty () && ! r.IsNull ())
    {
      // A closed offset body: the wall is what lies between it and the shape.
      if (volume (r) < 0)
        r.Reverse ();
      BRepAlgoAPI_Cut cut;
      TopTools_ListOfShape a, b;
      a.Append (outward ? r : shape);
      b.Append (outward ? shape : r);
      cut.SetArguments (a);
      cut.SetTools (b);
      buildstoppably (cut);
      if (! cut.GetReport ()->GetAlerts (Message_Fail).IsEmpty () || ! cut.IsDone ())
        r.Nullify ();
      else
        r = cut.Shape ();
    }

  const std::string failed = callersays (caller, "Open CASCADE could not hollow the shape.");
  if (r.IsNull () || ! valid (r))
    throw failure (failed);
  const double v0 = volume (shape), v1 = volume (r);
  if (v1 <= 0 || std::abs (v1 - v0) <= 1e-9 * v0 || (! outward && v1 > v0))
    throw failure (failed);
  return {r, overlap (shape, r)};
}

}

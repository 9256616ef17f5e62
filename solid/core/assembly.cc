/*
 * Converts between a STEP document's tree of labels and a flat list of nodes, in both directions.
 * Reading starts at the free shapes and goes depth first, so a node is pushed after the nodes it
 * refers to and the root ends up last; writing goes through the list once and relies on that
 * order. The walk carries its memo from label to label, so a part placed many times becomes one
 * node with many placements.
 */
#include "assembly.h"

#include <map>

#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp.hxx>
#include <gp_Ax3.hxx>

#include "filetexts.h"
#include "transforms.h"

namespace solid {

namespace {

// One reading: the nodes made so far, and what the walk remembers.
struct walk
{
  // A reference, as caller is, so a walk must not outlive either.
  stepfile &f;
  Handle (XCAFDoc_ShapeTool) shapes;
  const std::string &caller;
  std::vector<treenode> nodes;
  std::map<std::string, int> memo;  // label entry -> node, or -1 for none
  std::set<std::string> taken;      // node names across the tree
  strays counts;
  namedsolids bodies;

  int visit (const TDF_Label &label);
  int part (const TDF_Label &label, const std::string &own);
  int assembly (const TDF_Label &label, const std::string &own);
};

int walk::visit (const TDF_Label &label)
{
  TCollection_AsciiString entry;
  TDF_Tool::Entry (label, entry);
  const std::string key = entry.ToCString ();
  const auto seen = memo.find (key);
  if (seen != memo.end ())
    return seen->second;
  // A label reached again on its own way down (a file that loops) yields
  // nothing rather than recursing without end.
  memo[key] = -1;
  const std::string own = labelname (label);
  const int made =
    XCAFDoc_ShapeTool::IsAssembly (label) ? assembly (label, own) : part (label, own);
  memo[key] = made;
  return made;
}

int walk::assembly (const TDF_Label &label, const std::string &own)
{
  TDF_LabelSequence comps;
  // False asks for the direct components; deeper levels come from the recursion through visit.
  XCAFDoc_ShapeTool::GetComponents (label, comps, false);
  std::vector<std::pair<TDF_Label, TDF_Label>> kept;  // component, referred
  for (const TDF_Label &c : comps)
    {
      TDF_Label ref;
      if (XCAFDoc_ShapeTool::GetReferredShape (c, ref) && visit (ref) >= 0)
        kept.emplace_back (c, ref);
    }
  // Components whose shape made no node are dropped, so an assembly left with none makes no node
  // either and empty branches vanish upwards.
  if (kept.empty ())
    return -1;
  treenode n;
  n.assembly = true;
  std::set<std::string> compnames;
  for (const auto &[c, ref] : kept)
    {
      // The first loop filled the memo, so this is a lookup.
      const int child = visit (ref);
      comprow row;
      row[0] = child + 1;
      const std::array<double, 12> p =
        placementrow (XCAFDoc_ShapeTool::GetLocation (c).Transformation (), caller);
      std::copy (p.begin (), p.end (), row.begin () + 1);
      n.table.push_back (row);
      const std::string cn = labelname (c);
      // A component without a name borrows its node's: two unnamed placements of "bolt" become
      // "bolt" and "bolt_2". These names need to differ within one assembly only.
      n.compnames.push_back (uniquename (compnames, cn.empty () ? nodes[child].name : cn));
    }
  // The children took their names first, so an assembly "bolt" holding a part "bolt" is the one
  // renamed, to "bolt_2".
  n.name = uniquename (taken, own.empty () ? "assembly" : own);
  nodes.push_back (n);
  return nodes.size () - 1;
}

int walk::part (const TDF_Label &label, const std::string &own)
{
  const TopoDS_Shape kept = keepsolids (XCAFDoc_ShapeTool::GetShape (label), true, counts);
  if (kept.IsNull ())
    return -1;
  treenode n;
  n.part = dress (f.d, kept, bodies);
  n.name = uniquename (taken, own.empty () ? "part" : own);
  nodes.push_back (n);
  return nodes.size () - 1;
}

}

std::array<double, 12> placementrow (const gp_Trsf &t, const std::string &caller)
{
  if (t.ScaleFactor () < 0)
    callerfails (caller, "the file places a part mirrored, which a model.Assembly cannot.");
  std::array<double, 12> r;
  // Points take the translation and directions do not, so the axes' images are pure rotation. A
  // shift by 10 along x gives 10 0 0, 1 0 0, 0 1 0, 0 0 1.
  const gp_Pnt o = gp_Pnt (0, 0, 0).Transformed (t);
  r[0] = o.X (), r[1] = o.Y (), r[2] = o.Z ();
  const gp_Dir axes[3] = {gp::DX (), gp::DY (), gp::DZ ()};
  for (int k = 0; k < 3; k++)
    {
      const gp_Dir d = axes[k].Transformed (t);
      r[3 + 3 * k] = d.X (), r[4 + 3 * k] = d.Y (), r[5 + 3 * k] = d.Z ();
    }
  return r;
}

gp_Trsf rowplacement (const comprow &row)
{
  const gp_Pnt origin (row[1], row[2], row[3]);
  const gp_Dir x = unitdir (gp_XYZ (row[4], row[5], row[6]));
  const gp_Dir z = unitdir (gp_XYZ (row[10], row[11], row[12]));
  gp_Trsf t;
  // gp_Ax3 keeps z, turns x square to it and takes y as z cross x, so the result is right-handed
  // whatever the row's y says.
  t.SetDisplacement (gp_Ax3 (gp::XOY ()), gp_Ax3 (origin, z, x));
  return t;
}

std::string uniquename (std::set<std::string> &taken, const std::string &name)
{
  if (taken.insert (name).second)
    return name;
  // A suffixed name can be taken too: "bolt", "bolt", "bolt_2" come out as "bolt", "bolt_2",
  // "bolt_2_2".
  for (long k = 2;; k++)
    {
      const std::string candidate = name + "_" + std::to_string (k);
      if (taken.insert (candidate).second)
        return candidate;
    }
}

std::vector<treenode> readassembly (const std::string &file, const std::string &name,
                                    const std::string &caller, const warnsink &warn)
{
  stepfile f (file, caller);
  walk w {f, XCAFDoc_DocumentTool::ShapeTool (f.d.doc->Main ()), caller, {}, {}, {}, {}, {}};
  // part reads bodies, so they must be set before the first visit.
  w.bodies = solidnames (f.reader);
  const std::string shown = shownpath (file);
  TDF_LabelSequence free;
  w.shapes->GetFreeShapes (free);
  if (free.IsEmpty ())
    callerfails (caller, "'%s' holds no shape.", shown.c_str ());
  std::vector<int> tops;
  for (const TDF_Label &l : free)
    {
      const int k = w.visit (l);
      if (k >= 0)
        tops.push_back (k);
    }
  if (tops.empty ())
    nosolid (w.counts, shown, caller);
  leftout (w.counts, shown, caller, warn);
  // A single top is already the last node, as its children were pushed before it; name is then not
  // used.
  if (tops.size () > 1)
    {
      treenode root;
      root.name = name;
      root.assembly = true;
      for (const int t : tops)
        {
          root.table.push_back ({double (t + 1), 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
          root.compnames.push_back (w.nodes[t].name);
        }
      w.nodes.push_back (root);
    }
  return w.nodes;
}

void writeassembly (const std::vector<treenode> &nodes, const std::string &file,
                    const std::string &caller)
{
  xdedoc d;
  const Handle (XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool (d.doc->Main ());
  // One label per node, by index. A component can refer only to a slot filled earlier in this
  // loop, hence children first.
  std::vector<TDF_Label> slots (nodes.size ());
  for (std::size_t k = 0; k < nodes.size (); k++)
    {
      const treenode &n = nodes[k];
      if (n.assembly)
        {
          slots[k] = shapes->NewShape ();
          for (std::size_t r = 0; r < n.table.size (); r++)
            {
              const int child = n.table[r][0];
              const TDF_Label c = shapes->AddComponent (
                slots[k], slots.at (child - 1), TopLoc_Location (rowplacement (n.table[r])));
              setname (d, c, n.compnames.at (r), caller);
            }
        }
      else
        {
          const TopoDS_Shape stored = storedshape (n.part.shape, ! n.part.names.empty ());
          // The first false keeps a compound of several solids as one part; otherwise AddShape
          // would break it up into an assembly.
          slots[k] = shapes->AddShape (stored, false, true);
          colourpart (d, slots[k], stored, n.part.colours);
          namepart (d, slots[k], stored, n.part.names, caller);
        }
      setname (d, slots[k], n.name, caller);
    }
  // Brings the assemblies' own shapes up to date with the components added above, so it has to
  // come before the writing.
  shapes->UpdateAssemblies ();
  writedoc (d, file, nodes.empty () ? std::string () : nodes.back ().name, caller);
}

}

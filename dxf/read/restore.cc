/*
 * Turns groups whose extended data name geom.Path or geom.Region back into one Octave object each.
 * restoregroups first maps entity handles to indices, then resolves each group's handles and hands
 * the indices to groupobject. That converts the members to pieces and joins them through the
 * package's own static functions. A group that throws is dropped whole, and its members are not
 * claimed.
 */
#include "restore.h"

#include <unordered_map>

#include <octave/quit.h>

#include "entities.h"
#include "natural.h"
#include "package.h"
#include "reading.h"

using namespace dxf;

namespace {

// Unwraps a cell that must hold exactly one value: members that chain into two paths, or none,
// throw Bad.
octave_value only (const octave_value &cell)
{
  const Cell c = cell.cell_value ();
  if (c.numel () != 1)
    throw Bad {"invalid"};
  return c (0);
}

}

octave_value groupobject (const Reader &r, const Reader::Grp &g,
                          const std::vector<std::uint64_t> &indices, bool useframe)
{
  const XFrame xf = xframe (g.xdata);
  std::vector<octave_value> pieces;
  for (std::uint64_t i : indices)
    {
      const Rec &e = r.entities[i];
      // A hatch gives no piece, so a group of hatches alone ends in the Bad below.
      if (e.type == "HATCH")
        continue;
      for (octave_value &v : natural (e, r.scale, false))
        pieces.push_back (std::move (v));
    }
  if (pieces.empty ())
    throw Bad {"invalid"};
  Frame f;
  // Without useframe groupframe is not called and f stays all zero, so f is read only under
  // inframe.
  const bool inframe = useframe && groupframe (xf, f);

  if (xf.classname == "geom.Path")
    {
      octave_value path = only (callstatic ("geom.Path.chain", ovl (cellof (pieces))));
      if (inframe)
        path = call ("__into__", ovl (path, ucsobject (f)));
      return path;
    }
  if (xf.classname != "geom.Region")
    throw Bad {"invalid"};

  // Closed pieces are loops already; open ones must first be chained into loops, since nest is
  // given closed paths only.
  std::vector<octave_value> closed, open;
  for (const octave_value &p : pieces)
    (prop (p, "Closed").bool_value () ? closed : open).push_back (p);
  if (! open.empty ())
    {
      const Cell chained = callstatic ("geom.Path.chain", ovl (cellof (open))).cell_value ();
      for (octave_idx_type k = 0; k < chained.numel (); k++)
        {
          // One chain left open fails the whole group.
          if (! prop (chained (k), "Closed").bool_value ())
            throw Bad {"invalid"};
          closed.push_back (chained (k));
        }
    }
  octave_value region = only (callstatic ("geom.Region.nest", ovl (cellof (closed))));
  if (inframe && sameplane (ucsframe (prop (region, "UCS")), f))
    {
      const octave_value ucs = ucsobject (f);
      const octave_value outline = call ("__into__", ovl (prop (region, "Outline"), ucs));
      const Cell holes = prop (region, "Holes").cell_value ();
      // The holes move into the same frame as the outline, and the region is then made anew from
      // both.
      Cell moved (1, holes.numel ());
      for (octave_idx_type k = 0; k < holes.numel (); k++)
        moved (k) = call ("__into__", ovl (holes (k), ucs));
      region = call ("geom.Region", ovl (outline, moved));
    }
  return region;
}

GroupHit restoregroups (const Reader &r, bool useframe)
{
  // Each record is made to be looked at: without groups, none is.
  if (r.groups.empty ())
    return {};
  // Each record made once, for its handle and where it lies.
  std::unordered_map<std::string, std::uint64_t> byhandle;
  std::vector<bool> paper (r.entities.size ());
  for (std::uint64_t i = 0; i < r.entities.size (); i++)
    {
      const Rec e = r.entities[i];
      paper[i] = e.paperspace;
      // Of two records with the same handle the later one wins.
      if (! e.handle.empty ())
        byhandle[e.handle] = i;
    }

  GroupHit hit;
  for (const Reader::Grp &g : r.groups)
    {
      // Outside the try below, so an interrupt leaves the loop instead of counting as a failed
      // group.
      octave_quit ();
      const std::string cls = xframe (g.xdata).classname;
      if (cls != "geom.Region" && cls != "geom.Path")
        continue;
      std::vector<std::uint64_t> indices;
      bool failed = false;
      for (const std::string &h : g.handles)
        {
          const auto at = byhandle.find (h);
          // An unknown handle, a member of an earlier restored group or a paper space record drops
          // the group.
          if (at == byhandle.end () || hit.members.count (at->second) || paper[at->second])
            {
              failed = true;
              break;
            }
          indices.push_back (at->second);
        }
      if (failed || indices.empty ())
        continue;
      octave_value obj;
      try
        {
          obj = groupobject (r, g, indices, useframe);
        }
      catch (const Bad &)
        {
          continue;
        }
      catch (const octave::execution_exception &)
        {
          recover ();
          continue;
        }
      std::uint64_t key = indices[0];
      for (std::uint64_t i : indices)
        key = std::min (key, i);
      // Members are claimed only on success, so a failed group leaves them to later ones. Members
      // 7, 3 and 5 give key 3.
      hit.objects[key] = obj;
      hit.members.insert (indices.begin (), indices.end ());
    }
  return hit;
}

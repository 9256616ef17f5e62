#include "polyhedron.h"
#include "interrupt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <unordered_map>
#include <vector>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <Message_Report.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include "reporting.h"
#include "finite.h"

namespace solid {

namespace {

using tri = std::array<std::size_t, 3>;

const char *belong (std::size_t n)
{
  return n == 1 ? "edge belongs" : "edges belong";
}

bool hasside (const tri &t, std::size_t p, std::size_t q)
{
  return (t[0] == p && t[1] == q) || (t[1] == p && t[2] == q) || (t[2] == p && t[0] == q);
}

// Every coordinate within 1e99 keeps the mesh's edges short of 1e100,
// where Open CASCADE's parameters turn infinite.
const double reach = 1e99;

// Scaled by a power of two so that its largest coordinate lies in
// [0.5, 1): nothing overflows or underflows on the way to a direction.
gp_XYZ scaled (const gp_XYZ &x)
{
  const double big = std::max ({std::abs (x.X ()), std::abs (x.Y ()), std::abs (x.Z ())});
  if (! (big > 0) || ! std::isfinite (big))
    return x;
  int e;
  std::frexp (big, &e);
  return x * std::ldexp (1.0, -e);
}

// (p2 - p1) x (p3 - p1), scaled: sides up to 1e99 do not overflow, and it
// is zero exactly when the corners are collinear.
gp_XYZ normalof (const gp_Pnt &p1, const gp_Pnt &p2, const gp_Pnt &p3)
{
  const gp_XYZ u = scaled (p2.XYZ () - p1.XYZ ()), w = scaled (p3.XYZ () - p1.XYZ ());
  return scaled (u.Crossed (w));
}

// The solids fused two at a time, neighbours first, up a balanced tree.
// One fuse of them all meets every overlap of every pair at once, which on
// many overlapping pieces runs for minutes and gigabytes; here each fuse
// drops the faces inside before the next sees them.
TopoDS_Shape united (const std::vector<TopoDS_Solid> &solids, const std::vector<Bnd_Box> &boxes,
                     bool unify, const std::string &caller)
{
  // Neighbours by the Morton order of their boxes' centres in the whole box.
  Bnd_Box all;
  for (const Bnd_Box &b : boxes)
    all.Add (b);
  const gp_XYZ lo = all.CornerMin ().XYZ (), span = all.CornerMax ().XYZ () - lo;
  auto code = [&] (const Bnd_Box &b) {
    const gp_XYZ c = (b.CornerMin ().XYZ () + b.CornerMax ().XYZ ()) / 2 - lo;
    std::uint64_t m = 0;
    for (int k = 1; k <= 3; k++)
      {
        const double f = span.Coord (k) > 0 ? c.Coord (k) / span.Coord (k) : 0;
        const auto q = std::uint64_t (std::clamp (f, 0.0, 1.0) * 1023);
        for (int bit = 0; bit < 10; bit++)
          m |= ((q >> bit) & 1) << (3 * bit + k - 1);
      }
    return m;
  };
  std::vector<std::pair<std::uint64_t, std::size_t>> order;
  for (std::size_t i = 0; i < solids.size (); i++)
    order.push_back ({code (boxes[i]), i});
  std::stable_sort (order.begin (), order.end (),
                    [] (const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<TopoDS_Shape> level;
  for (const auto &o : order)
    level.push_back (solids[o.second]);
  while (level.size () > 1)
    {
      std::vector<TopoDS_Shape> next;
      for (std::size_t i = 0; i + 1 < level.size (); i += 2)
        {
          BRepAlgoAPI_Fuse fuse;
          TopTools_ListOfShape args, tools;
          args.Append (level[i]);
          tools.Append (level[i + 1]);
          fuse.SetArguments (args);
          fuse.SetTools (tools);
          buildstoppably (fuse);
          if (! fuse.GetReport ()->GetAlerts (Message_Fail).IsEmpty () || ! fuse.IsDone ())
            callerfails (caller, "Open CASCADE could not unite the pieces of the mesh.");
          // Merged faces are asked for in the end anyway; merged now, they
          // spare the fuses above the pieces that overlapping faces cut.
          if (unify)
            fuse.SimplifyResult (true, true);
          next.push_back (fuse.Shape ());
        }
      if (level.size () % 2)
        next.push_back (level.back ());
      level.swap (next);
    }
  return level.front ();
}

gp_Pnt pointof (const matview &v, std::size_t i)
{
  return gp_Pnt (v (i, 0), v (i, 1), v (i, 2));
}

// The triangles of T that span an area, after every check of V and T.
std::vector<tri> triangles (const matview &v, const matview &t, const std::string &caller)
{
  if (t.rows == 0)
    callerfails (caller, "the mesh has no triangles.");
  if (t.cols < 3 || v.cols < 3)
    callerfails (caller, "V and T must each have three columns.");
  // Every vertex number is checked before any row of V is read.
  const std::size_t nv = v.rows;
  for (std::size_t r = 0; r < t.rows; r++)
    for (int c = 0; c < 3; c++)
      {
        const double x = std::trunc (t (r, c));
        if (! (x >= 1 && x <= double (nv)))
          callerfails (caller, "T refers to a vertex that V does not have.");
      }

  auto point = [&] (std::size_t i) { return pointof (v, i); };
  std::vector<tri> tris;
  tris.reserve (t.rows);
  for (std::size_t r = 0; r < t.rows; r++)
    {
      const std::size_t a = std::size_t (t (r, 0)) - 1, b = std::size_t (t (r, 1)) - 1,
                        c = std::size_t (t (r, 2)) - 1;
      const std::size_t corner[3] = {a, b, c};
      // A corner that is not finite would drop its triangle as degenerate
      // and the mesh would be reported open, which it is not.
      for (std::size_t i : {a, b, c})
        {
          finite ({v (i, 0), v (i, 1), v (i, 2)}, caller, "the vertices");
          // Farther out, Open CASCADE takes the edges' ends for infinite.
          for (int k = 0; k < 3; k++)
            if (! (std::abs (v (i, k)) <= reach))
              callerfails (caller, "the vertices must stay within %g.", reach);
        }
      if (c == a || a == b || b == c)
        continue;
      if (! (normalof (point (a), point (b), point (c)).SquareModulus () > 0))
        continue;
      for (int s = 0; s < 3; s++)
        if (point (corner[s]).Distance (point (corner[(s + 1) % 3])) <= Precision::Confusion ())
          callerfails (caller, "the edges of the mesh must be longer than %g.",
                       Precision::Confusion ());
      tris.push_back ({a, b, c});
    }
  if (tris.empty ())
    callerfails (caller, "the mesh has no triangles.");
  return tris;
}

// An edge's key from its two vertex numbers, either way round. nV < 2^32
// in any matrix Octave can hold next to T, so i nV + j fits.
struct edgekey
{
  std::size_t nv;
  std::size_t operator() (std::size_t p, std::size_t q) const
  {
    return p < q ? p * nv + q : q * nv + p;
  }
};

// An edge keeps its first two triangles and a count: a list of all would
// grow to millions on a triangle repeated millions of times, only to be
// refused as crowded.
struct sides
{
  std::size_t count = 0;
  std::array<std::size_t, 2> tris;
};
using sidemap = std::unordered_map<std::size_t, sides>;

// The triangles at each edge, once every edge is known to have two.
sidemap edgesof (const std::vector<tri> &tris, const edgekey &key, const std::string &caller)
{
  sidemap edges;
  edges.max_load_factor (1);
  // Room for the edges of a few million triangles at once; a mesh of one
  // triangle repeated millions of times has three edges and should not pay
  // for the buckets of millions.
  edges.reserve (std::min<std::size_t> (2 * tris.size (), std::size_t (1) << 23));
  for (std::size_t i = 0; i < tris.size (); i++)
    for (int s = 0; s < 3; s++)
      {
        sides &e = edges[key (tris[i][s], tris[i][(s + 1) % 3])];
        if (e.count < 2)
          e.tris[e.count] = i;
        e.count++;
      }
  std::size_t open = 0, crowded = 0;
  for (const auto &e : edges)
    if (e.second.count == 1)
      open++;
    else if (e.second.count > 2)
      crowded++;
  if (open)
    callerfails (caller, "the mesh is not closed: %zu %s to one triangle only.", open,
                 belong (open));
  if (crowded)
    callerfails (caller, "the mesh is not manifold: %zu %s to more than two triangles.", crowded,
                 belong (crowded));
  return edges;
}

// The connected pieces of the mesh: each triangle's piece, and the
// lowest-numbered triangle of each piece, where its walk started.
struct pieces
{
  std::vector<int> part;
  std::vector<std::size_t> firsttri;
  int count () const { return int (firsttri.size ()); }
};

// One part per connected piece, each triangle turned to run its shared
// sides against its neighbours'.
pieces orient (std::vector<tri> &tris, sidemap &edges, const edgekey &key,
               const std::string &caller)
{
  pieces out;
  std::vector<int> &part = out.part;
  part.assign (tris.size (), -1);
  int parts = 0;
  std::vector<std::size_t> stack;
  for (std::size_t first = 0; first < tris.size (); first++)
    {
      if (part[first] >= 0)
        continue;
      const int now = parts++;
      part[first] = now;
      out.firsttri.push_back (first);
      stack.push_back (first);
      while (! stack.empty ())
        {
          const std::size_t i = stack.back ();
          stack.pop_back ();
          for (int s = 0; s < 3; s++)
            {
              const std::size_t p = tris[i][s], q = tris[i][(s + 1) % 3];
              for (std::size_t u : edges[key (p, q)].tris)
                {
                  if (u == i)
                    continue;
                  if (part[u] == now)
                    {
                      if (hasside (tris[u], p, q))
                        callerfails (caller, "the mesh is one-sided, as a Klein bottle,"
                                             " and encloses no volume.");
                    }
                  else if (part[u] < 0)
                    {
                      if (hasside (tris[u], p, q))
                        std::swap (tris[u][1], tris[u][2]);
                      part[u] = now;
                      stack.push_back (u);
                    }
                }
            }
        }
    }
  return out;
}

// Each piece's shell of planar faces, its box and its signed volume.
struct pieceshells
{
  std::vector<TopoDS_Shell> shells;
  std::vector<Bnd_Box> boxes;
  std::vector<double> volumes;
};

pieceshells shellsof (const matview &v, const std::vector<tri> &tris, const pieces &pc,
                      const edgekey &key, const std::string &caller)
{
  BRep_Builder b;
  auto point = [&] (std::size_t i) { return pointof (v, i); };
  std::vector<TopoDS_Vertex> vertices (v.rows);
  auto vertex = [&] (std::size_t i) -> const TopoDS_Vertex & {
    if (vertices[i].IsNull ())
      b.MakeVertex (vertices[i], point (i), 1e-7);
    return vertices[i];
  };
  std::unordered_map<std::size_t, TopoDS_Edge> made;
  made.max_load_factor (1);
  made.reserve (2 * tris.size ());
  auto edge = [&] (std::size_t p, std::size_t q) {
    TopoDS_Edge &e = made[key (p, q)];
    if (e.IsNull ())
      {
        BRepBuilderAPI_MakeEdge make (vertex (std::min (p, q)), vertex (std::max (p, q)));
        // Far out, the rounding of a slanted line's points passes the fixed
        // tolerance with which Open CASCADE checks its ends.
        if (! make.IsDone ())
          callerfails (caller,
                       "an edge of the mesh lies too far out for Open CASCADE's "
                       "tolerance of %g.",
                       Precision::Confusion ());
        e = make.Edge ();
      }
    return p < q ? e : TopoDS::Edge (e.Reversed ());
  };

  const int parts = pc.count ();
  pieceshells out {std::vector<TopoDS_Shell> (parts), std::vector<Bnd_Box> (parts),
                   std::vector<double> (parts, 0.0)};
  for (TopoDS_Shell &s : out.shells)
    b.MakeShell (s);
  for (std::size_t i = 0; i < tris.size (); i++)
    {
      const tri &k = tris[i];
      TopoDS_Wire w;
      b.MakeWire (w);
      for (int s = 0; s < 3; s++)
        b.Add (w, edge (k[s], k[(s + 1) % 3]));
      w.Closed (true);
      const gp_Pnt p1 = point (k[0]), p2 = point (k[1]), p3 = point (k[2]);
      const gp_Dir normal (normalof (p1, p2, p3));
      TopoDS_Face f;
      b.MakeFace (f, new Geom_Plane (gp_Pln (p1, normal)), 1e-7);
      b.Add (f, w);
      const int at = pc.part[i];
      b.Add (out.shells[at], f);
      out.boxes[at].Add (p1);
      out.boxes[at].Add (p2);
      out.boxes[at].Add (p3);
      out.volumes[at] += p1.XYZ ().Dot (p2.XYZ ().Crossed (p3.XYZ ())) / 6;
    }
  return out;
}

// The solids of the shells: those enclosing volume first, then each of the
// others as a cavity of the first solid that holds it, or turned outward
// as a solid of its own.
struct meshsolids
{
  std::vector<TopoDS_Solid> solids;
  std::vector<Bnd_Box> boxes;
};

meshsolids solidsof (const matview &v, const std::vector<tri> &tris, const pieces &pc,
                     pieceshells &ps)
{
  meshsolids out;
  std::vector<TopoDS_Solid> &solids = out.solids;
  std::vector<Bnd_Box> &solidboxes = out.boxes;
  BRep_Builder b;
  auto solidof = [&] (const TopoDS_Shell &s) {
    TopoDS_Solid solid;
    b.MakeSolid (solid);
    b.Add (solid, s);
    return solid;
  };
  const int parts = pc.count ();
  for (int p = 0; p < parts; p++)
    {
      ps.shells[p].Closed (true);
      if (ps.volumes[p] > 0)
        {
          solids.push_back (solidof (ps.shells[p]));
          solidboxes.push_back (ps.boxes[p]);
        }
    }
  for (int p = 0; p < parts; p++)
    {
      if (ps.volumes[p] > 0)
        continue;
      const gp_Pnt probe = pointof (v, tris[pc.firsttri[p]][0]);
      bool held = false;
      for (TopoDS_Solid &s : solids)
        if (BRepClass3d_SolidClassifier (s, probe, 1e-9).State () == TopAbs_IN)
          {
            // A cavity keeps its inward orientation.
            s.Free (true);
            b.Add (s, ps.shells[p]);
            held = true;
            break;
          }
      if (! held)
        {
          solids.push_back (solidof (TopoDS::Shell (ps.shells[p].Reversed ())));
          solidboxes.push_back (ps.boxes[p]);
        }
    }
  return out;
}
}

TopoDS_Shape polyhedron (const matview &v, const matview &t, bool unify, const std::string &caller)
{
  std::vector<tri> tris = triangles (v, t, caller);
  const edgekey key {v.rows};
  sidemap edges = edgesof (tris, key, caller);
  const pieces pc = orient (tris, edges, key, caller);
  pieceshells ps = shellsof (v, tris, pc, key, caller);
  const meshsolids ms = solidsof (v, tris, pc, ps);
  const std::vector<TopoDS_Solid> &solids = ms.solids;
  const std::vector<Bnd_Box> &solidboxes = ms.boxes;

  BRep_Builder b;
  TopoDS_Shape result;
  bool apart = true;
  for (std::size_t i = 0; i < solids.size () && apart; i++)
    for (std::size_t j = i + 1; j < solids.size () && apart; j++)
      apart = solidboxes[i].IsOut (solidboxes[j]);
  if (solids.size () == 1)
    result = solids.front ();
  else if (apart)
    {
      TopoDS_Compound c;
      b.MakeCompound (c);
      for (const TopoDS_Solid &s : solids)
        b.Add (c, s);
      result = c;
    }
  else
    result = united (solids, solidboxes, unify, caller);
  if (unify)
    {
      ShapeUpgrade_UnifySameDomain u (result, true, true, false);
      u.Build ();
      result = u.Shape ();
    }
  return result;
}

}

// A walk over the body of a shape-data row (the BinTools bytes before the
// trailer) that reads it the way Open CASCADE's binary reader will, without
// building anything. The hash only guards against accidents: a row whose
// hash was recomputed can declare counts that make the reader allocate and
// zero-fill gigabytes, indices past its tables, or orientations outside
// 0..3 that wild-read when the shape is explored. The walk refuses all of
// them before the reader sees the bytes, so decoding needs memory of a small
// multiple of the row. Header-only so that the viewer shares it.
//
// It accepts what this package writes: format 4, no polygons (triangulations
// only for faces without a surface), and is stricter than the reader where
// the writer never varies (one space and one line feed around each count).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <TopLoc_Datum3D.hxx>
#include <TopLoc_IndexedMapOfLocation.hxx>
#include <TopLoc_Location.hxx>

namespace solid::shapedata {

namespace walking {

constexpr std::string_view version = "\nOpen CASCADE Topology V4, (c) Open Cascade\n";

// Trimmed and offset curves and surfaces nest; no writer nests this deep.
constexpr int deepestgeometry = 32;
// Open CASCADE composes a location's items recursively, one level per item.
constexpr int longestlocation = 256;
// Code that walks sub-shapes recursively goes one level per nesting.
constexpr int deepestshape = 1024;
// Explorers visit every path to a sub-shape: sharing can make that count
// exponential in the row's length.
constexpr std::uint64_t mostpaths = std::uint64_t (1) << 24;

struct walk
{
  const unsigned char *p;
  const unsigned char *end;
  bool ok = true;

  std::size_t left () const { return ok ? std::size_t (end - p) : 0; }

  bool need (std::uint64_t n)
  {
    if (ok && n > left ())
      ok = false;
    return ok;
  }

  void skip (std::uint64_t n)
  {
    if (need (n))
      p += n;
  }

  int byte ()
  {
    if (! need (1))
      return -1;
    return *p++;
  }

  std::int32_t integer ()
  {
    if (! need (4))
      return 0;
    std::int32_t v;
    std::memcpy (&v, p, 4);
    p += 4;
    return v;
  }

  // An index into a table of n entries; zero allowed where the reader
  // takes it as "none".
  void index (std::int32_t n, bool zero)
  {
    const std::int32_t i = integer ();
    if (i < (zero ? 0 : 1) || i > n)
      ok = false;
  }

  // A count of items of at least size bytes each, all still in the row.
  std::int32_t count (std::uint64_t size, std::int32_t least = 0)
  {
    const std::int32_t n = integer ();
    if (n < least || ! need (std::uint64_t (n) * size))
      ok = false;
    return ok ? n : 0;
  }

  // "WORD N\n" with its leading blanks, as the writer puts each table head.
  std::int32_t head (std::string_view word)
  {
    while (ok && p < end && (*p == '\n' || *p == ' '))
      p++;
    if (! need (word.size () + 1) || std::memcmp (p, word.data (), word.size ()) != 0
        || p[word.size ()] != ' ')
      return ok = false;
    p += word.size () + 1;
    std::int64_t n = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9' && digits < 10)
      n = 10 * n + (*p++ - '0'), digits++;
    if (digits == 0 || digits > 9 || byte () != '\n' || ! need (std::uint64_t (n)))
      return ok = false;
    return std::int32_t (n);
  }
};

// Counts that size arrays: poles of doubles, knots and multiplicities.
inline void curve (walk &w, int dim, int depth)
{
  if (depth > deepestgeometry)
    {
      w.ok = false;
      return;
    }
  const std::uint64_t point = 8 * dim, dir = 8 * dim;
  switch (w.byte ())
    {
    case 1:  // line
      w.skip (point + dir);
      break;
    case 2:  // circle
    case 4:  // parabola
      w.skip (point + (dim == 3 ? 3 : 2) * dir + 8);
      break;
    case 3:  // ellipse
    case 5:  // hyperbola
      w.skip (point + (dim == 3 ? 3 : 2) * dir + 16);
      break;
    case 6:  // Bezier: rational flag, 16-bit degree
      {
        const bool rational = w.byte () > 0;
        if (! w.need (2))
          return;
        const std::uint64_t degree = w.p[0] | (w.p[1] << 8);
        w.skip (2);
        w.skip ((degree + 1) * (point + (rational ? 8 : 0)));
        break;
      }
    case 7:  // B-spline: rational, periodic, degree, poles, knots
      {
        const bool rational = w.byte () > 0;
        w.skip (1 + 2);
        const std::int32_t poles = w.integer ();
        const std::int32_t knots = w.integer ();
        if (poles < 0 || knots < 0)
          w.ok = false;
        else
          w.skip (std::uint64_t (poles) * (point + (rational ? 8 : 0))
                  + std::uint64_t (knots) * 12);
        break;
      }
    case 8:  // trimmed: two parameters, then its basis
      w.skip (16);
      curve (w, dim, depth + 1);
      break;
    case 9:  // offset: distance (and a direction in 3D), then its basis
      w.skip (8 + (dim == 3 ? dir : 0));
      curve (w, dim, depth + 1);
      break;
    default:
      w.ok = false;
    }
}

inline void surface (walk &w, int depth)
{
  if (depth > deepestgeometry)
    {
      w.ok = false;
      return;
    }
  constexpr std::uint64_t axes = 4 * 24;
  switch (w.byte ())
    {
    case 1:  // plane
      w.skip (axes);
      break;
    case 2:  // cylinder
    case 4:  // sphere
      w.skip (axes + 8);
      break;
    case 3:  // cone
    case 5:  // torus
      w.skip (axes + 16);
      break;
    case 6:  // linear extrusion: direction, curve
      w.skip (24);
      curve (w, 3, depth + 1);
      break;
    case 7:  // revolution: point, direction, curve
      w.skip (48);
      curve (w, 3, depth + 1);
      break;
    case 8:  // Bezier: two rational flags, two 16-bit degrees
      {
        bool rational = w.byte () > 0;
        rational = (w.byte () > 0) || rational;
        if (! w.need (4))
          return;
        const std::uint64_t u = w.p[0] | (w.p[1] << 8), v = w.p[2] | (w.p[3] << 8);
        w.skip (4);
        w.skip ((u + 1) * (v + 1) * (24 + (rational ? 8 : 0)));
        break;
      }
    case 9:  // B-spline: four flags, two degrees, four counts
      {
        bool rational = w.byte () > 0;
        rational = (w.byte () > 0) || rational;
        w.skip (2 + 4);
        std::int32_t n[4];
        for (std::int32_t &c : n)
          if ((c = w.integer ()) < 0)
            w.ok = false;
        // Poles fewer than bytes left first, so the sizes below cannot overflow.
        if (w.ok && n[0] != 0 && std::uint64_t (n[1]) > w.left () / std::uint64_t (n[0]))
          w.ok = false;
        if (w.ok)
          w.skip (std::uint64_t (n[0]) * std::uint64_t (n[1]) * (24 + (rational ? 8 : 0))
                  + (std::uint64_t (n[2]) + std::uint64_t (n[3])) * 12);
        break;
      }
    case 10:  // rectangular trim: four parameters, basis
      w.skip (32);
      surface (w, depth + 1);
      break;
    case 11:  // offset: distance, basis
      w.skip (8);
      surface (w, depth + 1);
      break;
    default:
      w.ok = false;
    }
}

// Builds the location table as the reader will, with stand-in transforms
// (only the items decide which locations the reader keeps), so that later
// indices are checked against the table the reader really has.
inline std::int32_t locations (walk &w)
{
  const std::int32_t n = w.head ("Locations");
  TopLoc_IndexedMapOfLocation map;
  for (std::int32_t i = 0; w.ok && i < n; i++)
    {
      TopLoc_Location l;
      const int type = w.byte ();
      if (type == 1)
        {
          w.skip (12 * 8);
          l = TopLoc_Location (new TopLoc_Datum3D ());
        }
      else if (type == 2)
        {
          int items = 0;
          for (std::int32_t k = w.integer (); w.ok && k != 0; k = w.integer ())
            {
              const std::int32_t power = w.integer ();
              // A plain item powers in one step, a composed one by
              // recursion |power| deep; the writer only refers to plain ones.
              if (k < 1 || k > map.Extent () || ++items > longestlocation
                  || ! map (k).NextLocation ().IsIdentity ())
                w.ok = false;
              else
                l = map (k).Powered (power) * l;
            }
        }
      else
        w.ok = false;
      if (w.ok && ! l.IsIdentity ())
        map.Add (l);
    }
  return map.Extent ();
}

struct shapeinfo
{
  std::uint64_t paths;
  int depth;
};

// One reference to a sub-shape: orientation, shape number from the end,
// location. Returns false at the '*' that ends a list.
inline bool reference (walk &w, std::int32_t total, std::int32_t known, std::int32_t nloc,
                       const std::vector<shapeinfo> &shapes, shapeinfo &into)
{
  const int o = w.byte ();
  if (o == '*' || ! w.ok)
    return false;
  if (o > 3)
    {
      w.ok = false;
      return false;
    }
  const std::int32_t i = w.integer ();
  w.index (nloc, true);
  // The reader takes shape total - i + 1 of those read so far.
  const std::int64_t k = std::int64_t (total) - i + 1;
  if (! w.ok || k < 1 || k > known)
    {
      w.ok = false;
      return false;
    }
  const shapeinfo &s = shapes[k - 1];
  into.paths = std::min (mostpaths + 1, into.paths + s.paths);
  into.depth = std::max (into.depth, s.depth + 1);
  return true;
}

// The counts of the tables before the shapes, which the shapes index.
struct tables
{
  std::int32_t nloc = 0, ncurve2 = 0, ncurve = 0, nsurf = 0, ntri = 0;
};

inline void triangulations (walk &w, std::int32_t n)
{
  for (std::int32_t i = 0; w.ok && i < n; i++)
    {
      const std::int32_t nodes = w.count (1);
      const std::int32_t triangles = w.count (1);
      const bool uv = w.byte () > 0;
      const bool normals = w.byte () > 0;
      w.skip (8);
      w.skip (std::uint64_t (nodes) * (24 + (uv ? 16 : 0)));
      for (std::int64_t t = 0; w.ok && t < 3 * std::int64_t (triangles); t++)
        w.index (nodes, false);
      if (normals)
        w.skip (std::uint64_t (nodes) * 12);
    }
}

// A vertex: tolerance, point, then point representations.
inline void vertexbody (walk &w, const tables &t)
{
  w.skip (32);
  for (int val = 1; w.ok && val != 0;)
    {
      // The reader first tries a parameter before the kind byte,
      // and steps back when the byte after it is not a kind.
      if (! w.need (9))
        break;
      val = w.p[8];
      if (val >= 1 && val <= 3)
        w.skip (9);
      else if ((val = w.byte ()) >= 1 && val <= 3)
        w.skip (8);
      if (val == 1)
        w.index (t.ncurve, true);
      else if (val == 2)
        w.index (t.ncurve2, true), w.index (t.nsurf, true);
      else if (val == 3)
        w.skip (8), w.index (t.nsurf, true);
      else if (val != 0)
        w.ok = false;
      if (val != 0)
        w.index (t.nloc, true);
    }
}

// An edge: tolerance, three flags, curve representations.
inline void edgebody (walk &w, const tables &t)
{
  w.skip (8 + 3);
  for (int val = w.byte (); w.ok && val != 0; val = w.byte ())
    if (val == 1)
      {
        w.index (t.ncurve, true), w.index (t.nloc, true);
        w.skip (16);
      }
    else if (val == 2 || val == 3)
      {
        w.index (t.ncurve2, true);
        if (val == 3)
          {
            w.index (t.ncurve2, true);
            if (w.byte () > 6)
              w.ok = false;
          }
        w.index (t.nsurf, true), w.index (t.nloc, true);
        w.skip (16);
      }
    else if (val == 4)
      {
        if (w.byte () > 6)
          w.ok = false;
        w.index (t.nsurf, true), w.index (t.nloc, true);
        w.index (t.nsurf, true), w.index (t.nloc, true);
      }
    else
      w.ok = false;
}

// A face: natural restriction, tolerance, surface, location.
inline void facebody (walk &w, const tables &t)
{
  w.skip (1 + 8);
  const std::int32_t s = w.integer ();
  if (s > t.nsurf)
    w.ok = false;
  w.index (t.nloc, true);
  const int tri = w.byte ();
  if (tri == 2)
    w.index (t.ntri, false);
  else if (tri != 0 && tri != 1)
    w.ok = false;
}

// What follows a shape's type byte, up to its flags.
inline void shapebody (walk &w, int type, const tables &t)
{
  switch (type)
    {
    case 7:
      vertexbody (w, t);
      break;
    case 6:
      edgebody (w, t);
      break;
    case 4:
      facebody (w, t);
      break;
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
      break;
    default:
      w.ok = false;
    }
}

}

// True when Open CASCADE's binary reader can read the n body bytes at p
// within memory a small multiple of n and gives a shape that is safe to
// explore.
inline bool sound (const unsigned char *p, std::size_t n)
{
  using namespace walking;
  if (n < version.size () || std::memcmp (p, version.data (), version.size ()) != 0)
    return false;
  walk w {p + version.size (), p + n};
  tables t;
  t.nloc = locations (w);

  t.ncurve2 = w.head ("Curve2ds");
  for (std::int32_t i = 0; w.ok && i < t.ncurve2; i++)
    curve (w, 2, 0);
  t.ncurve = w.head ("Curves");
  for (std::int32_t i = 0; w.ok && i < t.ncurve; i++)
    curve (w, 3, 0);
  // The package writes shapes without polygons.
  if (w.head ("Polygon3D") != 0 || w.head ("PolygonOnTriangulations") != 0)
    return false;
  t.nsurf = w.head ("Surfaces");
  for (std::int32_t i = 0; w.ok && i < t.nsurf; i++)
    surface (w, 0);
  t.ntri = w.head ("Triangulations");
  triangulations (w, t.ntri);

  const std::int32_t total = w.head ("TShapes");
  std::vector<shapeinfo> shapes;
  if (w.ok)
    shapes.reserve (total);
  for (std::int32_t i = 0; w.ok && i < total; i++)
    {
      shapebody (w, w.byte (), t);
      w.skip (7);  // flags
      shapeinfo s {1, 0};
      while (reference (w, total, i, t.nloc, shapes, s))
        ;
      if (s.paths > mostpaths || s.depth > deepestshape)
        w.ok = false;
      shapes.push_back (s);
    }
  shapeinfo root {0, 0};
  if (reference (w, total, total, t.nloc, shapes, root) && root.paths > mostpaths)
    return false;
  return w.ok;
}

}

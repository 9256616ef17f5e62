#include "tree3mf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "reporting.h"
#include "validutf8.h"
#include "filetexts.h"
#include "files.h"
#include "hugepages.h"
#include "meshread.h"
#include "model3mf.h"
#include "writing.h"
#include "zip.h"

namespace mesh {

namespace {

const char corens[] = "http://schemas.microsoft.com/3dmanufacturing/core/2015/02";
const char typesns[] = "http://schemas.openxmlformats.org/package/2006/content-types";
const char relsns[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char relstype[] = "application/vnd.openxmlformats-package.relationships+xml";
const char modeltype[] = "application/vnd.ms-package.3dmanufacturing-3dmodel+xml";
const char startpart[] = "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel";

void putint (std::string &out, long long n)
{
  char buf[24];
  out.append (buf, std::to_chars (buf, buf + sizeof buf, n).ptr);
}

void putname (std::string &out, const std::string &name)
{
  for (char c : name)
    switch (c)
      {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Readers turn these into blanks unless they are references.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
      }
}

// An assembly node: no mesh of its own.
bool hollow (const nodeout &d)
{
  return d.v.rows == 0 || d.v.cols == 0;
}

// Valid UTF-8 of the characters an XML 1.0 attribute can hold.
bool xmlname (const std::string &name)
{
  for (std::size_t i = 0, n; i < name.size (); i += n)
    {
      const unsigned char b = name[i];
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
        return false;
      // U+FFFE and U+FFFF are no characters of XML.
      if (! (n = utf8at (name, i))
          || (n == 3 && name.compare (i, 2, "\xEF\xBF") == 0
              && static_cast<unsigned char> (name[i + 2]) >= 0xBE))
        return false;
    }
  return true;
}

// The x, y and z axes of component row r (columns 5 to 13) are finite and
// span space. Each axis is scaled to a largest entry of 1 first, so that
// neither tiny nor huge axes under- or overflow; what is left measures
// their angles alone.
bool spans (const matview &c, std::size_t r)
{
  double a[3][3];
  for (int i = 0; i < 3; i++)
    {
      double most = 0;
      for (int j = 0; j < 3; j++)
        {
          a[i][j] = c (r, 4 + 3 * i + j);
          if (! std::isfinite (a[i][j]))
            return false;
          most = std::max (most, std::abs (a[i][j]));
        }
      if (most == 0)
        return false;
      for (double &x : a[i])
        x /= most;
    }
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                     - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                     + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  double norms = 1;
  for (const auto &x : a)
    norms *= std::sqrt (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  // Axes within about 1e-12 radians of one plane flatten the part.
  return std::abs (det) > 1e-12 * norms;
}

// Distinct colours in order of first appearance, as 0xRRGGBB.
struct palette
{
  std::vector<std::uint32_t> entries;
  std::unordered_map<std::uint32_t, long long> index;

  long long of (const matview &c, std::size_t r)
  {
    const std::uint32_t key = std::uint32_t (colourbyte (c (r, 0))) << 16
                              | std::uint32_t (colourbyte (c (r, 1))) << 8 | colourbyte (c (r, 2));
    const auto [it, fresh] = index.emplace (key, (long long)entries.size ());
    if (fresh)
      entries.push_back (key);
    return it->second;
  }
};

// The rest of a mesh object's start tag, its mesh and its end. A triangle
// with a repeated corner, which 3MF forbids, is left out.
void putmesh (std::string &s, const nodeout &d, const std::vector<long long> &entries)
{
  const bool coloured = d.colours.rows > 0;
  if (coloured)
    {
      s += " pid=\"1\" pindex=\"";
      putint (s, entries[0]);
      s += "\"";
    }
  s += ">\n   <mesh>\n    <vertices>\n";
  for (std::size_t r = 0; r < d.v.rows; r++)
    {
      s += "     <vertex x=\"";
      putnumber (s, d.v (r, 0));
      s += "\" y=\"";
      putnumber (s, d.v (r, 1));
      s += "\" z=\"";
      putnumber (s, d.v (r, 2));
      s += "\"/>\n";
    }
  s += "    </vertices>\n    <triangles>\n";
  for (std::size_t r = 0; r < d.f.rows; r++)
    {
      const long long v[3] = {(long long)d.f (r, 0) - 1, (long long)d.f (r, 1) - 1,
                              (long long)d.f (r, 2) - 1};
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0])
        continue;
      s += "     <triangle";
      for (std::size_t j = 0; j < 3; j++)
        {
          s += " v";
          putint (s, (long long)j + 1);
          s += "=\"";
          putint (s, v[j]);
          s += "\"";
        }
      if (coloured)
        {
          s += " pid=\"1\" p1=\"";
          putint (s, entries[r]);
          s += "\"";
        }
      s += "/>\n";
    }
  s += "    </triangles>\n   </mesh>\n  </object>\n";
}

}

void checknodes (const std::vector<nodeout> &nodes, const std::string &caller)
{
  const std::size_t n = nodes.size ();
  for (const nodeout &d : nodes)
    {
      if (! xmlname (d.name))
        callerfails (caller, "NAMES holds a name that is not UTF-8 or holds a character XML "
                             "cannot store.");
      const bool assembly = hollow (d);
      if (d.colours.rows > 0 && (d.colours.cols < 3 || (! assembly && d.colours.rows < d.f.rows)))
        callerfails (caller, "COLOURS needs three columns and a row per triangle.");
      if (! assembly)
        {
          if (d.v.cols < 3)
            callerfails (caller, "V and F need three columns.");
          // Refuses non-finite vertices too, as every mesh writer does.
          checkfaces (d.v, d.f, caller);
        }
      const matview &c = d.components;
      if (c.rows > 0 && c.cols < 13)
        callerfails (caller, "COMPONENTS needs 13 columns.");
      for (std::size_t r = 0; r < c.rows; r++)
        {
          if (! (c (r, 0) >= 1 && c (r, 0) < double (n) + 1))
            callerfails (caller, "COMPONENTS refers to a node that NAMES does not have.");
          if (! (std::isfinite (c (r, 1)) && std::isfinite (c (r, 2)) && std::isfinite (c (r, 3))))
            callerfails (caller, "component positions must be finite.");
          if (! spans (c, r))
            callerfails (caller, "component axes must be finite and not singular.");
        }
    }
  // A node that places itself, directly or through others, makes a package
  // no reader takes; so does a chain deeper than the readers follow. Depth
  // first without recursion: chains may be long. A node's height is the
  // longest chain of components below it; a mesh with components places
  // its mesh one level down, which never makes it taller.
  std::vector<char> state (n, 0);  // 0 unseen, 1 on the path, 2 done
  std::vector<std::size_t> height (n, 0);
  std::vector<std::pair<std::size_t, std::size_t>> path;  // node, next component row
  for (std::size_t s = 0; s < n; s++)
    {
      if (state[s])
        continue;
      state[s] = 1;
      path.push_back ({s, 0});
      while (! path.empty ())
        {
          auto &[d, r] = path.back ();
          const matview &c = nodes[d].components;
          if (r == c.rows)
            {
              for (std::size_t i = 0; i < c.rows; i++)
                height[d] = std::max (height[d], 1 + height[std::size_t (c (i, 0)) - 1]);
              state[d] = 2;
              path.pop_back ();
              continue;
            }
          const std::size_t k = std::size_t (c (r++, 0)) - 1;
          if (state[k] == 1)
            callerfails (caller, "COMPONENTS places a node inside itself.");
          if (state[k] == 0)
            {
              state[k] = 1;
              path.push_back ({k, 0});
            }
        }
    }
  if (n > 0 && height[n - 1] > std::size_t (package3mf::nesting))
    callerfails (caller,
                 "COMPONENTS nest nodes more than %d levels deep; at most %d are read back.",
                 package3mf::nesting, package3mf::nesting);
}

std::string modeltext (const std::vector<nodeout> &nodes)
{
  // Each row's entry is found once and kept: the triangles are written in
  // a second pass.
  palette p;
  std::vector<std::vector<long long>> entries (nodes.size ());
  for (std::size_t i = 0; i < nodes.size (); i++)
    {
      entries[i].resize (nodes[i].colours.rows);
      for (std::size_t r = 0; r < nodes[i].colours.rows; r++)
        entries[i][r] = p.of (nodes[i].colours, r);
    }
  const long long t = p.entries.empty () ? 0 : 1;
  // The longest vertex and triangle lines: reserved, not touched, so the
  // text never moves as it grows.
  std::size_t most = 4096 + 64 * p.entries.size ();
  for (const nodeout &d : nodes)
    most += 256 + d.name.size () * 6 + d.components.rows * 400 + d.v.rows * 102 + d.f.rows * 140;
  std::string s;
  s.reserve (most);
  hugepages (s.data (), s.capacity ());
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
       "xml:lang=\"en-US\" xmlns=\"";
  s += corens;
  s += "\">\n <metadata name=\"Application\">GNU Octave tavorine package</metadata>\n"
       " <resources>\n";
  if (t)
    {
      s += "  <basematerials id=\"1\">\n";
      const char hex[] = "0123456789ABCDEF";
      for (std::size_t k = 0; k < p.entries.size (); k++)
        {
          s += "   <base name=\"colour";
          putint (s, (long long)k + 1);
          s += "\" displaycolor=\"#";
          for (int shift = 20; shift >= 0; shift -= 4)
            s += hex[(p.entries[k] >> shift) & 0xF];
          s += "\"/>\n";
        }
      s += "  </basematerials>\n";
    }
  // A node with a mesh and components becomes an object of components
  // that places its mesh, an object of its own numbered after the nodes,
  // first: 3MF holds one or the other in an object.
  long long extra = (long long)nodes.size () + t;
  auto open = [&] (long long id, const std::string &name, const char *more) {
    s += "  <object id=\"";
    putint (s, id);
    s += "\" type=\"model\" name=\"";
    putname (s, name);
    s += more;
    s += "\"";
  };
  for (std::size_t i = 0; i < nodes.size (); i++)
    {
      const nodeout &d = nodes[i];
      const matview &c = d.components;
      long long own = 0;
      if (! hollow (d))
        {
          own = c.rows > 0 ? ++extra : (long long)i + 1 + t;
          open (own, d.name, c.rows > 0 ? " mesh" : "");
          putmesh (s, d, entries[i]);
          if (c.rows == 0)
            continue;
        }
      open ((long long)i + 1 + t, d.name, "");
      s += ">\n   <components>\n";
      if (own)
        {
          s += "    <component objectid=\"";
          putint (s, own);
          s += "\"/>\n";
        }
      for (std::size_t r = 0; r < c.rows; r++)
        {
          s += "    <component objectid=\"";
          putint (s, (long long)c (r, 0) + t);
          s += "\" transform=\"";
          // Axes first, the origin last: the file's row order.
          for (std::size_t k : {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3})
            {
              if (k != 4)
                s += ' ';
              putnumber (s, c (r, k));
            }
          s += "\"/>\n";
        }
      s += "   </components>\n  </object>\n";
    }
  s += " </resources>\n <build>\n  <item objectid=\"";
  putint (s, (long long)nodes.size () + t);
  s += "\"/>\n </build>\n</model>\n";
  return s;
}

std::string package3mfbytes (const std::vector<nodeout> &nodes, const std::string &caller)
{
  std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types xmlns=\"";
  types += typesns;
  types += "\">\n <Default Extension=\"rels\" ContentType=\"";
  types += relstype;
  types += "\"/>\n <Default Extension=\"model\" ContentType=\"";
  types += modeltype;
  types += "\"/>\n</Types>\n";
  std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"";
  rels += relsns;
  rels += "\">\n <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\"";
  rels += startpart;
  rels += "\"/>\n</Relationships>\n";
  // Moved in one by one: a braced list would copy the model text.
  std::vector<std::pair<std::string, std::string>> list (3);
  list[0] = {"[Content_Types].xml", std::move (types)};
  list[1] = {"_rels/.rels", std::move (rels)};
  list[2] = {"3D/3dmodel.model", modeltext (nodes)};
  return writezip (list, caller);
}

namespace {

struct treewalk
{
  package3mf &pkg;
  std::map<std::string, std::size_t> memo;
  std::map<std::string, std::size_t> namecounts;
  std::vector<nodein> nodes;
  std::vector<int> heights;  // per node: the longest chain of components below it

  // The row of a component or build item: origin scaled by the holding part's unit.
  static void putrow (std::vector<double> &out, std::size_t child, const transform3mf &t,
                      double unit)
  {
    out.push_back (double (child) + 1);
    for (std::size_t k = 0; k < 12; k++)
      out.push_back (k < 9 ? t[k] : t[k] * unit);
  }

  std::size_t node (const std::string &path, int id, int depth)
  {
    const std::string key = package3mf::bare (path) + "#" + std::to_string (id);
    const auto hit = memo.find (key);
    // A node met before is not walked again, but its height counts here too.
    if (hit != memo.end ())
      {
        if (depth + heights[hit->second] > package3mf::nesting)
          pkg.toodeep ();
        return hit->second;
      }
    const package3mf::model &m = pkg.load (path);
    const auto it = m.objects.find (id);
    if (it == m.objects.end ())
      pkg.refuse ();
    if (depth > package3mf::nesting)
      pkg.toodeep ();
    const package3mf::object &o = it->second;
    nodein n;
    int height = 0;
    n.assembly = ! o.mesh && ! o.components.empty ();
    if (n.assembly)
      for (const auto &c : o.components)
        {
          const std::size_t k = node (c.path, c.objectid, depth + 1);
          height = std::max (height, 1 + heights[k]);
          putrow (n.components, k, c.transform, m.unit);
        }
    else
      {
        n.vertices = o.vertices;
        for (double &x : n.vertices)
          x *= m.unit;
        n.triangles.assign (o.triangles.begin (), o.triangles.end ());
        for (double &v : n.triangles)
          v += 1;
        n.colours = pkg.colours (o, m);
        settlecolours (n.colours);
      }
    const std::string base = o.name.empty () ? "object" + std::to_string (id) : o.name;
    const std::size_t k = ++namecounts[base];
    n.name = k == 1 ? base : base + "_" + std::to_string (k);
    nodes.push_back (std::move (n));
    heights.push_back (height);
    return memo[key] = nodes.size () - 1;
  }
};

}

std::vector<nodein> read3mftreebytes (const std::string &bytes, const std::string &rootname,
                                      const std::string &caller)
{
  package3mf pkg (bytes, caller);
  const package3mf::model &root = pkg.start ();
  treewalk w {pkg, {}, {}, {}, {}};
  std::vector<std::size_t> items;
  for (const auto &item : root.items)
    items.push_back (w.node (item.path, item.objectid, 0));
  if (items.size () == 1 && root.items[0].transform == identity3mf && w.nodes[items[0]].assembly)
    return std::move (w.nodes);
  nodein top;
  top.name = rootname;
  top.assembly = true;
  for (std::size_t i = 0; i < items.size (); i++)
    treewalk::putrow (top.components, items[i], root.items[i].transform, root.unit);
  w.nodes.push_back (std::move (top));
  return std::move (w.nodes);
}

std::vector<nodein> read3mftree (const std::string &path, const std::string &rootname,
                                 const std::string &caller)
{
  return read3mftreebytes (slurp (path, caller, "3MF"), rootname, caller);
}

}

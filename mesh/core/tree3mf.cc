#include "tree3mf.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "reporting.h"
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
      default:
        out += c;
      }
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

}

void checknodes (const std::vector<nodeout> &nodes, const std::string &caller)
{
  const std::size_t n = nodes.size ();
  for (const nodeout &d : nodes)
    {
      const bool assembly = d.v.rows == 0 || d.v.cols == 0;
      if (d.colours.rows > 0 && (d.colours.cols < 3 || (! assembly && d.colours.rows < d.f.rows)))
        callerfails (caller, "COLOURS needs three columns and a row per triangle.");
      if (! assembly)
        {
          if (d.v.cols < 3)
            callerfails (caller, "V and F need three columns.");
          checkfaces (d.v, d.f, caller);
          continue;
        }
      if (d.components.rows > 0 && d.components.cols < 13)
        callerfails (caller, "COMPONENTS needs 13 columns.");
      for (std::size_t r = 0; r < d.components.rows; r++)
        if (! (d.components (r, 0) >= 1 && d.components (r, 0) < double (n) + 1))
          callerfails (caller, "COMPONENTS refers to a node that NAMES does not have.");
    }
  // A node that places itself, directly or through others, makes a package
  // no reader takes. Depth first without recursion: chains may be long.
  std::vector<char> state (n, 0);                         // 0 unseen, 1 on the path, 2 done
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
          const bool assembly = nodes[d].v.rows == 0 || nodes[d].v.cols == 0;
          if (! assembly || r == c.rows)
            {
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
  for (std::size_t i = 0; i < nodes.size (); i++)
    {
      const nodeout &d = nodes[i];
      s += "  <object id=\"";
      putint (s, (long long)i + 1 + t);
      s += "\" type=\"model\" name=\"";
      putname (s, d.name);
      s += "\"";
      if (d.v.rows == 0 || d.v.cols == 0)
        {
          s += ">\n   <components>\n";
          const matview &c = d.components;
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
          continue;
        }
      const bool coloured = d.colours.rows > 0;
      if (coloured)
        {
          s += " pid=\"1\" pindex=\"";
          putint (s, entries[i][0]);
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
          s += "     <triangle";
          for (std::size_t j = 0; j < 3; j++)
            {
              s += " v";
              putint (s, (long long)j + 1);
              s += "=\"";
              putint (s, (long long)d.f (r, j) - 1);
              s += "\"";
            }
          if (coloured)
            {
              s += " pid=\"1\" p1=\"";
              putint (s, entries[i][r]);
              s += "\"";
            }
          s += "/>\n";
        }
      s += "    </triangles>\n   </mesh>\n  </object>\n";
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
    if (hit != memo.end ())
      return hit->second;
    const package3mf::model &m = pkg.load (path);
    const auto it = m.objects.find (id);
    if (it == m.objects.end () || depth > 64)
      pkg.refuse ();
    const package3mf::object &o = it->second;
    nodein n;
    n.assembly = ! o.mesh && ! o.components.empty ();
    if (n.assembly)
      for (const auto &c : o.components)
        putrow (n.components, node (c.path, c.objectid, depth + 1), c.transform, m.unit);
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
    return memo[key] = nodes.size () - 1;
  }
};

}

std::vector<nodein> read3mftreebytes (const std::string &bytes, const std::string &rootname,
                                      const std::string &caller)
{
  package3mf pkg (bytes, caller);
  const package3mf::model &root = pkg.start ();
  treewalk w {pkg, {}, {}, {}};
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

#include "model3mf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "reporting.h"
#include "hugepages.h"
#include "numbers.h"
#include "weld.h"

namespace mesh {

const transform3mf identity3mf {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN ();

[[noreturn]] void refuse (const std::function<void ()> &bad)
{
  bad ();
  throw failure ("");
}

// Base 10, the whole of v, wrapped modulo 2^32 digit by digit.
int integer (xmlspan v, const std::function<void ()> &bad)
{
  const char *p = v.p, *end = v.end;
  while (p < end && blank (*p))
    p++;
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-'))
    minus = *p++ == '-';
  const char *first = p;
  std::uint32_t n = 0;
  for (; p < end && *p >= '0' && *p <= '9'; p++)
    n = n * 10u + std::uint32_t (*p - '0');
  if (p == first || p != end)
    refuse (bad);
  if (minus)
    n = 0u - n;
  return std::int32_t (n);
}

int integer (const xmltag &t, const char *name, int dflt, const std::function<void ()> &bad)
{
  const std::string *v = attrof (t, name);
  return v ? integer ({v->data (), v->data () + v->size ()}, bad) : dflt;
}

// A finite number at p, or bad; returns where it ended.
const char *finite (const char *p, const char *end, double &out, const std::function<void ()> &bad)
{
  p = readnumber (p, end, out);
  if (! p || ! std::isfinite (out))
    refuse (bad);
  return p;
}

// Byte by byte: the names compared are a few letters long.
bool named (const xmlspan &s, const char *word)
{
  const char *p = s.p;
  for (; *word; word++, p++)
    if (p == s.end || *p != *word)
      return false;
  return p == s.end;
}

// Where the attributes slot numbers stand, the last of repeated names
// winning as in xmlcook; {nullptr, nullptr} for those absent.
template <std::size_t n, class Slot>
void rawvalues (const xmlraw &t, Slot &&slot, xmlspan (&out)[n])
{
  for (xmlspan &o : out)
    o = {nullptr, nullptr};
  for (const auto &[name, value] : t.attrs)
    {
      const int i = slot (name.p, name.end - name.p);
      if (i >= 0)
        out[i] = value;
    }
}

// x, y, z of a vertex: 0, 1, 2.
int vertexslot (const char *p, std::ptrdiff_t len)
{
  return len == 1 && p[0] >= 'x' && p[0] <= 'z' ? p[0] - 'x' : -1;
}

// v1, v2, v3, pid, p1 of a triangle: 0 to 4.
int triangleslot (const char *p, std::ptrdiff_t len)
{
  if (len == 2 && p[0] == 'v' && p[1] >= '1' && p[1] <= '3')
    return p[1] - '1';
  if (len == 2 && p[0] == 'p' && p[1] == '1')
    return 4;
  return len == 3 && p[0] == 'p' && p[1] == 'i' && p[2] == 'd' ? 3 : -1;
}

// Room for more elements at the end of v. Growing by doubling as push_back
// does, but each new block of 2 MiB and more is offered huge pages before
// it is touched: a large mesh's arrays cost a page fault per 4 KiB else.
template <class T>
void room (std::vector<T> &v, std::size_t more)
{
  if (v.capacity () - v.size () >= more)
    return;
  v.reserve (std::max (2 * v.capacity (), v.size () + more));
  hugepages (v.data (), v.capacity () * sizeof (T));
}

// The tags the model reader acts on besides vertices and triangles. Any
// other is passed over before it is cooked: a part may hold millions.
bool wanted (const xmlspan &name)
{
  static const std::string_view names[] = {"model",  "basematerials", "colorgroup", "base", "color",
                                           "object", "component",     "item",       "build"};
  const std::string_view n (name.p, name.end - name.p);
  for (const std::string_view w : names)
    if (n == w)
      return true;
  return false;
}

// Whether any of the tag's values may hold a reference: one look per tag.
bool references (const xmlraw &t)
{
  if (t.attrs.empty ())
    return false;
  const char *from = t.attrs.front ().second.p, *to = t.attrs.back ().second.end;
  return std::memchr (from, '&', to - from) != nullptr;
}

// The value as xmlcook decodes it: through scratch only when it holds a
// reference.
xmlspan decoded (const xmlspan &v, std::string &scratch)
{
  if (! std::memchr (v.p, '&', v.end - v.p))
    return v;
  scratch = xmldecoded (v.p, v.end);
  return {scratch.data (), scratch.data () + scratch.size ()};
}

std::array<double, 3> colour (const xmltag &t, const char *name)
{
  const std::string *v = attrof (t, name);
  const std::array<double, 3> none {nan, nan, nan};
  if (! v || (v->size () != 7 && v->size () != 9) || (*v)[0] != '#')
    return none;
  for (std::size_t i = 1; i < v->size (); i++)
    if (digit ((*v)[i], 16) < 0)
      return none;
  std::array<double, 3> c;
  for (int k = 0; k < 3; k++)
    c[k] = (digit ((*v)[1 + 2 * k], 16) * 16 + digit ((*v)[2 + 2 * k], 16)) / 255.0;
  return c;
}

const std::map<std::string, double> &units ()
{
  static const std::map<std::string, double> table {{"micron", 0.001},  {"millimeter", 1},
                                                    {"centimeter", 10}, {"inch", 25.4},
                                                    {"foot", 304.8},    {"meter", 1000}};
  return table;
}

// The "transform" attribute, identity when absent; bad on a faulty value.
transform3mf placement (const xmltag &tag, const std::function<void ()> &bad)
{
  const std::string *v = attrof (tag, "transform");
  if (! v)
    return identity3mf;
  transform3mf m;
  const char *p = v->data (), *end = p + v->size ();
  for (double &x : m)
    p = finite (p, end, x, bad);
  return m;
}

package3mf::component placed (const xmltag &t, const std::string &key,
                              const std::function<void ()> &bad)
{
  package3mf::component c;
  const std::string *path = attrof (t, "path");
  c.path = path ? package3mf::bare (*path) : key;
  c.objectid = integer (t, "objectid", -1, bad);
  c.transform = placement (t, bad);
  return c;
}

}

package3mf::package3mf (const std::string &bytes, const std::string &caller)
  : caller (caller), file (bytes.data ())
{
  bad = [caller] () { callerfails (caller, "FILE is not a readable 3MF file."); };
  const std::vector<zipentry> all = zipentries (bytes.data (), bytes.size (), bad);
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < all.size (); i++)
    last[all[i].name] = i;
  for (const auto &[name, i] : last)
    entries[name] = all[i];
  const auto rels = last.find ("_rels/.rels");
  if (rels != last.end ())
    {
      std::string text;
      if (! zipcontent (file, all[rels->second], text))
        refuse ();
      bool found = false;
      xmltags (text, [&] (const xmltag &t) {
        const std::string *type = attrof (t, "Type"), *target = attrof (t, "Target");
        if (! found && ! t.close && t.name == "Relationship" && type && target
            && type->find ("3dmodel") != std::string::npos)
          {
            root = bare (*target);
            found = true;
          }
      });
    }
  // Every stream is checked, as if the package were unpacked whole; but
  // the root part's, the model text that may be hundreds of megabytes, is
  // checked as it is scanned in pieces, and never held whole.
  const auto start = last.find (root);
  for (std::size_t i = 0; i < all.size (); i++)
    if ((rels == last.end () || i != rels->second) && (start == last.end () || i != start->second)
        && ! zippieces (file, all[i], [] (const char *, std::size_t) {}))
      refuse ();
}

const package3mf::model &package3mf::start ()
{
  const model &m = load (root);
  if (! m.build)
    refuse ();
  return m;
}

void package3mf::refuse () const
{
  mesh::refuse (bad);
}

void package3mf::toodeep () const
{
  callerfails (caller, "FILE nests components more than %d levels deep; at most %d are read.",
               nesting, nesting);
}

std::string package3mf::bare (const std::string &path)
{
  return ! path.empty () && path[0] == '/' ? path.substr (1) : path;
}

const package3mf::model &package3mf::load (const std::string &path)
{
  const std::string key = bare (path);
  const auto hit = cache.find (key);
  if (hit != cache.end ())
    return *hit->second;
  const auto part = entries.find (key);
  if (part == entries.end ())
    refuse ();
  model &m = *(cache[key] = std::make_unique<model> ());
  object *current = nullptr;
  std::vector<std::array<double, 3>> *group = nullptr;
  xmltag t;
  std::string scratch;
  // Vertices and triangles, nearly the whole part, are read from the text
  // in place; the other tags read are cooked first.
  const auto each = [&] (const xmlraw &raw) {
    if (! raw.close && current && named (raw.name, "vertex"))
      {
        xmlspan at[3];
        rawvalues (raw, vertexslot, at);
        const bool refs = references (raw);
        current->mesh = true;
        room (current->vertices, 3);
        for (const xmlspan &a : at)
          {
            if (! a.p)
              refuse ();
            const xmlspan v = refs ? decoded (a, scratch) : a;
            double x;
            finite (v.p, v.end, x, bad);
            current->vertices.push_back (x);
          }
        return;
      }
    // Beam lattices and volumes are not read, but counted to say so.
    if (! raw.close && current && named (raw.name, "beam"))
      {
        current->beams = true;
        return;
      }
    if (! raw.close && current && named (raw.name, "volumedata"))
      {
        current->volumes = true;
        return;
      }
    if (! raw.close && current && named (raw.name, "triangle"))
      {
        xmlspan at[5];
        rawvalues (raw, triangleslot, at);
        const bool refs = references (raw);
        current->mesh = true;
        int k[5];
        for (int i = 0; i < 5; i++)
          k[i] = ! at[i].p ? -1 : integer (refs ? decoded (at[i], scratch) : at[i], bad);
        room (current->triangles, 3);
        room (current->pids, 1);
        room (current->p1s, 1);
        current->triangles.insert (current->triangles.end (), k, k + 3);
        current->pids.push_back (k[3]);
        current->p1s.push_back (k[4]);
        return;
      }
    if (! wanted (raw.name))
      return;
    xmlcook (raw, t);
    const std::string &n = t.name;
    if (t.close)
      {
        if (n == "basematerials" || n == "colorgroup")
          group = nullptr;
        else if (n == "object")
          current = nullptr;
        return;
      }
    if (n == "model")
      {
        if (const std::string *u = attrof (t, "unit"))
          {
            const auto it = units ().find (*u);
            if (it == units ().end ())
              refuse ();
            m.unit = it->second;
          }
      }
    else if (n == "basematerials" || n == "colorgroup")
      group = &m.colourgroups[integer (t, "id", -1, bad)];
    else if (n == "base" && group)
      group->push_back (colour (t, "displaycolor"));
    else if (n == "color" && group)
      group->push_back (colour (t, "color"));
    else if (n == "object")
      {
        current = &m.objects[integer (t, "id", -1, bad)];
        current->pid = integer (t, "pid", -1, bad);
        current->pindex = integer (t, "pindex", 0, bad);
        if (const std::string *name = attrof (t, "name"))
          current->name = *name;
        if (attrof (t, "slicestackid"))
          current->slices = true;
      }
    else if (n == "component" && current)
      current->components.push_back (placed (t, key, bad));
    else if (n == "item")
      m.items.push_back (placed (t, key, bad));
    else if (n == "build")
      m.build = true;
  };
  const zipentry &e = part->second;
  if (e.method == 0)
    xmlscan (file + e.start, file + e.start + e.c, each);
  else
    {
      xmlstream pieces (each);
      if (! zippieces (file, e, [&] (const char *p, std::size_t n) { pieces.feed (p, n); }))
        refuse ();
      pieces.finish ();
    }
  for (const auto &[id, o] : m.objects)
    for (int v : o.triangles)
      if (v < 0 || std::size_t (v) >= o.vertices.size () / 3)
        refuse ();
  return m;
}

std::vector<double> package3mf::colours (const object &o, const model &m) const
{
  std::vector<double> out (o.pids.size () * 3);
  colours (o, m, out.data ());
  return out;
}

void package3mf::colours (const object &o, const model &m, double *out) const
{
  // Neighbouring triangles mostly share their group: the last one is kept.
  int lastpid = 0;
  const std::vector<std::array<double, 3>> *group = nullptr;
  bool looked = false;
  for (std::size_t i = 0; i < o.pids.size (); i++, out += 3)
    {
      int pid = o.pid, index = o.pindex;
      if (o.pids[i] >= 0)
        {
          pid = o.pids[i];
          index = o.p1s[i] >= 0 ? o.p1s[i] : o.pindex;
        }
      if (! looked || pid != lastpid)
        {
          const auto g = m.colourgroups.find (pid);
          group = g == m.colourgroups.end () ? nullptr : &g->second;
          lastpid = pid;
          looked = true;
        }
      if (group && index >= 0 && std::size_t (index) < group->size ())
        std::copy ((*group)[index].begin (), (*group)[index].end (), out);
      else
        std::fill (out, out + 3, nan);
    }
}

namespace {

// An object as the walk meets it: found once, with the triangles placed
// below it and its components resolved, so that placing it again costs no
// look-up.
struct wnode
{
  const package3mf::object *o = nullptr;
  const package3mf::model *m = nullptr;
  double below = -1;  // triangles placed by it and its components; -1 while unknown
  int height = 0;     // the longest chain of components below it
  std::vector<std::pair<const wnode *, const transform3mf *>> kids;
  bool coloured = false;  // some own triangle has a colour
};

struct walker
{
  package3mf &pkg;
  const package3mf::model &root;
  std::map<std::pair<std::string, int>, wnode> nodes;
  std::vector<const wnode *> items;  // per build item

  const wnode *resolve (const std::string &path, int id, int depth)
  {
    if (depth > package3mf::nesting)
      pkg.toodeep ();
    wnode &n = nodes[std::make_pair (package3mf::bare (path), id)];
    // A node met before is not walked again, but its height counts here too.
    if (n.below >= 0)
      {
        if (depth + n.height > package3mf::nesting)
          pkg.toodeep ();
        return &n;
      }
    n.m = &pkg.load (path);
    const auto it = n.m->objects.find (id);
    if (it == n.m->objects.end ())
      pkg.refuse ();
    n.o = &it->second;
    double below = n.o->triangles.size () / 3.0;
    for (const auto &c : n.o->components)
      {
        const wnode *k = resolve (c.path, c.objectid, depth + 1);
        below += k->below;
        n.height = std::max (n.height, 1 + k->height);
        n.kids.emplace_back (k, &c.transform);
      }
    // Looked at once, but not kept: the colours of a large mesh are as
    // large as its corners, and are laid out where they are placed.
    if (! n.o->triangles.empty ())
      for (const double c : pkg.colours (*n.o, *n.m))
        n.coloured = n.coloured || ! std::isnan (c);
    n.below = below;
    return &n;
  }

  // The triangles the build places, counted before any is placed and
  // checked against the limit.
  std::size_t triangles (const std::string &caller)
  {
    double triangles = 0;
    for (const auto &item : root.items)
      {
        items.push_back (resolve (item.path, item.objectid, 0));
        triangles += items.back ()->below;
      }
    if (triangles > 50e6)
      callerfails (caller, "FILE places %.0f triangles; at most 50 million are read.", triangles);
    if (triangles == 0)
      nothingread (caller);
    return std::size_t (triangles);
  }

  // A build that places no triangle but objects with vertices, or with
  // what this reader does not read, would read as an empty mesh: said so.
  void nothingread (const std::string &caller) const
  {
    bool beams = false, slices = false, volumes = false, vertices = false;
    for (const auto &[key, n] : nodes)
      {
        beams = beams || n.o->beams;
        slices = slices || n.o->slices;
        volumes = volumes || n.o->volumes;
        vertices = vertices || ! n.o->vertices.empty ();
      }
    std::vector<std::string> held;
    for (const auto &[has, what] :
         {std::pair (beams, "beams"), std::pair (slices, "slices"), std::pair (volumes, "volumes")})
      if (has)
        held.push_back (what);
    if (! held.empty ())
      {
        std::string text = held[0];
        for (std::size_t i = 1; i < held.size (); i++)
          text += (i + 1 == held.size () ? " and " : ", ") + held[i];
        callerfails (caller, "FILE holds %s and no triangles.", text.c_str ());
      }
    if (vertices)
      callerfails (caller, "FILE has vertices but no triangles.");
  }
};

// One placed object with triangles: its corners in the file's units are
// t applied to its vertices; its file vertices are numbered from base.
struct piece
{
  const wnode *n;
  transform3mf t;
  std::int64_t base;
};

// The placed objects with triangles one after another, in build order, each
// before its components. Objects that place no triangle are not walked:
// however often a package places them, they cost nothing.
class placements
{
public:
  explicit placements (const walker &w) : w (w) { }

  bool next (piece &out)
  {
    for (;;)
      {
        if (stack.empty ())
          {
            while (item < w.items.size () && ! (w.items[item]->below > 0))
              item++;
            if (item == w.items.size ())
              return false;
            const package3mf::component &c = w.root.items[item];
            if (enter (w.items[item++], c.transform, out))
              return true;
            continue;
          }
        frame &f = stack.back ();
        if (f.kid == f.n->kids.size ())
          {
            stack.pop_back ();
            continue;
          }
        const auto [k, kt] = f.n->kids[f.kid++];
        if (! (k->below > 0))
          continue;
        const transform3mf &t = f.t;
        transform3mf u;
        for (int r = 0; r < 4; r++)
          for (int j = 0; j < 3; j++)
            u[3 * r + j] = (*kt)[3 * r] * t[j] + (*kt)[3 * r + 1] * t[3 + j]
                           + (*kt)[3 * r + 2] * t[6 + j] + (r == 3 ? t[9 + j] : 0);
        if (enter (k, u, out))
          return true;
      }
  }

private:
  struct frame
  {
    const wnode *n;
    transform3mf t;
    std::size_t kid;
  };
  const walker &w;
  std::vector<frame> stack;
  std::size_t item = 0;
  std::int64_t base = 0;

  // Steps into n placed by t; true when n has triangles of its own.
  bool enter (const wnode *n, const transform3mf &t, piece &out)
  {
    stack.push_back ({n, t, 0});
    const bool own = ! n->o->triangles.empty ();
    if (own)
      out = {n, t, base};
    base += std::int64_t (n->o->vertices.size () / 3);
    return own;
  }
};

// Corner v of piece p in millimetres: the same operations in the same order
// wherever a corner is computed, so that welding sees the soup's numbers.
inline void placedcorner (const piece &p, int v, double unit, double *out)
{
  const double *x = &p.n->o->vertices[3 * std::size_t (v)];
  const transform3mf &t = p.t;
  for (int j = 0; j < 3; j++)
    {
      const double c = x[0] * t[j] + x[1] * t[3 + j] + x[2] * t[6 + j] + t[9 + j];
      out[j] = c * unit;
    }
}

}

meshread read3mfbytes (const std::string &bytes, const std::string &caller)
{
  package3mf pkg (bytes, caller);
  walker w {pkg, pkg.start (), {}, {}};
  const std::size_t triangles = w.triangles (caller);
  meshread soup;
  soup.corners.resize (triangles * 9);
  soup.source.resize (triangles * 3);
  soup.trianglecolours.resize (triangles * 3);
  std::size_t at = 0;  // corners written so far
  placements all (w);
  for (piece p; all.next (p);)
    {
      for (int v : p.n->o->triangles)
        {
          placedcorner (p, v, w.root.unit, &soup.corners[3 * at]);
          soup.source[at++] = p.base + v;
        }
      pkg.colours (*p.n->o, *p.n->m, &soup.trianglecolours[at - p.n->o->triangles.size ()]);
    }
  settlecolours (soup.trianglecolours);
  return soup;
}

welded weld3mf (std::string bytes, const std::string &caller, const std::function<double ()> &tol)
{
  package3mf pkg (bytes, caller);
  walker w {pkg, pkg.start (), {}, {}};
  const std::size_t triangles = w.triangles (caller);
  // Every part the build reaches is parsed: the file is not needed again.
  std::string ().swap (bytes);
  pkg.file = nullptr;
  // Colours are laid out only when some placed triangle has one; corners
  // are computed as welding asks, walking the build again.
  bool coloured = false;
  for (const auto &[key, n] : w.nodes)
    coloured = coloured || (n.below > 0 && n.coloured);
  meshread colours;
  if (coloured)
    {
      colours.trianglecolours.resize (triangles * 3);
      double *to = colours.trianglecolours.data ();
      placements all (w);
      for (piece p; all.next (p);)
        {
          pkg.colours (*p.n->o, *p.n->m, to);
          to += p.n->o->triangles.size ();
        }
      settlecolours (colours.trianglecolours);
    }
  // Nor are the colour references, now that the colours are laid out.
  for (auto &[key, m] : pkg.cache)
    for (auto &[id, o] : m->objects)
      {
        std::vector<int> ().swap (o.pids);
        std::vector<int> ().swap (o.p1s);
      }
  const double unit = w.root.unit;
  std::unique_ptr<placements> walk;
  piece p {};
  std::size_t first = 0, size = 0;  // the corners of p
  return weldcorners (
    3 * triangles,
    [&] (std::size_t k, double *out) {
      // Welding asks in order; a corner asked for again before p starts the
      // walk anew.
      if (! walk || k < first)
        {
          walk = std::make_unique<placements> (w);
          walk->next (p);
          first = 0;
          size = p.n->o->triangles.size ();
        }
      while (k - first >= size)
        {
          first += size;
          walk->next (p);
          size = p.n->o->triangles.size ();
        }
      placedcorner (p, p.n->o->triangles[k - first], unit, out);
    },
    colours, tol ());
}

}

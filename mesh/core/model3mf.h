// 3MF packages: the parts of the ZIP container, model parts parsed on
// demand, and the build flattened into one triangle soup in millimetres.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meshread.h"
#include "weld.h"
#include "xmltags.h"
#include "zip.h"

namespace mesh {

using transform3mf = std::array<double, 12>;
extern const transform3mf identity3mf;

struct package3mf
{
  struct component
  {
    std::string path;
    int objectid = -1;
    transform3mf transform;
  };
  struct object
  {
    std::string name;
    bool mesh = false;
    int pid = -1, pindex = 0;
    std::vector<double> vertices;
    std::vector<int> triangles, pids, p1s;
    std::vector<component> components;
    // Beams, slices and volumes, which are not read, held.
    bool beams = false, slices = false, volumes = false;
  };
  struct model
  {
    double unit = 1.0;
    std::map<int, object> objects;
    std::map<int, std::vector<std::array<double, 3>>> colourgroups;
    std::vector<component> items;
    bool build = false;  // the part has a build element
  };

  // bytes: the whole file, kept by the caller while the package lives.
  // Every fault raises "CALLER: FILE is not a readable 3MF file.".
  package3mf (const std::string &bytes, const std::string &caller);

  static std::string bare (const std::string &path);
  const model &load (const std::string &path);
  // The root model part, which must have a build: a part that reads as
  // nothing (in UTF-16, say) has none.
  const model &start ();
  std::vector<double> colours (const object &o, const model &m) const;
  // The same r, g, b per triangle written at out.
  void colours (const object &o, const model &m, double *out) const;

  // Raises the package's fault through bad; never returns.
  [[noreturn]] void refuse () const;

  // Components are followed this many levels below a build item; deeper
  // is a cycle, or a tree no producer writes.
  static constexpr int nesting = 64;
  // Refuses a tree that goes deeper than nesting.
  [[noreturn]] void toodeep () const;

  std::string caller;
  // The file's bytes, which the caller keeps while the package lives, and
  // its entries by name.
  const char *file;
  std::function<void ()> bad;
  std::map<std::string, zipentry> entries;
  std::map<std::string, std::unique_ptr<model>> cache;
  std::string root = "3D/3dmodel.model";
};

// r, g, b per triangle as colours () gives them, settled: uncoloured
// triangles among coloured ones are grey; none coloured, none kept.
template <class Colours>
void settlecolours (Colours &c)
{
  bool coloured = false;
  for (double x : c)
    coloured = coloured || ! std::isnan (x);
  if (! coloured)
    c.clear ();
  else
    for (std::size_t i = 0; i < c.size (); i++)
      if (std::isnan (c[i]))
        c[i] = grey[i % 3];
}

meshread read3mfbytes (const std::string &bytes, const std::string &caller);

// "read" of a 3MF file's bytes: welded straight from the parsed objects,
// with no soup between, as weld (read3mfbytes (bytes, caller), tol ())
// gives. tol is asked for once the file has been read. The bytes are let
// go as soon as the parts are parsed, before the welding's peak.
welded weld3mf (std::string bytes, const std::string &caller, const std::function<double ()> &tol);

}

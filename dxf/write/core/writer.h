// The DXF writer's in-memory model: everything a file will hold is collected
// as items, blocks and groups first; the file text is composed only at the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lines.h"
#include "types.h"

namespace dxf {

struct WOpts
{
  bool r12 = false;  // AC1009 instead of AC1015; also drops subclass markers
  double ltscale = 1;
  bool dimexplode = false;
  bool blocksexpand = false;
  double dimscale = 1;
  bool fill = false;
};

// One entity to be written.
struct Item
{
  std::string type;
  std::string layer;
  std::string ltype;
  int colour = 256;            // ACI; 256 (by layer) is not written
  int lineweight = -1;         // DXF code; -1 (by layer) is not written
  Groups body;                 // after the common head
  Groups xdata;                // after the body
  std::vector<Item> children;  // R12 VERTEX and SEQEND records
  int group = -1;              // index into Writer::groups, -1 for none
  std::string handle;          // assigned by the R2000 emitter
};

// What every builder is given besides the geometry.
struct Attr
{
  std::string layer;
  std::string ltype;
  int colour;
  int lineweight;
};

// A declared layer.
struct LayRec
{
  int colour = 7;
  std::string ltype = "CONTINUOUS";
  int lineweight = -3;  // -3: the default
  bool visible = true;
  bool plot = true;
};

// Appends groups to one run; subclass markers only outside R12.
struct Body
{
  Groups &list;
  bool r12;

  void marker (std::string_view name);
  void num (int code, double x);
  void integ (int code, long long n);
  void str (int code, std::string_view text);
  // A free text under code 1, escaped (put leaves code 1 as it is); with
  // carets in caret code, as TEXT holds them.
  void text (std::string_view value, bool carets);
  void pt (int code, V3 p);  // num of code, code + 10, code + 20
};

struct P2
{
  double x = 0, y = 0;
};

// One edge of a hatch loop that is not a polyline, in OCS x and y.
struct Edge
{
  int type = 1;  // 1 line, 2 circular arc, anything else a spline (4)
  P2 start, end, centre;
  double radius = 0;
  double a0 = 0, a1 = 0;  // degrees in [0, 360)
  bool ccw = true;
  int degree = 3;
  std::vector<double> knots, weights, xs, ys;
};

// One boundary loop of a hatch.
struct Loop
{
  bool outer = false;    // the region's outline
  bool polyline = true;  // no spline segment: vertices, else edges
  std::vector<PV> vertices;
  std::vector<Edge> edges;
};

// What keeps a layer, linetype or block name from being written: a
// character DXF forbids in names, or a blank at either end, which readers
// drop.
enum class nameflaw : unsigned char { none, forbidden, blanks };

// The flaw of a name; a block's may start with "*", as anonymous blocks'
// do. Control characters and bytes that are not UTF-8 are put's to refuse.
nameflaw flawof (std::string_view name, bool block);

// Definition points of a dimension: x and y of points 1 to 6.
using DimPts = std::array<std::array<double, 2>, 6>;

// The circle through three points; false (outputs untouched) when collinear.
// a, b, c run counter-clockwise about normal.
bool circle3 (V3 a, V3 b, V3 c, V3 &centre, double &radius, V3 &normal);

class Writer
{
public:
  struct Block
  {
    std::string name;
    std::uint8_t flags = 0;
    std::vector<Item> items;
    std::string recordhandle, beginhandle, endhandle;
  };

  struct Group
  {
    std::vector<int> members;  // 0-based indices into entities
    Groups xdata;
    std::string handle;
    std::string name;
  };

  explicit Writer (const WOpts &opts);

  WOpts opts;
  std::vector<Item> entities;
  std::vector<Block> blocks;
  std::vector<Group> groups;
  std::vector<std::string> layers;  // used, first spelling, "0" first
  std::vector<std::string> ltypes;  // used, never BYLAYER/BYBLOCK/CONTINUOUS
  // The upper-cased names of layers and ltypes, which every item looks up.
  std::unordered_set<std::string> layerkeys, ltypekeys;
  std::map<std::string, LayRec> declared;  // by upper-cased name
  int lastdim = 0;                         // N of the last "*D" block
  int nexthandle = 1;
  // The first name used that DXF cannot hold, and why; text () refuses it.
  std::string flawed;
  nameflaw flaw = nameflaw::none;

  // The dash lengths and description of a linetype name, asked of the
  // package by the Octave layer; leaves both as they are when it knows none.
  std::function<void (const std::string &name, std::vector<double> &dashes,
                      std::string &description)>
    dashlookup;

  // Notes a flawed name (see flawed).
  void usename (std::string_view name, bool block);
  void uselayer (std::string_view name);
  void useltype (std::string_view name);
  void deflayer (std::string_view name, const LayRec &rec);
  LayRec layerof (std::string_view name) const;
  std::string hnew ();
  Item start (std::string_view type, const Attr &attr);
  // The package extended data: application id, class name, frame.
  Groups xdataframe (std::string_view cls, const std::optional<Frame> &frame,
                     bool withnormal) const;

  // Builders: each appends one finished item to items (the entities or a
  // block's items). Points are world coordinates unless said otherwise.
  void line (std::vector<Item> &items, const Attr &attr, V3 a, V3 b);
  void point (std::vector<Item> &items, const Attr &attr, V3 p);
  // vertices in the OCS of normal
  void lwpoly (std::vector<Item> &items, const Attr &attr, const std::vector<PV> &vertices,
               bool closed, double elevation, V3 normal);
  // angles in degrees, counter-clockwise about normal
  void arc (std::vector<Item> &items, const Attr &attr, V3 centre, double radius, double start,
            double end, V3 normal);
  void circle (std::vector<Item> &items, const Attr &attr, V3 centre, double radius, V3 normal);
  // major: the major axis end relative to the centre; parameters in radians
  void ellipse (std::vector<Item> &items, const Attr &attr, V3 centre, V3 major, double ratio,
                double start, double end, V3 normal);
  void text (std::vector<Item> &items, const Attr &attr, V3 position, double height,
             std::string_view value, double rotation);
  void insert (std::vector<Item> &items, const Attr &attr, std::string_view block, V3 position,
               double scale, double rotation);
  void dimension (std::vector<Item> &items, const Attr &attr, const DimPts &pts, int type,
                  std::string_view text, double angle, std::string_view block);
  void spline (std::vector<Item> &items, const Attr &attr, int degree,
               const std::vector<double> &knots, const std::vector<double> &weights,
               const std::vector<V3> &controls, const std::vector<V3> &fits,
               const std::optional<V3> &starttangent, const std::optional<V3> &endtangent,
               bool closed, const std::optional<V3> &normal);
  // An ARC from a through b to c, or a LINE from a to c when they are collinear.
  void arc3 (std::vector<Item> &items, const Attr &attr, V3 a, V3 b, V3 c,
             const std::optional<V3> &normal);
  void hatch (std::vector<Item> &items, const Attr &attr, const std::vector<Loop> &loops,
              std::string_view pattern, bool solid, double angle, double spacing, double elevation,
              V3 normal);

  // The whole file text: R12 with opts.r12, else R2000. The R2000 text
  // gives every block, item, entity and group its handle first. A name or
  // text that DXF cannot store fails under the caller's name.
  std::string text (const std::string &caller);
  void emitr12 (std::string &out) const;
  void emitr2000 (std::string &out);
  // One LTYPE record; handle and owner are written in R2000 only.
  void ltyperecord (std::string &out, std::string_view name, bool r12, std::string_view handle,
                    std::string_view owner) const;
};

// One item with its head, body, extended data and children; owner and a
// non-empty reactor (a group's handle) are written in R2000 only.
void emititem (std::string &out, const Item &item, bool r12, std::string_view owner,
               std::string_view reactor);

// The values of a DIMSTYLE record; package adds tick marks and text above.
void dimstylebody (std::string &out, bool package);

}

// The DXF reader's records: group-code/value pairs gathered into one record
// per entity, table entry, block or object, with the package's own extended
// data kept apart from the rest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "types.h"

namespace dxf {

// The value is a view: into the file's text the Reader holds, into a text
// it keeps (Reader::keep), or of a literal. A Pair never outlives the Reader
// that made it.
struct Pair
{
  Pair () = default;
  Pair (int c, std::string_view v) : code (c), value (v) { }
  Pair (int c, const char *v) : code (c), value (v) { }
  // A view of a temporary would dangle at once: keep such texts first.
  Pair (int, std::string &&) = delete;

  int code = 0;
  std::string_view value;  // the value line as in the file, less its line end
};

// A pair's value as a number; 0 when the text does not start with one.
double pairnum (const Pair &p);

struct Rec
{
  std::string type;
  std::vector<Pair> pairs;
  std::vector<Pair> xdata;    // 1001 "TAVORINE" and what follows it
  std::vector<Rec> children;  // the VERTEX records of a POLYLINE or INSERT
  std::string handle;
  std::string layer = "0";
  std::string linetype = "BYLAYER";
  int colour = 256;
  int lineweight = -1;
  bool paperspace = false;

  bool has (int code) const;
  std::string str (int code, const std::string &def) const;
  double num (int code, double def) const;
  V3 pt (int code, V3 def) const;
};

// One record of a section as pairs [begin, end) of the file's pairs: its
// own pairs, then the VERTEX, SEQEND and ATTRIB records that follow it.
// Eight bytes stand for a record until it is made.
struct Span
{
  std::uint32_t begin = 0, end = 0;
};

// The record that starts at pairs[s.begin], with the VERTEX records of the
// span as its children when it is a POLYLINE or an INSERT.
Rec record (const std::vector<Pair> &pairs, Span s);

// The records of pairs[a, b) in order, each handed to each as a span: the
// pairs before the first record, and VERTEX, SEQEND and ATTRIB records
// before any other, belong to none. An empty or reversed range gives none.
// poll, when given, is called now and then so that a long walk can be
// interrupted.
void spans (const std::vector<Pair> &pairs, std::size_t a, std::size_t b,
            const std::function<void (Span)> &each, const std::function<void ()> &poll = {});

// The indices of the pairs that record(pairs, s) keeps as its own pairs
// (not its children's), in order.
std::vector<std::size_t> ownpairs (const std::vector<Pair> &pairs, Span s);

// The package's extended data as read back.
struct XFrame
{
  std::string classname;
  bool hasorigin = false;
  V3 origin;
  V3 first;
  V3 second;
  bool hassecond = false;
};

XFrame xframe (const std::vector<Pair> &xdata);

}

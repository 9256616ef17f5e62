// Loading one ASCII DXF file into the reader's collections: header
// variables, layers, blocks, entities and the groups the package wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records.h"
#include "reporting.h"

namespace dxf {

// What the Octave layer lends the loader; every hook may be left empty.
struct Hooks
{
  // A recoverable oddity, already a finished message.
  warnsink warn;
  // Text in a code page to UTF-8; false keeps the bytes as they are.
  std::function<bool (const std::string &bytes, const std::string &codepage, std::string &utf8)>
    recode;
  // Called now and then in long loops (Ctrl-C).
  std::function<void ()> poll;
};

struct Reader;

// The records of a section or of a block. A record is made from the
// reader's pairs each time it is looked at, so that a file of many small
// records costs eight bytes for each until then.
class Recs
{
public:
  class iterator
  {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Rec;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Rec;

    iterator (const Recs *r, std::size_t i) : recs (r), at (i) { }
    Rec operator* () const { return (*recs)[at]; }
    iterator &operator++ ()
    {
      at++;
      return *this;
    }
    bool operator== (const iterator &o) const { return at == o.at; }
    bool operator!= (const iterator &o) const { return at != o.at; }

  private:
    const Recs *recs;
    std::size_t at;
  };

  std::size_t size () const { return spans.size (); }
  bool empty () const { return spans.empty (); }
  Rec operator[] (std::size_t i) const;
  // As [], but std::out_of_range past the end.
  Rec at (std::size_t i) const;
  // Record i's type as the file spells it, trimmed, without making it.
  std::string_view type (std::size_t i) const;
  iterator begin () const { return {this, 0}; }
  iterator end () const { return {this, spans.size ()}; }

private:
  friend struct Reader;
  // Set by the reader whose pairs the spans index.
  const Reader *from = nullptr;
  std::vector<Span> spans;
};

// What a file gave; Reader adds what reads it.
struct Contents
{
  struct Lay
  {
    std::string name;
    int colour = 7;
    std::string linetype;
    int lineweight = -3;
    bool visible = true;
    bool plot = true;
  };

  struct Blk
  {
    std::string name;
    double x = 0, y = 0;  // base point in drawing units
    Recs entities;
  };

  struct Grp
  {
    std::vector<std::string> handles;
    std::vector<Pair> xdata;
  };

  std::string path;
  std::string acadver = "AC1009";
  std::string codepage;
  double scale = 1.0;  // millimetres per drawing unit
  Recs entities;
  std::vector<Blk> blocks;
  std::vector<Grp> groups;
  std::vector<Lay> layers;
  std::vector<Pair> pairs;  // every pair of the file, up to its end marker
  Hooks hooks;
  // The texts the pairs' values view: the file's, then those kept.
  std::vector<std::shared_ptr<const std::string>> held;
  // Layer and linetype names decoded so far, by their text in the file:
  // records are made again and again, and decoding may call into Octave.
  mutable std::unordered_map<std::string, std::string> decoded;
  // The caller's name, which starts the warnings.
  std::string caller;
  // The iconv name of the code page once a text has needed it; empty when
  // iconv knows none, and texts are read as ANSI_1252.
  mutable std::optional<std::string> resolved;
};

// The records point back at their reader: it moves, it is not copied.
struct Reader : Contents
{
  Reader () = default;
  Reader (Reader &&o) noexcept : Contents (std::move (o)) { relink (); }
  Reader &operator= (Reader &&o) noexcept
  {
    Contents::operator= (std::move (o));
    relink ();
    return *this;
  }
  Reader (const Reader &) = delete;
  Reader &operator= (const Reader &) = delete;

  // Reads the file at path; throws failure with the finished message, which
  // starts with caller, as the warnings do.
  void load (const std::string &path, const std::string &caller);
  // The same from a file's bytes already in memory (path names it).
  void parse (const std::string &path, std::string text, const std::string &caller);

  // The record of a span of pairs, with its layer and linetype decoded.
  Rec record (Span s) const;
  // Valid UTF-8 always: texts of files before R2007 recoded from their
  // code page, "\U+XXXX" escapes resolved, what is still no UTF-8 as U+FFFD.
  std::string decode (const std::string &text) const;
  // A layer or linetype name decoded, each distinct one only once.
  std::string name (const std::string &text) const;
  // A view of text that lives as long as the Reader does.
  std::string_view keep (std::string text);

private:
  // The file's text as pairs of group code and value, up to its end marker.
  void tokenize (std::string_view text);
  // One section each, the pairs from a up to its ENDSEC at b.
  void readheader (std::size_t a, std::size_t b, int &units);
  void readtables (std::size_t a, std::size_t b);
  void readblocks (std::size_t a, std::size_t b);
  void readentities (std::size_t a, std::size_t b);
  void readobjects (std::size_t a, std::size_t b);
  // Millimetres per drawing unit from $INSUNITS, warning of a code DXF has not.
  void setscale (int units);
  // Block, layer and linetype names, and the names INSERTs and DIMENSIONs
  // give, as UTF-8.
  void decodenames ();
  void relink ();
  // The iconv name texts are recoded from (see resolved); the first call
  // warns when the file's code page is not known.
  const std::string &page () const;
};

// Millimetres per unit of an $INSUNITS code, or 0 when DXF defines none.
double unitscale (int code);

// "\U+XXXX" escapes (and surrogate pairs of them) to UTF-8; a surrogate
// without its partner as U+FFFD.
std::string unescape (const std::string &text);

// The name iconv knows a $DWGCODEPAGE by: "ANSI_1252" and "DOS850" as
// "CP1252" and "CP850", "ISO8859-1" as "ISO-8859-1" and the others DXF
// writers use; any other name upper-cased as it stands.
std::string iconvname (std::string_view declared);

}

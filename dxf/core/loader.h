// Loading one ASCII DXF file into the reader's collections: header
// variables, layers, blocks, entities and the groups the package wrote.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

struct Reader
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
    std::vector<Rec> entities;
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
  std::vector<Rec> entities;
  std::vector<Blk> blocks;
  std::vector<Grp> groups;
  std::vector<Lay> layers;
  std::vector<Pair> pairs;  // every pair of the file, up to its end marker
  Hooks hooks;
  // The texts the pairs' values view: the file's, then those kept.
  std::vector<std::shared_ptr<const std::string>> held;

  // Reads the file at path; throws failure with the finished message, which
  // starts with caller, as the warnings do.
  void load (const std::string &path, const std::string &caller);
  // The same from a file's bytes already in memory (path names it).
  void parse (const std::string &path, std::string text, const std::string &caller);

  std::vector<Rec> records (std::size_t a, std::size_t b) const;
  std::string decode (const std::string &text) const;
  // A view of text that lives as long as the Reader does.
  std::string_view keep (std::string text);
};

// Millimetres per unit of an $INSUNITS code, or 0 when DXF defines none.
double unitscale (int code);

// "\U+XXXX" escapes (and surrogate pairs of them) to UTF-8.
std::string unescape (const std::string &text);

}

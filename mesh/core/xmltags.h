// A flat scan of an XML text into its tags, handed over one at a time: no
// document tree, no checks of form; character data is skipped.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mesh {

struct xmltag
{
  std::string name;  // local name: up to the first colon dropped
  // Local names and decoded values; a name occurs once, the later value won.
  std::vector<std::pair<std::string, std::string>> attrs;
  bool close = false;  // </name>
  bool empty = false;  // <name/>
};

// The value of the attribute, or nullptr.
const std::string *attrof (const xmltag &tag, const char *name);

// A tag as it stands in the text: its local name, and each attribute's
// local name and undecoded value in the order written, repeats kept.
struct xmlspan
{
  const char *p, *end;
};
struct xmlraw
{
  xmlspan name;
  std::vector<std::pair<xmlspan, xmlspan>> attrs;
  bool close = false;
  bool empty = false;
};

// Calls each for every tag in document order, without copying or decoding
// anything; the spans point into text. The tag is reused between calls.
void xmlscan (const std::string &text, const std::function<void (const xmlraw &)> &each);
void xmlscan (const char *p, const char *end, const std::function<void (const xmlraw &)> &each);

// The scan of xmlscan over a text that arrives in pieces: the same tags in
// the same order, while only the unfinished end of the text is held.
class xmlstream
{
public:
  // The text is scanned each time its unscanned part reaches least bytes,
  // or twice what was left unfinished; only tests lower it.
  explicit xmlstream (std::function<void (const xmlraw &)> each, std::size_t least = 1 << 20);
  void feed (const char *p, std::size_t n);
  // The text has ended.
  void finish ();

private:
  std::function<void (const xmlraw &)> each;
  std::string window;
  std::size_t least, next;  // next: the window's size at which it is scanned
  xmlraw tag;
};

// The tag of raw: values decoded, the later of repeated names kept.
void xmlcook (const xmlraw &raw, xmltag &tag);

// Calls each for every tag in document order. The tag is reused between
// calls: copy what must outlive the call.
void xmltags (const std::string &text, const std::function<void (const xmltag &)> &each);

// The value of digit c in base (at most 16), or -1.
int digit (char c, int base);

// The value with its entity and character references decoded.
std::string xmldecoded (const char *p, const char *end);

}

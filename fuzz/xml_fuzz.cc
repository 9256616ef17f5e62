// The flat tag scan of XML texts, and the decoding of every value.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzzing.h"
#include "xmltags.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const std::string text (reinterpret_cast<const char *> (data), size);
  std::size_t tags = 0;
  mesh::xmltags (text, [&] (const mesh::xmltag &t) {
    tags++;
    for (const auto &[name, value] : t.attrs)
      claim (name.find ('\0') != name.npos || mesh::attrof (t, name.c_str ()) != nullptr);
  });
  // Every tag opens with '<'.
  claim (tags <= size);
  // Fed in pieces (their size from the first byte), the scan gives the
  // raw tags of the whole.
  auto raw = [] (std::vector<std::string> &out) {
    return [&out] (const mesh::xmlraw &t) {
      std::string s (t.name.p, t.name.end);
      s += t.close ? "/c" : "";
      s += t.empty ? "/e" : "";
      for (const auto &[n, v] : t.attrs)
        s += '\0' + std::string (n.p, n.end) + '\0' + std::string (v.p, v.end);
      out.push_back (s);
    };
  };
  std::vector<std::string> whole, pieces;
  mesh::xmlscan (text, raw (whole));
  const std::size_t piece = size > 0 ? 1 + data[0] % 16 : 1;
  mesh::xmlstream stream (raw (pieces), piece);
  for (std::size_t i = 0; i < size; i += piece)
    stream.feed (text.data () + i, std::min (piece, size - i));
  stream.finish ();
  claim (pieces == whole);
  mesh::xmldecoded (text.data (), text.data () + text.size ());
  return 0;
}

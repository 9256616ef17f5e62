// The flat tag scan of XML texts, and the decoding of every value.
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
  mesh::xmldecoded (text.data (), text.data () + text.size ());
  return 0;
}

// 3MF model parts: the bytes up to the first NUL are the root model of a
// sound package, those after it a second model part, so that the fuzzer
// mutates the XML instead of the archive around it.
#include "fuzzing.h"
#include "model3mf.h"
#include "weld.h"
#include "zip.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size)
{
  const halves in = splitnul (data, size);
  const std::string root (in.before), other (in.after);
  const std::string package = mesh::writezip (
    {{"[Content_Types].xml",
      "<?xml version=\"1.0\"?><Types><Default Extension=\"model\" "
      "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/></Types>"},
     {"_rels/.rels",
      "<?xml version=\"1.0\"?><Relationships><Relationship Target=\"/3D/3dmodel.model\" "
      "Id=\"r0\" Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/"
      "3dmodel\"/></Relationships>"},
     {"3D/3dmodel.model", root},
     {"3D/other.model", other}},
    caller);
  refused ([&] { mesh::weld (mesh::read3mfbytes (package, caller), 0); });
  return 0;
}

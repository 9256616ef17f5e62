// Loaded into the viewer by its test (LD_PRELOAD) in place of Open
// CASCADE's binary shape reader: the second shape read crashes with a wild
// write, as a fault inside the real reader would; every other read is the
// real one. The test sees how the viewer answers a signal while it reads.
#include <dlfcn.h>

#include <BinTools.hxx>

namespace {

using reader = void (*) (TopoDS_Shape &, Standard_IStream &, const Message_ProgressRange &);

int reads = 0;
volatile int *volatile nowhere = nullptr;

}

void BinTools::Read (TopoDS_Shape &shape, Standard_IStream &in, const Message_ProgressRange &range)
{
  if (++reads == 2)
    *nowhere = 1;
  static const reader real = reinterpret_cast<reader> (
    dlsym (RTLD_NEXT, "_ZN8BinTools4ReadER12TopoDS_ShapeRSiRK21Message_ProgressRange"));
  real (shape, in, range);
}

// A wall probe: the shared part's header, which every DXF library sees.
#include "frames.h"

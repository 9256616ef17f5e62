// A wall probe: compiled with one library's include folders, it compiles only
// where the writer's headers are meant to be seen.
#include "writer.h"

// A wall probe: compiled with one library's include folders, it compiles only
// where the reader's headers are meant to be seen.
#include "loader.h"

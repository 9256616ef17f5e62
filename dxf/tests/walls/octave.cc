// A wall probe: compiled with one library's include folders, it compiles only
// where Octave's headers are meant to be seen.
#include <octave/oct.h>

// Work that Open CASCADE gives no way to stop, run where it can be stopped.
#pragma once

#include <functional>
#include <string>

#include "combine.h"

namespace solid {

// Runs work in a child process and returns its outcome. The parent waits on
// the child's pipe, looking at the break test, and kills the child as soon
// as a stop is asked, so a call that takes no progress range (the fillet's
// and chamfer's builders) still answers Ctrl-C. A failure the work throws
// comes back as it was; a child that dies (a crash deep in an algorithm, or
// its memory) ends the command with "CALLER: WORDS" instead of the session.
outcome apart (const std::function<outcome ()> &work, const std::string &caller, const char *words);

}

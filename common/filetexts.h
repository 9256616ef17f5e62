// How file names and file results are worded in messages, the same in every
// plug-in.
#pragma once

#include <string>
#include <string_view>

// A file name as a message shows it: a NUL byte is shown as \0, so the name
// is never cut short where the system was handed it whole.
std::string shownpath (std::string_view path);

// Writes bytes as the whole file at path (see writewhole); a failure leaves
// as "CALLER: cannot open 'FILE' for writing." when the target cannot be
// opened or is not a regular file, else "CALLER: cannot write 'FILE'.".
void putwhole (const std::string &path, std::string_view bytes, const std::string &caller);

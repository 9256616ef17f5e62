// UTF-8 as both wings need it: every text the reader returns is valid UTF-8,
// and the writer refuses text that is not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "validutf8.h"

namespace dxf {

// Appends code point cp as UTF-8; a surrogate or a value past U+10FFFF,
// which UTF-8 cannot hold, as the replacement character.
void pututf8 (std::string &out, unsigned long cp);

// text with each byte that starts no well-formed sequence replaced by the
// replacement character; text itself when it is valid.
std::string mendutf8 (std::string text);

// Whether a "\U+hhhh" escape starts at t[i], as readers take one; its
// value in v. The writer escapes a backslash that would start one.
bool escapeat (std::string_view t, std::size_t i, unsigned &v);

}

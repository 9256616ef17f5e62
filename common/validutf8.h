// Well-formed UTF-8, as every reader returns and every writer checks it.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[i] (shortest form,
// no surrogate, at most U+10FFFF), or 0 when none starts there.
std::size_t utf8at (std::string_view text, std::size_t i);

bool validutf8 (std::string_view text);

// MTEXT markup to plain text.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// Paragraphs, line breaks and hard blanks become blanks, stacked fractions
// "a/b", escaped braces and backslashes themselves; braces, switches and
// codes with values (up to their ";") go. Trimmed.
std::string mtextplain (std::string_view text);

}

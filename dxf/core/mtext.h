// MTEXT markup to plain text, and the text of TEXT and MTEXT records.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

struct Reader;
struct Rec;

// Paragraphs, line breaks and hard blanks become blanks, stacked fractions
// "a/b", escaped braces and backslashes themselves; braces, switches and
// codes with values (up to their ";") go. Trimmed.
std::string mtextplain (std::string_view text);

// The text of a TEXT record (code 1), or of an MTEXT record (its code 3
// pieces and code 1 joined) as plain text; decoded as the reader's file.
std::string entitytext (const Reader &rd, const Rec &r);

}

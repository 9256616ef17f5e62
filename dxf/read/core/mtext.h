// MTEXT markup to plain text, and the text of TEXT and MTEXT records.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

struct Reader;
struct Rec;

// Paragraphs, columns, line breaks and hard blanks become blanks, stacked
// fractions "a/b", escaped braces and backslashes themselves; braces,
// switches and codes with values go, each up to the end of its value and
// its ";" when it has one. A code of unknown letter stays as it stands, and
// no code takes the text after it. Trimmed.
std::string mtextplain (std::string_view text);

// Caret notation ("^J", "^I", "^[", "^?") to the control characters it
// stands for; "^ " is the caret itself.
std::string careted (std::string_view text);

// The text of a TEXT record (code 1), or of an MTEXT record (its code 3
// pieces and code 1 joined) as plain text; decoded as the reader's file,
// carets included.
std::string entitytext (const Reader &rd, const Rec &r);

}

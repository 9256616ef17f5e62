// Numbers and names as the DXF reader takes them from value lines: C-style
// prefixes (leading blanks skipped, reading stops at the first character
// that does not fit), but saturating instead of undefined on overflow.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// The value line without blanks, tabs and carriage returns at both ends.
std::string trim (std::string_view text);
std::string_view trimmed (std::string_view text);

// atoi: 0 when no digits start the text; clamps to the 32-bit range.
int readint (std::string_view text);

// strtod (through readnumber): sets x and returns true when a number starts
// the text.
bool readnum (std::string_view text, double &x);

// A double truncated toward zero into the 32-bit range: NaN gives 0,
// infinities and huge values the nearest bound. Every double that becomes
// an integer in the reader goes through here.
int toint (double x);

// A group-code line: an optional sign, then digits, nothing else once
// trimmed, and within the 32-bit range.
bool readcode (std::string_view line, int &code);

}

// Group-code lines of an ASCII DXF file, number text and the \U+XXXX escape
// form of non-ASCII text.
#pragma once

#include <string>
#include <string_view>

#include "types.h"

namespace dxf {

// Why a free text cannot be written.
enum class fault : unsigned char {
  none,
  control,  // a line break or another control character
  notutf8,  // bytes that are not UTF-8
};

// Groups as they will be written: their code and value lines, free text
// escaped as put escapes it, in one text, so that a value costs no
// allocation of its own. A free text that cannot be written is only marked
// here and refused when the groups are written, as put refuses it.
struct Groups
{
  std::string text;
  fault refused = fault::none;  // the first free text that cannot be written

  bool empty () const { return text.empty (); }
};

// Thrown by put for free text it cannot write; the composer of the file
// words it under the caller's name (Writer::text).
struct unwritable
{
  fault why;
};

// Thrown by fmtnum for NaN and the infinities, which DXF cannot store (other
// readers take the texts "nan" and "inf" for numbers); worded as nonfinitetext
// under the caller's name.
struct nonfinite
{ };

extern const char nonfinitetext[];

// Appends the code line ("%3d") and the value line. Free text under the codes
// 1, 2, 3, 6, 7 and 8 must be UTF-8 without control characters (else
// unwritable, and out is left as it was); under 2, 3, 6, 7 and 8 it is
// escaped on the way out.
void put (std::string &out, int code, std::string_view value);

// Why put refuses this value under this code, or fault::none.
fault refused (int code, std::string_view value);

// put without the refusal: appends whatever value holds.
void compose (std::string &out, int code, std::string_view value);

// The groups (code, x), (code + 10, y), (code + 20, z).
void putp (std::string &out, int code, V3 p);

// "%.15g" with ".0" appended where the text would read as an integer;
// magnitudes below 1e-14 are "0.0"; NaN and the infinities throw nonfinite.
std::string fmtnum (double x);

// The room numtext needs.
constexpr int numroom = 32;

// fmtnum into buf, of numroom characters at least; the length.
int numtext (char *buf, double x);

// UTF-8 to pure ASCII: code points from 0x80 up become "\U+%04X" (surrogate
// pairs above 0xFFFF); bytes that start no sequence become "?". A backslash
// that would read as the start of such an escape is one itself, "\U+005C".
std::string encodetext (std::string_view text);

// Text as a TEXT entity stores it, where readers take a caret and the
// character after it for one character: a control character as its caret
// code ("^J" a line feed, "^?" DEL), a caret itself as "^ ".
std::string caretcoded (std::string_view text);

// encodetext appended to out.
void appendencoded (std::string &out, std::string_view text);

}

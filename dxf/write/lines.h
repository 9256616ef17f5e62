// Group-code lines of an ASCII DXF file, number text and the \U+XXXX escape
// form of non-ASCII text.
#pragma once

#include <string>
#include <string_view>

#include "types.h"

namespace dxf {

// Groups as they will be written: their code and value lines, free text
// escaped as put escapes it, in one text, so that a value costs no
// allocation of its own. A free text that holds a control character is only
// marked here and refused when the groups are written, as put refuses it.
struct Groups
{
  std::string text;
  bool control = false;  // some free text holds a control character

  bool empty () const { return text.empty (); }
};

// Thrown by put for free text that holds a control character; the composer
// of the file words it under the caller's name (Writer::text).
struct controlchar
{ };

// Thrown by fmtnum for NaN and the infinities, which DXF cannot store (other
// readers take the texts "nan" and "inf" for numbers); worded as nonfinitetext
// under the caller's name.
struct nonfinite
{ };

extern const char nonfinitetext[];

// Appends the code line ("%3d") and the value line. Free text under the codes
// 1, 2, 3, 6, 7 and 8 must hold no control character (else controlchar, and
// out is left as it was); under 2, 3, 6, 7 and 8 it is escaped on the way out.
void put (std::string &out, int code, std::string_view value);

// Whether put refuses this value under this code.
bool refused (int code, std::string_view value);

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
// pairs above 0xFFFF); bytes that start no sequence become "?".
std::string encodetext (std::string_view text);

// encodetext appended to out.
void appendencoded (std::string &out, std::string_view text);

}

// Every line the viewer writes: the text, one line feed, a flush. Output goes
// through C stdio only, to the stream chosen at start-up.
#pragma once

#include <Standard_Failure.hxx>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

void replyinto (std::FILE *out);
void reply (std::string_view text);
void replybytes (const unsigned char *p, std::size_t n);
void replyflush ();

// The text of an "error " line: one line, never empty.
std::string failuretext (const Standard_Failure &e);

// " %.17g %.17g %.17g"
std::string num (double x, double y, double z);

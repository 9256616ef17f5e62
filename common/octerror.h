// The Octave layer's refusal under its caller's name: error ("%s", text) of
// what callersays gives, so a foreign text never becomes a format.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include <octave/oct.h>

#include "reporting.h"

[[noreturn]] inline void callererror (std::string_view caller, const char *fmt, ...)
  __attribute__ ((format (printf, 2, 3)));

[[noreturn]] inline void callererror (std::string_view caller, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  const std::string text = vcallersays (caller, fmt, ap);
  va_end (ap);
  error ("%s", text.c_str ());
}

// A stream buffer that takes every byte and keeps none: put in place of a
// console stream that a library writes to behind our back.
#pragma once

#include <streambuf>

struct discard : std::streambuf
{
  int overflow (int c) override { return traits_type::not_eof (c); }
  std::streamsize xsputn (const char *, std::streamsize n) override { return n; }
};

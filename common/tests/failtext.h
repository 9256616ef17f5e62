// The text a call fails with, so that tables of cases can hold the expected
// message, or the text none stands for no failure, in one column.
#pragma once

#include <string>

#include "reporting.h"

template <typename F>
std::string failtext (F &&f, const char *none = "(no failure)")
{
  try
    {
      f ();
    }
  catch (const failure &e)
    {
      return e.what ();
    }
  return none;
}

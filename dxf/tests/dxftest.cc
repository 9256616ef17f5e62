// __dxftest__: a test-only module that runs the plug-in's own dispatch and
// guard on commands that throw what a command might, and reads objects with
// the plug-in's property routines. Never shipped.
#include <new>
#include <stdexcept>
#include <string>

#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/quit.h>

#include "dispatch.h"
#include "failure.h"
#include "package.h"

namespace {

// Every command takes its caller name as its last argument, as those of
// __dxf__ do.
octave_value_list nothing (const arglist &, const std::string &)
{
  return {};
}

octave_value_list length (const arglist &, const std::string &)
{
  throw std::length_error ("vector::_M_default_append");
}

octave_value_list failure (const arglist &, const std::string &caller)
{
  throw dxf::failure (dxf::said (caller, "a text or name holds a line break or another "
                                         "control character, which DXF cannot store."));
}

octave_value_list alloc (const arglist &, const std::string &)
{
  throw std::bad_alloc ();
}

octave_value_list interrupt (const arglist &, const std::string &)
{
  throw octave::interrupt_exception ();
}

octave_value_list octerror (const arglist &, const std::string &)
{
  error ("inner: %s", "Octave's own");
}

octave_value_list foreign (const arglist &, const std::string &)
{
  throw 42;
}

// "prop", OBJ, NAME, CALLER
octave_value_list getprop (const arglist &args, const std::string &)
{
  return ovl (prop (args (1), args (2).string_value ()));
}

// "setprop", OBJ, NAME, VALUE, CALLER
octave_value_list putprop (const arglist &args, const std::string &)
{
  return ovl (setprop (args (1), args (2).string_value (), args (3)));
}

// "ucsframe", UCS, CALLER
octave_value_list frame (const arglist &args, const std::string &)
{
  const dxf::Frame f = ucsframe (args (1));
  Matrix m (4, 3);
  const dxf::V3 rows[] = {f.origin, f.xaxis, f.yaxis, f.normal};
  for (int i = 0; i < 4; i++)
    {
      m (i, 0) = rows[i].x;
      m (i, 1) = rows[i].y;
      m (i, 2) = rows[i].z;
    }
  return ovl (m);
}

const cmdrow table[] = {
  {"nothing", atleast (1), nothing},     {"length", {1, 2}, length},
  {"failure", atleast (1), failure},     {"alloc", atleast (1), alloc},
  {"interrupt", atleast (1), interrupt}, {"octave", atleast (1), octerror},
  {"foreign", atleast (1), foreign},     {"prop", exactly (4), getprop},
  {"setprop", exactly (5), putprop},     {"ucsframe", exactly (3), frame},
};

}

DEFUN_DLD (__dxftest__, args, , "Test module of __dxf__.")
{
  // "probe", WORD, ...: what leaves dispatch for WORD, caught before Octave sees it.
  if (args.length () >= 2 && args (0).is_string () && args (0).string_value () == "probe")
    {
      const octave_value_list rest = args.slice (1, args.length () - 1);
      try
        {
          enter (rest, dxfpolicy, table);
          return ovl ("nothing", "");
        }
      catch (const octave::execution_exception &e)
        {
          octave::interpreter::the_interpreter ()->recover_from_exception ();
          return ovl ("error", e.message ());
        }
      catch (const octave::interrupt_exception &)
        {
          return ovl ("interrupt", "");
        }
      catch (const octave::exit_exception &)
        {
          return ovl ("exit", "");
        }
      catch (const std::bad_alloc &)
        {
          return ovl ("bad_alloc", "");
        }
      catch (const std::exception &e)
        {
          return ovl ("std", e.what ());
        }
      catch (...)
        {
          return ovl ("foreign", "");
        }
    }
  return enter (args, dxfpolicy, table);
}

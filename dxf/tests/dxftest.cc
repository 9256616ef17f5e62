// __dxftest__: a test-only module that runs the plug-in's own dispatch and
// guard on commands that throw what a command might, and reads objects with
// the plug-in's property routines. Never shipped.
#include <new>
#include <stdexcept>
#include <string>

#include <octave/oct.h>
#include <octave/interpreter.h>
#include <octave/quit.h>

#include "entry.h"
#include "failure.h"
#include "props.h"

namespace {

void setcaller (const octave_value_list &args, octave_value_list &)
{
  dxf::g_caller = args(1).string_value ();
}

void length (const octave_value_list &args, octave_value_list &)
{
  if (args.length () > 1)
    dxf::g_caller = args(1).string_value ();
  throw std::length_error ("vector::_M_default_append");
}

void failure (const octave_value_list &, octave_value_list &)
{
  throw dxf::failure (dxf::said ("a text or name holds a line break or another control "
                                 "character, which DXF cannot store."));
}

void alloc (const octave_value_list &, octave_value_list &) { throw std::bad_alloc (); }
void interrupt (const octave_value_list &, octave_value_list &) { throw octave::interrupt_exception (); }
void octerror (const octave_value_list &, octave_value_list &) { error ("inner: %s", "Octave's own"); }
void foreign (const octave_value_list &, octave_value_list &) { throw 42; }

void getprop (const octave_value_list &args, octave_value_list &out)
{
  out(0) = prop (args(1), args(2).string_value ());
}

void frame (const octave_value_list &args, octave_value_list &out)
{
  const dxf::Frame f = ucsframe (args(1));
  Matrix m (4, 3);
  const dxf::V3 rows[] = {f.origin, f.xaxis, f.yaxis, f.normal};
  for (int i = 0; i < 4; i++)
    {
      m(i, 0) = rows[i].x;
      m(i, 1) = rows[i].y;
      m(i, 2) = rows[i].z;
    }
  out(0) = m;
}

const cmdrow table[] = {
  {"setcaller", setcaller}, {"length", length}, {"failure", failure}, {"alloc", alloc},
  {"interrupt", interrupt}, {"octave", octerror}, {"foreign", foreign},
  {"prop", getprop}, {"ucsframe", frame},
};

}

DEFUN_DLD (__dxftest__, args, , "Test module of __dxf__.")
{
  // "probe", WORD, ...: what leaves dispatch for WORD, caught before Octave sees it.
  if (args.length () >= 2 && args(0).is_string () && args(0).string_value () == "probe")
    {
      const octave_value_list rest = args.slice (1, args.length () - 1);
      try
        {
          dispatch (rest, table);
          return ovl ("nothing", "");
        }
      catch (const octave::execution_exception &e)
        {
          octave::interpreter::the_interpreter ()->recover_from_exception ();
          return ovl ("error", e.message ());
        }
      catch (const octave::interrupt_exception &) { return ovl ("interrupt", ""); }
      catch (const octave::exit_exception &) { return ovl ("exit", ""); }
      catch (const std::bad_alloc &) { return ovl ("bad_alloc", ""); }
      catch (const std::exception &e) { return ovl ("std", e.what ()); }
      catch (...) { return ovl ("foreign", ""); }
    }
  return dispatch (args, table);
}

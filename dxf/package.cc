#include "package.h"

#include <algorithm>
#include <list>
#include <vector>

#include <octave/cdef-class.h>
#include <octave/cdef-object.h>
#include <octave/cdef-property.h>
#include <octave/ov-classdef.h>

namespace {

// Whether obj.name of a classdef object is the value stored in it, as
// subsref would return it: no subsref or method of that name in the class,
// a public, neither constant nor dependent property without a get method.
// Reading the stored value then skips subsref's argument lists and access
// checks, which cost far more than the read.
bool plain (octave::cdef_class &cls, const std::string &name)
{
  if (cls.find_method ("subsref").ok () || cls.find_method (name).ok ())
    return false;
  const octave::cdef_property p = cls.find_property (name);
  if (! p.ok ())
    return false;
  const octave_value access = p.get ("GetAccess");
  return access.is_string () && access.string_value () == "public" && p.get ("GetMethod").isempty ()
         && ! p.get ("Dependent").is_true () && ! p.get ("Constant").is_true ();
}

// The answers of plain for the few classes and names asked. Each entry holds
// its class, so a class cleared and defined anew is a new entry. Never
// freed: the entries must not outlive the interpreter's classes.
struct Known
{
  octave::cdef_class cls;
  std::string name;
  bool plain;
};

std::vector<Known> &known ()
{
  static std::vector<Known> *k = new std::vector<Known>;
  return *k;
}

bool stored (const octave_value &obj, const std::string &name, octave_value &out)
{
  if (! obj.is_classdef_object () || obj.numel () != 1)
    return false;
  const octave::cdef_object o = obj.classdef_object_value ()->get_object ();
  if (! o.is_constructed ())
    return false;
  octave::cdef_class cls = o.get_class ();
  std::vector<Known> &k = known ();
  auto at = std::find_if (k.begin (), k.end (),
                          [&] (const Known &e) { return e.cls == cls && e.name == name; });
  if (at == k.end ())
    {
      if (k.size () >= 256)
        k.clear ();
      k.push_back ({cls, name, plain (cls, name)});
      at = k.end () - 1;
    }
  if (! at->plain)
    return false;
  out = o.get (name);
  return true;
}

}

octave_value prop (const octave_value &obj, const std::string &name)
{
  octave_value v;
  if (stored (obj, name, v))
    return v;
  // subsref is not const: work on a copy, never on the caller's value.
  octave_value self = obj;
  std::list<octave_value_list> idx;
  idx.push_back (octave_value_list (octave_value (name)));
  return self.subsref (".", idx);
}

octave_value setprop (const octave_value &obj, const std::string &name, const octave_value &value)
{
  octave_value self = obj;
  std::list<octave_value_list> idx;
  idx.push_back (octave_value_list (octave_value (name)));
  self.assign (octave_value::op_asn_eq, ".", idx, value);
  return self;
}

namespace {

// x the first element, y and z from row 1 when the matrix has the columns.
dxf::V3 row (const octave_value &v)
{
  const Matrix m = v.matrix_value ();
  dxf::V3 p;
  if (m.numel () == 0)
    return p;
  p.x = m (0);
  if (m.columns () >= 2)
    p.y = m (0, 1);
  if (m.columns () >= 3)
    p.z = m (0, 2);
  return p;
}

}

dxf::Frame ucsframe (const octave_value &ucs)
{
  // Objects made alike share one frame object: the frame last read is read
  // again only for another object. One held copy keeps its value object
  // from changing or going; a handle object can change under the same
  // value, so it is always read.
  struct Last
  {
    octave_value ucs;
    dxf::Frame f;
  };
  static Last *last = new Last;  // never freed: must not outlive the interpreter
  const bool value =
    ucs.is_classdef_object () && ucs.classdef_object_value ()->get_object ().is_value_object ();
  if (value && ucs.internal_rep () == last->ucs.internal_rep ())
    return last->f;
  dxf::Frame f;
  f.origin = row (prop (ucs, "Origin"));
  f.xaxis = row (prop (ucs, "XAxis"));
  f.yaxis = row (prop (ucs, "YAxis"));
  f.normal = row (prop (ucs, "Normal"));
  if (value)
    *last = {ucs, f};
  return f;
}

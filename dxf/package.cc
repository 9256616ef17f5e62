#include "package.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include <octave/cdef-class.h>
#include <octave/cdef-object.h>
#include <octave/cdef-property.h>
#include <octave/cdef-utils.h>
#include <octave/interpreter.h>
#include <octave/ov-classdef.h>
#include <octave/parse.h>

namespace {

// The process-wide caches, all built on the interpreter's classdef objects:
//  - known: whether a property of a class can be read as stored (plain);
//  - last: the frame of the geom.UCS value object read last (objects made
//    alike share one frame object, so it is mostly read again);
//  - shared: the world geom.UCS and a polyline made by the constructor to
//    copy, while a Sharing lives.
// They are safe because each entry holds the class or object it answers
// for: a class cleared and defined anew, or another object, is another key;
// last and the polyline to copy are value objects, which cannot change under
// a held copy. shared is dropped with its Sharing at the end of one command; known is
// emptied when it reaches 256 entries; known and last are never freed, as
// they must not outlive the interpreter's classes at exit.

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

struct Last
{
  octave_value ucs;
  dxf::Frame f;
};

Last *lastucs ()
{
  static Last *last = new Last;
  return last;
}

// A constructor call costs far more than copying an object the constructor
// made and setting two properties. The copy is used only when the class is a
// value class and a trial shows that the constructor keeps V and the frame
// as given and makes nothing else from them.
struct Proto
{
  bool tried = false;
  octave_value made;  // undefined: call the constructor every time
};

struct Shared
{
  octave_value world;
  Proto polyline[3];  // Closed not given, false, true
};

Shared *shared = nullptr;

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
  const bool value =
    ucs.is_classdef_object () && ucs.classdef_object_value ()->get_object ().is_value_object ();
  Last *last = lastucs ();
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

octave_value_list calls (const std::string &name, const octave_value_list &args, int nout)
{
  return octave::feval (name, args, nout);
}

octave_value call (const std::string &name, const octave_value_list &args)
{
  const octave_value_list r = octave::feval (name, args, 1);
  return r.length () > 0 ? r (0) : octave_value ();
}

octave_value callstatic (const std::string &name, const octave_value_list &args)
{
  const octave_value h = call ("str2func", ovl (name));
  const octave_value_list r = octave::feval (h, args, 1);
  return r.length () > 0 ? r (0) : octave_value ();
}

octave_value drawcall (const std::string &method, const octave_value &d,
                       const octave_value_list &args)
{
  octave_value_list all (args.length () + 1);
  all (0) = d;
  for (octave_idx_type i = 0; i < args.length (); i++)
    all (i + 1) = args (i);
  return call (method, all);
}

void recover ()
{
  octave::interpreter::the_interpreter ()->recover_from_exception ();
}

namespace {

octave_value_list polyargs (const Matrix &v, int closed, const octave_value &ucs)
{
  if (closed < 0)
    return ovl (v, "UCS", ucs);
  return ovl (v, "Closed", closed != 0, "UCS", ucs);
}

octave_value copyset (const octave_value &proto, const Matrix &v, const octave_value &ucs)
{
  octave::cdef_object o = proto.classdef_object_value ()->get_object ().copy ();
  o.put ("Vertices", v);
  o.put ("UCS", ucs);
  return octave::to_ov (o);
}

bool valueobject (const octave_value &x)
{
  if (! x.is_classdef_object () || x.numel () != 1)
    return false;
  const octave::cdef_object o = x.classdef_object_value ()->get_object ();
  return o.is_value_object () && o.is_constructed ();
}

bool same (const octave_value &a, const octave_value &b)
{
  return call ("isequal", ovl (a, b)).is_true ();
}

// The first object of its kind by the constructor; the trial decides
// whether the next ones may be copies of it.
octave_value firstpolyline (Proto &p, const Matrix &v, int closed, const octave_value &ucs)
{
  p.tried = true;
  const octave_value obj = call ("geom.Polyline", polyargs (v, closed, ucs));
  try
    {
      if (! valueobject (obj))
        return obj;
      Matrix w (v.rows (), v.columns ());
      for (octave_idx_type i = 0; i < v.numel (); i++)
        w (i) = 2 * v (i) + 1;
      const octave_value made = call ("geom.Polyline", polyargs (w, closed, ucs));
      if (same (copyset (obj, w, ucs), made) && same (copyset (made, v, ucs), obj))
        p.made = obj;
    }
  catch (const octave::execution_exception &)
    {
      recover ();
    }
  return obj;
}

Matrix rowof (dxf::V3 v)
{
  Matrix m (1, 3);
  m (0) = v.x;
  m (1) = v.y;
  m (2) = v.z;
  return m;
}

}

octave_value ucsobject (const dxf::Frame &f)
{
  const dxf::V3 o = f.origin;
  if (std::fabs (o.x) + std::fabs (o.y) + std::fabs (o.z) == 0 && f.xaxis.x == 1 && f.normal.z == 1
      && f.yaxis.y == 1)
    {
      if (! shared)
        return call ("geom.UCS", octave_value_list ());
      if (shared->world.is_undefined ())
        shared->world = call ("geom.UCS", octave_value_list ());
      return shared->world;
    }
  return call ("geom.UCS", ovl (rowof (f.normal), rowof (o), rowof (o + f.xaxis)));
}

octave_value polylineobject (const Matrix &v, int closed, const octave_value &ucs)
{
  if (! shared)
    return call ("geom.Polyline", polyargs (v, closed, ucs));
  Proto &p = shared->polyline[closed < 0 ? 0 : closed ? 2 : 1];
  if (! p.tried)
    return firstpolyline (p, v, closed, ucs);
  if (p.made.is_undefined ())
    return call ("geom.Polyline", polyargs (v, closed, ucs));
  return copyset (p.made, v, ucs);
}

Sharing::Sharing ()
{
  shared = new Shared;
}

Sharing::~Sharing ()
{
  delete shared;
  shared = nullptr;
}

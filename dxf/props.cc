#include "props.h"

#include <list>

octave_value prop (const octave_value &obj, const std::string &name)
{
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
  dxf::Frame f;
  f.origin = row (prop (ucs, "Origin"));
  f.xaxis = row (prop (ucs, "XAxis"));
  f.yaxis = row (prop (ucs, "YAxis"));
  f.normal = row (prop (ucs, "Normal"));
  return f;
}

// Small shapes the solid tests build alike.
#pragma once

#include <initializer_list>

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

// The closed polygon through points, in order.
inline TopoDS_Wire polygon (std::initializer_list<gp_Pnt> points)
{
  BRepBuilderAPI_MakePolygon p;
  for (const gp_Pnt &q : points)
    p.Add (q);
  p.Close ();
  return p.Wire ();
}

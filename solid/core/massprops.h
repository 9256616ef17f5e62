// Volume, centre of mass and area of a shape. Faces on surfaces of
// revolution or extrusion whose basis curve is not smooth everywhere are
// split at its continuity breaks first: Gauss integration across such a
// break loses accuracy in the fourth digit.
#pragma once

#include <array>

#include <GProp_GProps.hxx>
#include <ShapeUpgrade_SplitSurface.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace solid {

// Splits a surface of revolution or extrusion at the interior interval
// bounds of its continuity; any other surface is left whole.
class knotsplit : public ShapeUpgrade_SplitSurface
{
public:
  void Compute (const Standard_Boolean segment = Standard_True) override;
};

// A face on a surface of revolution or extrusion that is not smooth
// throughout its parameter range.
bool swept (const TopoDS_Face &face);

// Volume (and, with centre, the centre of mass) of a shape; open shells
// are integrated too.
GProp_GProps volumeprops (const TopoDS_Shape &shape, bool centre, double tolerance);

// The centre of mass, or three NaN when the volume is not positive.
std::array<double, 3> centroid (const TopoDS_Shape &shape, double tolerance);

// Sum of the areas of every face occurrence: a face met twice counts twice.
double area (const TopoDS_Shape &shape);

}

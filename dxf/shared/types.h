// Points, frames and planar vertices shared by the DXF writer and reader.
#pragma once

#include <cmath>

namespace dxf {

struct V3
{
  double x = 0, y = 0, z = 0;
};

inline V3 operator+ (V3 a, V3 b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator- (V3 a, V3 b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator* (double s, V3 a)
{
  return {s * a.x, s * a.y, s * a.z};
}
inline V3 operator/ (V3 a, double s)
{
  return {a.x / s, a.y / s, a.z / s};
}
inline double dot (V3 a, V3 b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross (V3 a, V3 b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm (V3 a)
{
  return std::sqrt (dot (a, a));
}

// A point (x, y, z) of the frame lies at origin + x xaxis + y yaxis + z normal.
struct Frame
{
  V3 origin, xaxis, yaxis, normal;
};

// One planar polyline vertex; bulge is that of the segment to the next one.
struct PV
{
  double x = 0, y = 0, bulge = 0;
};

}

/*
 * Turns a DIMENSION record into the method name, points and numbers of one drawing call. dimcall
 * scales the definition points, drops z and picks a branch by the kind in group 70. A branch that
 * divides by a length or cross product first throws Bad for degenerate points.
 */
#include "dimensions.h"

#include <cmath>

#include "entities.h"
#include "scan.h"

namespace dxf {

namespace {

struct P2
{
  double x = 0, y = 0;
};

P2 operator- (P2 a, P2 b)
{
  return {a.x - b.x, a.y - b.y};
}
P2 operator+ (P2 a, P2 b)
{
  return {a.x + b.x, a.y + b.y};
}
P2 operator* (double s, P2 a)
{
  return {s * a.x, s * a.y};
}
// Positive when b lies counterclockwise of a, zero when they are parallel.
double crossed (P2 a, P2 b)
{
  return a.x * b.y - a.y * b.x;
}
double len (P2 a)
{
  return std::hypot (a.x, a.y);
}
double degrees (P2 d)
{
  return std::atan2 (d.y, d.x) * 180 / M_PI;
}

void put (DimCall &c, int i, P2 p)
{
  c.p[i][0] = p.x;
  c.p[i][1] = p.y;
}

double wrapped (double a)
{
  // fmod keeps the sign of a, so -90 needs the added 360 to become 270; the outer fmod brings 360
  // back to 0.
  return std::fmod (std::fmod (a, 360) + 360, 360);
}

}

DimCall dimcall (const Rec &r, double scale)
{
  const auto at = [&] (int code) {
    const V3 v = r.pt (code, {0, 0, 0});
    return P2 {v.x * scale, v.y * scale};
  };
  const P2 p10 = at (10), p13 = at (13), p14 = at (14), p15 = at (15), p16 = at (16);
  DimCall c;
  // The mask drops bits 32 and 128, so 160 selects case 0 and 102 selects case 70.
  switch (toint (r.num (70, 0)) & 71)
    {
    case 0:
      {
        const double rho = r.num (50, 0);
        const double t = rho * M_PI / 180;
        c.method = "dim";
        put (c, 0, p13);
        put (c, 1, p14);
        c.r = (p10.y - p13.y) * std::cos (t) - (p10.x - p13.x) * std::sin (t);
        c.word = std::fabs (rho) < 1e-9                    ? "horizontal"
                 : std::fabs (std::fabs (rho) - 90) < 1e-9 ? "vertical"
                                                           : "aligned";
        return c;
      }
    case 1:
      {
        const double l = len (p14 - p13);
        if (l < 1e-12)
          throw Bad {"invalid"};
        const P2 u = (1 / l) * (p14 - p13);
        c.method = "dim";
        put (c, 0, p13);
        put (c, 1, p14);
        // Signed distance of p10 from the line p13 to p14, positive on its left: (0,0), (4,0) and
        // p10 (1,3) give 3.
        c.r = -u.y * (p10.x - p13.x) + u.x * (p10.y - p13.y);
        c.word = "aligned";
        return c;
      }
    case 2:
      {
        const P2 v = p14 - p13, w = p10 - p15;
        const double vw = crossed (v, w);
        if (len (v) == 0 || len (w) == 0 || std::fabs (vw) <= 1e-12 * len (v) * len (w))
          throw Bad {"invalid"};
        const P2 centre = p13 + (crossed (p15 - p13, w) / vw) * v;
        const P2 q = p16 - centre;
        const double radius = len (q);
        if (radius == 0)
          throw Bad {"invalid"};
        // q equals a * v + b * w, so the signs of a and b tell which of the four sectors holds
        // p16. With v (2,0), w (0,2) and q (-1,1), a is -0.5 and b is 0.5: v is flipped, the cross
        // product turns negative and the points are swapped into counterclockwise order.
        const double a = crossed (q, w) / vw, b = crossed (v, q) / vw;
        const P2 v1 = a >= 0 ? v : -1.0 * v, w1 = b >= 0 ? w : -1.0 * w;
        const bool swap = crossed (v1, w1) < 0;
        c.method = "angdim";
        put (c, 0, centre);
        put (c, 1, centre + (swap ? w1 : v1));
        put (c, 2, centre + (swap ? v1 : w1));
        c.r = radius;
        return c;
      }
    case 3:
      {
        const P2 centre = 0.5 * (p15 + p10);
        c.method = "diam";
        put (c, 0, centre);
        c.r = len (p10 - p15) / 2;
        c.angle = degrees (p10 - centre);
        return c;
      }
    case 4:
      c.method = "radius";
      put (c, 0, p15);
      c.r = len (p10 - p15);
      c.angle = degrees (p10 - p15);
      return c;
    case 5:
      {
        const P2 centre = p15;
        if (len (p13 - centre) == 0 || len (p14 - centre) == 0 || len (p10 - centre) == 0)
          throw Bad {"invalid"};
        const double a13 = degrees (p13 - centre), a14 = degrees (p14 - centre),
                     a10 = degrees (p10 - centre);
        // True when p10 lies on the counterclockwise arc from p13 to p14. With these at 0 and 90
        // degrees, p10 at 45 keeps the order and p10 at 200 reverses it.
        const bool inside = wrapped (a14 - a13) >= wrapped (a10 - a13);
        c.method = "angdim";
        put (c, 0, centre);
        put (c, 1, inside ? p13 : p14);
        put (c, 2, inside ? p14 : p13);
        c.r = len (p10 - centre);
        return c;
      }
    case 6:
    case 70:
      {
        const bool x = (toint (r.num (70, 0)) & 71) == 70;
        // An x ordinate needs p14 to differ from p13 in y, a y ordinate in x.
        if (x ? p14.y == p13.y : p14.x == p13.x)
          throw Bad {"invalid"};
        c.method = "ordinate";
        put (c, 0, p10);
        put (c, 1, p13);
        put (c, 2, p14);
        c.word = x ? "x" : "y";
        return c;
      }
    default:
      throw Bad {"type"};
    }
}

}

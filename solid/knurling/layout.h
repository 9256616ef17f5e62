// The knurl's layout in the unrolled plane of the cylinder, without Open
// CASCADE: groove sets, the patches that tile the skin, and the plain numbers
// the geometry stage turns into surfaces, edges and faces. Everything here is
// plain data and plain functions, so that the layout can be tested to the
// last tolerance on its own and the Open CASCADE side stays a thin converter.
// Failures are thrown as `failure` with the finished message.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace knurling {

// A closed polygon of the unrolled plane: points (u, z), u the angle about
// the axis in radians, z the axial coordinate.
using polygon = std::vector<std::pair<double, double>>;

// The treatment of one end of the knurl by the kind the ends matrix gives.
enum endkind : int {
  untreated = 0,
  filleted = 1,
  chamfered = 2,
};

// The treatment of one end of the knurl as the ends matrix asks for it:
// kind the number given, size the fillet radius or the chamfer's length.
// kind stays that number until the layout takes its integer part as the
// treatment's endkind: the end checks compare the number itself, so 0.5
// already holds an end and 1.5 is named a chamfer.
struct knurlend
{
  double kind = 0;
  double size = 0;
};

struct knurlsettings
{
  double pitch = 0;
  double depth = 0;            // <= 0: full depth at the fitted pitch
  double tooth = 0;            // included angle of the V, degrees
  std::vector<double> angles;  // one groove set per entry, degrees
  bool raised = false;
  std::array<knurlend, 2> ends {};  // low end, high end
};

// One row of the ends matrix: edge number (0: every free end), kind, size.
struct endrow
{
  double edge = 0;
  double kind = 0;
  double size = 0;
};

struct grooveset
{
  double cosine = 0;
  double sine = 0;
  double pitch = 0;
  int grooves = 0;
  std::vector<double> starts;
  std::vector<double> stops;
  std::vector<double> heights;
  std::vector<double> slopes;
};

// A height function over the unrolled plane: h0 + du u + dz z.
struct sheet
{
  double h0 = 0;
  double du = 0;
  double dz = 0;
  int surface = -1;
};

struct treatment
{
  endkind kind = untreated;
  double size = 0;
  double centre = 0;
  double major = 0;
  double apex = 0;
  double angle = 0;
  int surface = -1;
  int sign = 0;
  double face = 0;
};

// The profile of the solid round F before knurling.
struct blank
{
  double r = 0;
  double za = 0;
  double zb = 0;
  std::array<treatment, 2> treatments {};
};

// Where a zone lies along F.
enum zonetype : int {
  middlezone = 0,  // between the treatments
  alongend = 1,    // along a treatment
  bandzone = 2,    // the untoothed band beside a treatment
};

struct zone
{
  double z0 = 0;
  double z1 = 0;
  int type = middlezone;  // a zonetype
  int blankend = -1;
};

// A counter-clockwise polygon of the unrolled plane on one surface. Entry i
// of every list describes vertex i and the edge from it to the next.
struct patch
{
  std::vector<double> u;
  std::vector<double> z;
  std::vector<char> onblank;
  std::vector<sheet> sheets;
  std::vector<int> blankends;
  sheet own;
  int surface = -1;
  int blankend = -1;
};

// Surface names to indices; a name gets the next index when first added.
struct registry
{
  std::map<std::string, int> index;
  std::vector<std::string> names;

  int add (const std::string &name);
};

// Everything the geometry stage needs: the depth D, the two groove sets that
// were laid out (set 1 flat for a single set), the blank with its
// treatments, the registered surfaces and the merged patches.
struct skinlayout
{
  double r = 0;
  double depth = 0;
  knurlsettings settings;
  std::vector<grooveset> sets;
  blank stock;
  registry surfaces;
  std::vector<patch> patches;
};

// Checks of the knurl's parameters, first the number of groove sets; the
// command runs it before anything else.
void checksettings (const knurlsettings &settings, const std::string &caller);

// One set per angle, fitted round a cylinder of radius R and length L;
// depth receives the tooth depth. Refuses a DEPTH beyond full depth.
std::vector<grooveset> groovesets (double R, double L, const knurlsettings &settings, double &depth,
                                   const std::string &caller);

// Refuses, naming the pitch or the angle that made the grooves so fine, a
// knurl whose skin would take more than about a minute to build: the work
// is estimated from the sets and the depth alone, before anything is laid
// out.
void checkwork (const std::vector<grooveset> &sets, double R, double L, double depth,
                const knurlsettings &settings, const std::string &caller);

// Refuses teeth that would reach the axis, teeth too shallow or grooves
// too narrow to build, whether the tooth angle or DEPTH made them.
void checkteeth (const std::vector<grooveset> &sets, double R, double depth,
                 const knurlsettings &settings, const std::string &caller);

// The end treatments asked for by the rows of the ends matrix. endof (e)
// tells at which end of F edge e lies, 0 or 1, or -1 at neither; it is
// called only for 1 <= e <= edgecount. shoulder[i] marks an end that meets
// a shoulder.
std::array<knurlend, 2> treatends (const std::vector<endrow> &rows,
                                   const std::function<int (int)> &endof,
                                   const std::array<bool, 2> &shoulder, int edgecount,
                                   const std::string &caller);

// The part of poly where a u + b z + c >= 0.
polygon clip (const polygon &poly, double a, double b, double c);

// The part of poly where start <= w <= stop in the set's across coordinate
// w = R cosine u - sine z; a flat set (pitch 0) keeps poly whole.
polygon strip (const polygon &poly, const grooveset &set, double R, double start, double stop);

// The sheet of piece k of set g, its surface registered on first use.
sheet sheetof (const std::vector<grooveset> &sets, int g, int k, double R, registry &surfaces);

// The axial bands of the skin, low end first.
std::vector<zone> zones (const blank &b, double D);

// Radius of the blank at z near treatment e.
double blankradius (const blank &b, int e, double z);

// Where the segment (u0, z0)-(u1, z1) crosses the blank, as parameters in
// (0, 1), ascending, at most two.
std::vector<double> roots (const blank &b, int e, const sheet &s, double u0, double z0, double u1,
                           double z1);

// Cuts a cell along the blank into a patch below it and one above it;
// false, with patches untouched, when the cell meets the blank thrice.
bool split (const blank &b, int e, const polygon &cell, const sheet &s,
            std::vector<patch> &patches);

// Joins patches on one surface that share straight edges into one patch
// each, where their outline is one simple loop.
std::vector<patch> merge (const std::vector<patch> &patches);

// The whole layout of the skin between za and zb on a cylinder of radius R;
// settings.ends must be filled in.
skinlayout layout (double R, double za, double zb, const knurlsettings &settings,
                   const std::string &caller);

// ---- What the geometry stage asks of a layout ----

// True when flank surfaces are parameterised along and across the grooves.
bool helical (const knurlsettings &settings);

// Surface kind of a registry index: untreated for a cylinder or flank,
// filleted for a torus, chamfered for a cone.
endkind surfacekind (const skinlayout &l, int surface);
bool onflank (const skinlayout &l, const patch &p);

// Parameters on the patch's surface of the point (u, z).
std::pair<double, double> uvof (const skinlayout &l, const patch &p, double u, double z);

// The 33 (U, V) points of edge i when it must be sampled, else nothing (the
// edge is a line from the parameters of vertex i to those of vertex i + 1).
std::vector<std::pair<double, double>> edgepoints (const skinlayout &l, const patch &p, int i);

// The nodes a flank surface is interpolated through: rows of points, one
// row per entry of rowparams, each at the parameters params. The rows are
// the surface's V = zlo and zhi in the (u, z) layout, its curves C_i at
// w_i in the helical one.
struct point3
{
  double x = 0;
  double y = 0;
  double z = 0;
};

struct flankgrid
{
  std::vector<double> rowparams;
  std::vector<double> params;
  std::vector<std::vector<point3>> rows;
};

flankgrid flanknodes (const skinlayout &l, const patch &p);

// The 3D point of vertex i of a patch, on the patch's own surface.
point3 vertexpoint (const skinlayout &l, const patch &p, int i);

// For each vertex of a patch, the first vertex of the same patch whose 3D
// point lies within 1e-7 of it (linked through such neighbours), so that a
// patch going all the way round gets one vertex where u = 0 meets u = 2 pi.
std::vector<int> twins (const skinlayout &l, const patch &p);

}

// The viewer program's one state: window, view, the shown shape or mesh and
// its numbering, and the pick state, driven by the command protocol.
#pragma once

// Xlib before Open CASCADE: its window headers expect the X types declared.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <AIS_ColoredShape.hxx>
#include <AIS_InteractiveContext.hxx>
#include <AIS_Point.hxx>
#include <AIS_TextLabel.hxx>
#include <AIS_ViewController.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Graphic3d_ArrayOfSegments.hxx>
#include <Quantity_Color.hxx>
#include <SelectMgr_Filter.hxx>
#include <SelectMgr_SortCriterion.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every line the viewer writes: the text, one line feed, a flush. Output goes
// through C stdio only, to the stream chosen at start-up.
void replyinto (std::FILE *out);
void reply (std::string_view text);
void replybytes (const unsigned char *p, std::size_t n);

// The text of an "error " line: one line, never empty.
std::string failuretext (const Standard_Failure &e);

// " %.17g %.17g %.17g"
std::string num (double x, double y, double z);

// The presentable object of the shown shape or mesh.
class pickshape : public AIS_ColoredShape
{
public:
  explicit pickshape (const TopoDS_Shape &shape) : AIS_ColoredShape (shape) { }
  ~pickshape () override = default;

  void Compute (const Handle (PrsMgr_PresentationManager) &manager,
                const Handle (Prs3d_Presentation) &presentation,
                const Standard_Integer mode) override;
  void ComputeSelection (const Handle (SelectMgr_Selection) &selection,
                         const Standard_Integer mode) override;

  bool mesh = false;
  std::vector<Quantity_Color> colours;  // one per triangle corner
  Handle (Graphic3d_ArrayOfSegments) overlay;

  DEFINE_STANDARD_RTTI_INLINE (pickshape, AIS_ColoredShape)
};

// Keeps seams, degenerated edges and the vertices only they hold out of picks.
class seamfilter : public SelectMgr_Filter
{
public:
  seamfilter (const TopTools_IndexedMapOfShape &edges, const std::set<int> &hiddenedges,
              const TopTools_IndexedMapOfShape &vertices, const std::set<int> &hiddenvertices)
    : edges (edges), hiddenedges (hiddenedges), vertices (vertices), hiddenvertices (hiddenvertices)
  { }
  ~seamfilter () override = default;

  Standard_Boolean IsOk (const Handle (SelectMgr_EntityOwner) &owner) const override;

private:
  const TopTools_IndexedMapOfShape &edges;
  const std::set<int> &hiddenedges;
  const TopTools_IndexedMapOfShape &vertices;
  const std::set<int> &hiddenvertices;
};

class viewer : public AIS_ViewController
{
public:
  struct meshpoint
  {
    gp_Pnt point;
    std::int32_t triangle = -1;
    gp_Dir normal;
  };

  explicit viewer (bool hidden);
  ~viewer () override = default;

  // Window events and keys.
  void ProcessExpose () override;
  void ProcessConfigure (bool resized) override;
  void ProcessClose () override;
  void KeyDown (Aspect_VKey key, double time, double pressure = 1.0) override;
  gp_Pnt GravityPoint (const Handle (AIS_InteractiveContext) &context,
                       const Handle (V3d_View) &view) override;
  bool UpdateMouseClick (const Graphic3d_Vec2i &point, Aspect_VKeyMouse button,
                         Aspect_VKeyFlags modifiers, bool doubleclick) override;
  void handleSelectionPick (const Handle (AIS_InteractiveContext) &context,
                            const Handle (V3d_View) &view) override;

  // One protocol line with the payload framed for it.
  void command (std::string_view line, std::string_view payload);

  // View and capture.
  void setview (double azimuth, double elevation);
  void getview (double &azimuth, double &elevation) const;
  double fitted ();
  void upright ();
  void capture (int width, int height);
  void fit ();

  // What is shown.
  void setshape (const TopoDS_Shape &shape, bool mesh);
  void meshlooks (std::string_view payload, std::uint64_t nv, std::uint64_t nt,
                  std::uint64_t flags);
  TopoDS_Shape meshface (std::string_view payload, std::uint64_t nv, std::uint64_t nt);
  void opacity (int solid, double value);
  int look () const;
  void restyle ();
  void dress (const Handle (pickshape) &p) const;

  // Picking: sessions, single picks, marks, the prompt and the centre.
  static int kindcode (std::string_view word);
  void activate (int bits);
  void restore ();
  void finish (bool ok);
  void endone (std::string_view word);
  std::string describe (const Handle (SelectMgr_EntityOwner) &owner, bool solids) const;
  bool setcentre (int x, int y);
  void onepick (int x, int y);
  void meshpick (int x, int y);
  void meshadd (int x, int y);
  const SelectMgr_SortCriterion *detection () const;
  bool facet (gp_Pnt corners[3], std::int32_t &triangle) const;
  void mark (const gp_Pnt &p);
  void label (const std::string &text);

  Handle (Aspect_DisplayConnection) display;
  Handle (V3d_Viewer) v3d;
  Handle (AIS_InteractiveContext) context;
  Handle (Xw_Window) window;
  Handle (V3d_View) view;
  Handle (pickshape) shown;
  Handle (AIS_TextLabel) prompt;
  TopTools_IndexedMapOfShape edges, faces, vertices, solids;
  std::vector<std::int32_t> facesolid;
  std::set<int> hiddenedges, hiddenvertices;
  std::vector<Handle (AIS_Point)> marks;
  std::int32_t pickkind = 0;
  gp_Pnt centre;
  bool centreset = false;
  std::int32_t single = 0;
  bool meshshown = false;
  bool closed = false;
  std::vector<meshpoint> meshpoints;
  std::vector<std::pair<int, Quantity_Color>> solidcolours;
  std::vector<Quantity_Color> vertexcolours;
  std::vector<Quantity_Color> trianglecolours;
  Handle (Graphic3d_ArrayOfSegments) segments;
  std::int32_t colourlook = 0;
  bool edgeoverlay = false;
};

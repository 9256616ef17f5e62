// The viewer program's one state: window and view, the shown shape or mesh
// with its numbering, and the picks. The protocol's handlers and the X loop
// reach it only through the methods below.
#pragma once

#include "pickshape.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Point.hxx>
#include <AIS_TextLabel.hxx>
#include <AIS_ViewController.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <SelectMgr_SortCriterion.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <Xw_Window.hxx>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "payloads.h"
#include "replies.h"

// What a pick takes, as bits: a session's kind and a single pick's modes.
enum pickbits : int {
  pickedges = 1,
  pickfaces = 2,
  pickvertices = 4,
  picksolids = 8,
};

// The colours a mesh is drawn with, in the order the C key cycles them.
enum class colouring : int {
  face,
  vertex,
  grey,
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

  // A pick session's kind and points, a single pick's modes (0 when none
  // runs), the marks and prompt on screen, and the rotation centre.
  struct pickstate
  {
    int session = 0;
    int single = 0;
    std::vector<meshpoint> meshpoints;
    std::vector<Handle (AIS_Point)> marks;
    Handle (AIS_TextLabel) prompt;
    gp_Pnt centre;
    bool centreset = false;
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

  // The X loop: the connection, one event, the redraw after events.
  Display *xdisplay () const;
  void handle (XEvent &event);
  void flush ();
  bool closed () const { return isclosed; }
  void close () { isclosed = true; }

  // One protocol line with the payload framed for it.
  void command (std::string_view line, std::string_view payload);

  // Window, view and capture (viewer.cc).
  void settitle (const std::string &text);
  std::string title () const;
  void toscreen (double x, double y, double z, int &px, int &py) const;
  void drag (int x1, int y1, int x2, int y2);
  void look (double azimuth, double elevation, std::optional<double> zoom,
             std::optional<gp_Pnt> centre);
  void describeview ();
  void key (char c);
  void capture (int width, int height);

  // What is shown (shown.cc).
  void showshape (const TopoDS_Shape &shape, const std::vector<payloads::colourrow> &colours);
  void showmesh (std::string_view payload, const payloads::meshcounts &counts);
  void setopacities (const std::vector<payloads::opacityrow> &rows);
  void setcolouring (colouring c);
  void setedgeoverlay (bool on);
  colouring drawncolours () const;
  bool edgesdrawn () const { return edgeoverlay; }
  bool showing () const { return ! shown.IsNull (); }
  const numbering &numbers () const { return numbered; }

  // Picks (picking.cc).
  static int kindcode (std::string_view word);
  void startpick (int bits);
  void startpickone (int bits);
  void cancel ();
  void enter ();
  void click (int x, int y);
  void dblclick (int x, int y);
  std::string pickat (int bits, int x, int y);
  void clearmarks ();
  void label (const std::string &text);
  const pickstate &picks () const { return picked; }
  int selected () const;

private:
  // View.
  void setview (double azimuth, double elevation);
  void getview (double &azimuth, double &elevation) const;
  double fitted ();
  void upright ();
  void fit ();

  // What is shown.
  void setshape (const TopoDS_Shape &shape, bool mesh);
  void meshlooks (std::string_view payload, std::uint64_t nv, std::uint64_t nt,
                  std::uint64_t flags);
  TopoDS_Shape meshface (std::string_view payload, std::uint64_t nv, std::uint64_t nt);
  void opacity (int solid, double value);
  void restyle ();
  void dress (const Handle (pickshape) &p) const;

  // Picks.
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

  // The window and its view.
  Handle (Aspect_DisplayConnection) display;
  Handle (V3d_Viewer) v3d;
  Handle (AIS_InteractiveContext) context;
  Handle (Xw_Window) window;
  Handle (V3d_View) view;
  bool isclosed = false;

  // What is shown.
  Handle (pickshape) shown;
  numbering numbered;
  bool meshshown = false;
  std::vector<std::pair<int, Quantity_Color>> solidcolours;
  std::vector<Quantity_Color> vertexcolours;
  std::vector<Quantity_Color> trianglecolours;
  Handle (Graphic3d_ArrayOfSegments) segments;
  colouring colourlook = colouring::face;
  bool edgeoverlay = false;

  pickstate picked;
};

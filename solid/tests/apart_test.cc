// Work run apart: what comes back equals what the work made in place, its
// refusals keep their words, a child that dies fails the command only, and
// a stop ends a child that would never finish.
#include <csignal>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopExp.hxx>

#include "apart.h"
#include "interrupt.h"
#include "reporting.h"
#include "rounding.h"

using namespace solid;

namespace {

const char words[] = "Open CASCADE could not round the edges.";

double volume (const TopoDS_Shape &s)
{
  GProp_GProps p;
  BRepGProp::VolumeProperties (s, p);
  return p.Mass ();
}

std::string refusal (const std::function<outcome ()> &work)
{
  try
    {
      apart (work, "c", words);
    }
  catch (const failure &f)
    {
      return f.what ();
    }
  return "";
}

bool always ()
{
  return true;
}

}

TEST (apart, gives_back_what_the_work_made)
{
  const TopoDS_Shape box = BRepPrimAPI_MakeBox (1, 2, 3).Shape ();
  const outcome o = apart ([&] { return outcome {box, {{1, 3}, {}, {2}}}; }, "c", words);
  EXPECT_NEAR (volume (o.shape), 6, 1e-12);
  EXPECT_EQ (o.sets, (lineagesets {{1, 3}, {}, {2}}));

  // A fillet, which runs apart, against the area it takes off one edge.
  TopTools_IndexedMapOfShape e;
  TopExp::MapShapes (box, TopAbs_EDGE, e);
  TopTools_ListOfShape edges;
  edges.Append (e (1));
  GProp_GProps l;
  BRepGProp::LinearProperties (e (1), l);
  const outcome r = fillet (box, edges, 0.2, "c");
  EXPECT_NEAR (volume (r.shape), 6 - (0.04 - M_PI * 0.01) * l.Mass (), 1e-9);
  EXPECT_EQ (r.sets, (lineagesets {{1}}));
}

TEST (apart, refusals_and_deaths)
{
  EXPECT_EQ (refusal ([] () -> outcome { callerfails ("c", "no way."); }), "c: no way.");
  EXPECT_EQ (refusal ([] () -> outcome {
               std::raise (SIGKILL);
               return {};
             }),
             std::string ("c: ") + words);
  EXPECT_EQ (refusal ([] () -> outcome { throw 7; }), std::string ("c: ") + words);
  EXPECT_THROW (apart ([] () -> outcome { throw interruption (); }, "c", words), interruption);
  EXPECT_THROW (apart ([] () -> outcome { throw std::bad_alloc (); }, "c", words), std::bad_alloc);
}

TEST (apart, a_stop_ends_a_child_that_never_finishes)
{
  setbreaktest (always);
  EXPECT_THROW (apart (
                  [] () -> outcome {
                    // A loop with no effect may be compiled away; this one waits.
                    for (;;)
                      ::pause ();
                  },
                  "c", words),
                interruption);
  setbreaktest (nullptr);
}

#include "stepload.h"
#include "interrupt.h"

#include <algorithm>
#include <istream>
#include <streambuf>

#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepFile_Read.hxx>
#include <StepSelect_WorkLibrary.hxx>
#include <XSControl_WorkSession.hxx>

namespace solid {

namespace {

// The text in windows, so that the lexer's every refill asks whether to stop;
// once a stop is asked the text ends there, the parse fails and the caller
// stops. 64 KiB take a few milliseconds to lex even on a loaded machine.
class dryingbuf : public std::streambuf
{
public:
  explicit dryingbuf (std::string_view text) : rest (text) { }

protected:
  int_type underflow () override
  {
    if (rest.empty () || breakasked ())
      return traits_type::eof ();
    const std::size_t n = std::min (rest.size (), window);
    char *p = const_cast<char *> (rest.data ());
    setg (p, p, p + n);
    rest.remove_prefix (n);
    return traits_type::to_int_type (*p);
  }

private:
  static constexpr std::size_t window = 64 * 1024;
  std::string_view rest;
};

// A model that stops its loading when a stop is asked: Open CASCADE adds
// the entities one by one, after each one's parameters are read. The loader
// catches only Open CASCADE's own failures, so the interruption leaves it.
class breakingmodel : public StepData_StepModel
{
public:
  void AddEntity (const Handle (Standard_Transient) &entity) override
  {
    breakpoint ();
    StepData_StepModel::AddEntity (entity);
  }
};

// The STEP work library but for the model it reads into.
class breakinglibrary : public StepSelect_WorkLibrary
{
public:
  Standard_Integer ReadStream (const Standard_CString name, std::istream &in,
                               Handle (Interface_InterfaceModel) &model,
                               const Handle (Interface_Protocol) &protocol) const override
  {
    const Handle (StepData_Protocol) step = Handle (StepData_Protocol)::DownCast (protocol);
    if (step.IsNull ())
      return 1;
    const Handle (StepData_StepModel) stepmodel = new breakingmodel ();
    model = stepmodel;
    return StepFile_Read (name, &in, stepmodel, step);
  }
};

}

IFSelect_ReturnStatus loadstep (STEPControl_Reader &reader, const char *name, std::string_view text)
{
  // The session is this reader's own; its library serves only reading.
  reader.WS ()->SetLibrary (new breakinglibrary ());
  dryingbuf buf (text);
  std::istream in (&buf);
  const IFSelect_ReturnStatus status = reader.ReadStream (name, in);
  breakpoint ();
  return status;
}

}

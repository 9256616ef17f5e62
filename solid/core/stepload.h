// Reading a STEP text into a reader's model so that a stop asked by the host
// ends it early. Open CASCADE's parse and model loading take no progress
// range: the lexer is fed from a buffer that runs dry once a stop is asked,
// and the loading stops at the next entity it adds to the model.
#pragma once

#include <string_view>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>

namespace solid {

// Reads text as the file name says into reader's model, as ReadStream does.
// Throws interruption when a stop was asked during the read.
IFSelect_ReturnStatus loadstep (STEPControl_Reader &reader, const char *name,
                                std::string_view text);

}

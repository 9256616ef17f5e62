// The protocol's output stream and the texts every reply shares.
#include "replies.h"

#include "framing.h"

namespace {

// Shared by the writers below. Replacing it in replyinto affects later writes only, so the stream
// must be chosen before the first reply.
std::FILE *sink = stdout;

}

void replyinto (std::FILE *out)
{
  sink = out;
}

void reply (std::string_view text)
{
  std::fwrite (text.data (), 1, text.size (), sink);
  std::fputc ('\n', sink);
  std::fflush (sink);
}

void replybytes (const unsigned char *p, std::size_t n)
{
  std::fwrite (p, 1, n, sink);
}

void replyflush ()
{
  std::fflush (sink);
}

std::string failuretext (const Standard_Failure &e)
{
  // An exception with an empty message falls back to its class name.
  std::string text = framing::oneline (e.GetMessageString ());
  if (text.empty ())
    text = e.DynamicType ()->Name ();
  return text;
}

std::string num (double x, double y, double z)
{
  char buf[128];
  // Seventeen significant digits let each double be read back exactly.
  std::snprintf (buf, sizeof buf, " %.17g %.17g %.17g", x, y, z);
  return buf;
}

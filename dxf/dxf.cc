// __dxf__: the entry of the DXF plug-in, its three command words.
#include <octave/oct.h>

#include "commands.h"
#include "entry.h"

namespace {

const cmdrow commands[] = {
  {"write", cmdwrite},
  {"readgeom", cmdreadgeom},
  {"readdraw", cmdreaddraw},
};

}

DEFUN_DLD (__dxf__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {} __dxf__ (@dots{})\n"
           "Read and write ASCII DXF for the tavorine package.  Internal.\n"
           "@end deftypefn")
{
  return dispatch (args, commands);
}

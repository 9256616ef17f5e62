// __dxf__: the entry of the DXF plug-in, its three command words. The caller
// name is every command's last argument.
#include <octave/oct.h>

#include "commands.h"
#include "dispatch.h"

namespace {

const cmdrow commands[] = {
  {"write", exactly (5), cmdwrite},        // FILE, C, OPTS, CALLER
  {"readgeom", exactly (3), cmdreadgeom},  // FILE, CALLER
  {"readdraw", exactly (3), cmdreaddraw},  // FILE, CALLER
};

}

DEFUN_DLD (__dxf__, args, ,
           "-*- texinfo -*-\n"
           "@deftypefn {} {} __dxf__ (@dots{})\n"
           "Read and write ASCII DXF for the tavorine package.  Internal.\n"
           "@end deftypefn")
{
  return enter (args, dxfpolicy, commands);
}

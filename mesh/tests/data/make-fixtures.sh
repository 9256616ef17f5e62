#!/bin/sh
# Makes the STL files of independent producers that the tests read; run by
# hand, the results are committed. openscad writes ASCII STL, numpy-stl
# (Debian's python3-stl, seen by /usr/bin/python3) converts it to binary.
set -e
cd "$(dirname "$0")"
cat > /tmp/fixture-plate.scad <<'SCAD'
difference () {
  cube ([10, 20, 3]);
  translate ([5, 10, -1]) cylinder (r = 2.5, h = 5, $fn = 12);
}
SCAD
openscad -o openscad-plate.stl /tmp/fixture-plate.scad
/usr/bin/python3 - <<'PY'
import stl
from stl import mesh
m = mesh.Mesh.from_file ('openscad-plate.stl')
m.save ('numpystl-plate.stl', mode = stl.Mode.BINARY)
PY
rm -f /tmp/fixture-plate.scad

#!/bin/sh
# Makes the mesh files of independent producers that the tests read; run by
# hand, the results are committed. openscad writes ASCII STL, numpy-stl
# (Debian's python3-stl, seen by /usr/bin/python3) converts it to binary;
# meshio (python3-meshio) writes a cube of 12 triangles as ascii PLY and
# OBJ; assimp (assimp-utils) exports a cube of six quads with face normals
# as ascii and binary PLY, which splits its corners into 24.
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
/usr/bin/python3 - <<'PY'
import meshio
import numpy
points = numpy.array ([[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0],
                       [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]], dtype = float)
triangles = numpy.array ([[0, 3, 2], [0, 2, 1], [4, 5, 6], [4, 6, 7], [0, 1, 5], [0, 5, 4],
                          [1, 2, 6], [1, 6, 5], [2, 3, 7], [2, 7, 6], [3, 0, 4], [3, 4, 7]])
cube = meshio.Mesh (points, [('triangle', triangles)])
meshio.write ('meshio-cube.ply', cube, binary = False)
meshio.write ('meshio-cube.obj', cube)
PY
cat > /tmp/fixture-cube.obj <<'OBJ'
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vn 0 0 -1
vn 0 0 1
vn 0 -1 0
vn 1 0 0
vn 0 1 0
vn -1 0 0
f 1//1 4//1 3//1 2//1
f 5//2 6//2 7//2 8//2
f 1//3 2//3 6//3 5//3
f 2//4 3//4 7//4 6//4
f 3//5 4//5 8//5 7//5
f 4//6 1//6 5//6 8//6
OBJ
assimp export /tmp/fixture-cube.obj assimp-cube-ascii.ply -fply >/dev/null
assimp export /tmp/fixture-cube.obj assimp-cube-binary.ply -fplyb >/dev/null
rm -f /tmp/fixture-cube.obj

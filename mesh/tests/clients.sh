#!/bin/sh
# clients.sh BUILD OCTAVE_TEST: STL, OBJ with MTL and PLY files that
# __mesh__ writes, opened by independent readers (admesh, assimp, meshio).
# A missing reader is a failure.
build=$1
python=/usr/bin/python3
for tool in admesh assimp; do
  command -v $tool >/dev/null || { echo "FAILED: $tool is not installed (make deps)"; exit 1; }
done
"$python" -c "import meshio" 2>/dev/null || { echo "FAILED: meshio is not installed (make deps)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A cube (12 triangles) and a torus (2 x 48 x 24 triangles), both closed and
# outward facing.
octave-cli -q --norc --no-history --eval "
addpath('$build');
V = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1] * 10;
F = [1 4 3; 1 3 2; 5 6 7; 5 7 8; 1 2 6; 1 6 5; 2 3 7; 2 7 6; 3 4 8; 3 8 7; 4 1 5; 4 5 8];
__mesh__ ('write', 'c', '$dir/cube.stl', V, F, [], [], 'stl', true);
n = 48; m = 24;
[u, v] = ndgrid (2 * pi * (0:n-1) / n, 2 * pi * (0:m-1) / m);
V = [(10 + 3 * cos(v(:))) .* cos(u(:)), (10 + 3 * cos(v(:))) .* sin(u(:)), 3 * sin(v(:))];
id = @(i, j) mod (i, n) + n * mod (j, m) + 1;
[i, j] = ndgrid (0:n-1, 0:m-1);
i = i(:); j = j(:);
F = [id(i, j) id(i+1, j) id(i+1, j+1); id(i, j) id(i+1, j+1) id(i, j+1)];
__mesh__ ('write', 'c', '$dir/torus.stl', V, F, [], [], 'stl', true);
% The torus with colours: vertex colours by position, face colours of
% three kinds; as OBJ with its library and as PLY in both forms.
VC = (V - min (V)) ./ (max (V) - min (V));
FC = [1 0 0; 0 0.5 1; 0.25 0.75 0](mod (0:rows (F) - 1, 3) + 1, :);
__mesh__ ('write', 'c', '$dir/torus.obj', V, F, [], FC, 'obj', false);
__mesh__ ('write', 'c', '$dir/torus-ascii.ply', V, F, VC, FC, 'ply', false);
__mesh__ ('write', 'c', '$dir/torus-binary.ply', V, F, VC, FC, 'ply', true);
__mesh__ ('write', 'c', '$dir/torus-vc.ply', V, F, VC, [], 'ply', true);
fid = fopen ('$dir/want.txt', 'w');
fprintf (fid, '%d %d\n', rows (V), rows (F));
fprintf (fid, '%.17g %.17g %.17g\n', V');
fprintf (fid, '%d %d %d\n', F' - 1);
fclose (fid);
" || exit 1

fail=0
check () { # file facets
  f=$dir/$1
  out=$(admesh "$f")
  echo "$out" | grep -Eq "Number of facets +: +$2 +$2\$" || { echo "admesh: $1 facets wrong"; fail=1; }
  echo "$out" | grep -Eq "Backwards edges +: +0\$" || { echo "admesh: $1 has backwards edges"; fail=1; }
  echo "$out" | grep -Eq "Normals fixed +: +0\$" || { echo "admesh: $1 normals were fixed"; fail=1; }
  echo "$out" | grep -Eq "Facets reversed +: +0\$" || { echo "admesh: $1 facets were reversed"; fail=1; }
  echo "$out" | grep -Eq "Total disconnected facets +: +0 +0\$" || { echo "admesh: $1 not closed"; fail=1; }
  for raw in "" -r; do
    assimp info "$f" $raw | grep -Eq "^Faces: +$2\$" || { echo "assimp $raw: $1 faces wrong"; fail=1; }
  done
  [ $fail = 0 ] && echo "ok: $1 ($2 triangles) read by admesh and assimp"
}
check cube.stl 12
check torus.stl 2304

# assimp's raw import: vertices, faces and materials. OBJ keeps three
# corners per face and adds its default material to our three; PLY shares
# its 1152 vertices.
info () { # file vertices faces materials
  out=$(assimp info "$dir/$1" -r)
  for what in "Vertices: +$2" "Faces: +$3" "Materials: +$4"; do
    echo "$out" | grep -Eq "^$what\$" || { echo "assimp -r: $1 is not $what"; fail=1; }
  done
}
info torus.obj 6912 2304 4
for k in 1 2 3; do
  assimp info "$dir/torus.obj" -r | grep -q "^    'colour$k'" || { echo "assimp -r: torus.obj lacks colour$k"; fail=1; }
done
info torus-ascii.ply 1152 2304 1
info torus-binary.ply 1152 2304 1
[ $fail = 0 ] && echo "ok: OBJ with MTL, ascii and binary PLY read by assimp"

# meshio: the same points and triangles. It reads no binary PLY with face
# colours, so that form goes without them here.
"$python" - "$dir" <<'PY' || fail=1
import sys
import warnings
warnings.simplefilter ('ignore')
import meshio
import numpy
d = sys.argv[1]
lines = open (d + '/want.txt').read ().split ('\n')
nv, nf = map (int, lines[0].split ())
V = numpy.array ([[float (x) for x in l.split ()] for l in lines[1:1 + nv]])
F = numpy.array ([[int (x) for x in l.split ()] for l in lines[1 + nv:1 + nv + nf]])
bad = 0
for name in ['torus.obj', 'torus-ascii.ply', 'torus-vc.ply']:
    m = meshio.read (d + '/' + name)
    tri = [c.data for c in m.cells if c.type == 'triangle']
    if m.points.shape != V.shape or not numpy.array_equal (m.points, V):
        print ('meshio: %s points differ' % name); bad = 1
    elif len (tri) != 1 or not numpy.array_equal (tri[0], F):
        print ('meshio: %s triangles differ' % name); bad = 1
if not bad:
    print ('ok: OBJ, ascii and binary PLY read by meshio with the same points and triangles')
sys.exit (bad)
PY
exit $fail

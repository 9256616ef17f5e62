#!/bin/sh
# clients.sh BUILD OCTAVE_TEST: STL files that __mesh__ writes, opened by
# independent readers (admesh, assimp). A missing reader is a failure.
build=$1
for tool in admesh assimp; do
  command -v $tool >/dev/null || { echo "FAILED: $tool is not installed (make deps)"; exit 1; }
done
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
exit $fail

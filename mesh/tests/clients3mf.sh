#!/bin/sh
# clients3mf.sh BUILD: 3MF packages that __mesh__ writes, read by lib3mf in
# strict mode (through the lib3mfclient program built beside the tests),
# Python's zipfile and unzip. A missing client is a failure.
build=$1
python=/usr/bin/python3
client=$build/tests/lib3mfclient
[ -x "$client" ] || { echo "FAILED: lib3mfclient was not built: lib3mf-dev is not installed (make deps)"; exit 1; }
command -v unzip >/dev/null || { echo "FAILED: unzip is not installed (make deps)"; exit 1; }
[ -x "$python" ] || { echo "FAILED: $python is not installed"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# leaf: a coloured tetrahedron part under an assembly whose name needs
# escapes; the second colour row is clamped and its NaN taken as 0, the
# assembly's own colour still takes a base. pair: an uncoloured triangle
# placed twice (turned a quarter about z and moved, then as it is) by an
# assembly that the root lifts. shared: two meshes of one colour.
octave-cli -q --norc --no-history --eval "
addpath('$build');
T = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
__mesh__ ('write3mf', 'c', '$dir/leaf.3mf', {'leaf', 'top & \"x\" <y>'}, {T, []}, ...
          {[1 2 3; 1 3 4], []}, {[1 0 0; 0 2 NaN], [0.5 0.5 0.5]}, ...
          {[], [1, 1 2 3, 1 0 0, 0 1 0, 0 0 1]});
__mesh__ ('write3mf', 'c', '$dir/pair.3mf', {'tri', 'pair', 'top'}, ...
          {[0.5 0 0; 100000 0 0; 0 -2.25 0], [], []}, {[1 2 3], [], []}, {[], [], []}, ...
          {[], [1, 10 0 0, 0 1 0, -1 0 0, 0 0 1; 1, 0 0 0, 1 0 0, 0 1 0, 0 0 1], ...
           [2, 0 0 5, 1 0 0, 0 1 0, 0 0 1]});
__mesh__ ('write3mf', 'c', '$dir/shared.3mf', {'a', 'b', 'ab'}, {T, T, []}, ...
          {[1 2 3; 1 3 4], [2 3 4], []}, {[0 0 1; 0 0 1], [0 0 1], []}, ...
          {[], [], [1, 0 0 0, 1 0 0, 0 1 0, 0 0 1; 2, 5 0 0, 1 0 0, 0 1 0, 0 0 1]});
__mesh__ ('write3mf', 'c', '$dir/both.3mf', {'leg', 'body'}, {T, T}, ...
          {[1 2 3], [1 2 3; 2 4 4; 1 3 4]}, {[], [1 0 0; 0 1 0; 0 0 1]}, ...
          {[], [1, 0 0 2, 1 0 0, 0 1 0, 0 0 1]});
" || exit 1

cat > "$dir/leaf.want" <<'TXT'
basematerials 1
 base #FF0000FF
 base #00FF00FF
 base #808080FF
object 2 mesh 'leaf'
 vertex 0 0 0
 vertex 1 0 0
 vertex 0 1 0
 vertex 0 0 1
 triangle 0 1 2 material 1 0
 triangle 0 2 3 material 1 1
object 3 components 'top & "x" <y>'
 component 2 1 0 0 0 1 0 0 0 1 1 2 3
item 3 1 0 0 0 1 0 0 0 1 0 0 0
TXT
cat > "$dir/pair.want" <<'TXT'
object 1 mesh 'tri'
 vertex 0.5 0 0
 vertex 100000 0 0
 vertex 0 -2.25 0
 triangle 0 1 2
object 2 components 'pair'
 component 1 0 1 0 -1 0 0 0 0 1 10 0 0
 component 1 1 0 0 0 1 0 0 0 1 0 0 0
object 3 components 'top'
 component 2 1 0 0 0 1 0 0 0 1 0 0 5
item 3 1 0 0 0 1 0 0 0 1 0 0 0
TXT
cat > "$dir/shared.want" <<'TXT'
basematerials 1
 base #0000FFFF
object 2 mesh 'a'
 vertex 0 0 0
 vertex 1 0 0
 vertex 0 1 0
 vertex 0 0 1
 triangle 0 1 2 material 1 0
 triangle 0 2 3 material 1 0
object 3 mesh 'b'
 vertex 0 0 0
 vertex 1 0 0
 vertex 0 1 0
 vertex 0 0 1
 triangle 1 2 3 material 1 0
object 4 components 'ab'
 component 2 1 0 0 0 1 0 0 0 1 0 0 0
 component 3 1 0 0 0 1 0 0 0 1 5 0 0
item 4 1 0 0 0 1 0 0 0 1 0 0 0
TXT

# both: a mesh with components is components placing its own mesh first
# (lib3mf numbers the objects in file order); the triangle with a repeated
# corner is left out, its colour still in the palette.
cat > "$dir/both.want" <<'TXT'
basematerials 1
 base #FF0000FF
 base #00FF00FF
 base #0000FFFF
object 2 mesh 'leg'
 vertex 0 0 0
 vertex 1 0 0
 vertex 0 1 0
 vertex 0 0 1
 triangle 0 1 2
object 3 mesh 'body mesh'
 vertex 0 0 0
 vertex 1 0 0
 vertex 0 1 0
 vertex 0 0 1
 triangle 0 1 2 material 1 0
 triangle 0 2 3 material 1 2
object 4 components 'body'
 component 3 1 0 0 0 1 0 0 0 1 0 0 0
 component 2 1 0 0 0 1 0 0 0 1 0 0 2
item 4 1 0 0 0 1 0 0 0 1 0 0 0
TXT

fail=0
for p in leaf pair shared both; do
  f=$dir/$p.3mf
  if ! "$client" "$f" > "$dir/$p.got"; then
    echo "lib3mf: $p.3mf not read"; fail=1
  elif ! diff "$dir/$p.want" "$dir/$p.got"; then
    echo "lib3mf: $p.3mf reads otherwise"; fail=1
  else
    echo "ok: $p.3mf read by lib3mf"
  fi
  unzip -tqq "$f" >/dev/null || { echo "unzip: $p.3mf refused"; fail=1; }
  "$python" -c "import sys, zipfile; z = zipfile.ZipFile (sys.argv[1]); sys.exit (z.testzip () is not None or z.namelist () != ['[Content_Types].xml', '_rels/.rels', '3D/3dmodel.model'])" "$f" \
    || { echo "zipfile: $p.3mf refused"; fail=1; }
done
exit $fail

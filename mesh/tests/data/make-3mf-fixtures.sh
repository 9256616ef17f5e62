#!/bin/sh
# make-3mf-fixtures.sh BUILD: the 3MF package written by lib3mf (through
# the lib3mfclient program of the build: base materials per triangle, a
# components object placing a tetrahedron twice), and the same parts packed
# again by Python's zipfile without lib3mf's 64-bit records. Run by hand;
# the results are committed.
set -e
build=$(cd "$1" && pwd)
cd "$(dirname "$0")"
"$build/tests/lib3mfclient" --make lib3mf-pair.3mf
/usr/bin/python3 - <<'PY'
import zipfile
src = zipfile.ZipFile ('lib3mf-pair.3mf')
with zipfile.ZipFile ('lib3mf-pair-zip32.3mf', 'w', zipfile.ZIP_DEFLATED) as out:
    for name in src.namelist ():
        out.writestr (name, src.read (name))
PY

#!/bin/sh
# Makes the seed inputs of the fuzz targets; run by hand from a built tree
# (make build), the results are committed. The project's test fixtures come
# in as they are; other producers add small files: gmsh (STL, PLY), meshio
# (PLY, OBJ), assimp (OBJ with its MTL, 3MF), ezdxf (DXF), Python's zipfile
# (ZIP), the shape-data rows come from __occt__ and the solid tests' damaged
# rows. The byte layouts of the viewer protocol, faces and chains are written
# here.
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$here"
for t in stl obj ply zip xml package3mf model3mf facemesh fit dxf dxfcurves dxfdraw framing \
  payloads shapedata; do
  rm -rf "$t"; mkdir "$t"
done

cp "$top"/mesh/tests/data/*.stl stl/
cp "$top"/mesh/tests/data/*.ply ply/
cp "$top"/mesh/tests/data/*.obj obj/
for f in write_line_r12 write_line_r2000 written_groups; do
  cp "$top/dxf/tests/data/$f.dxf" dxf/
done
for f in foreign_ac1024 foreign_curves foreign_groups foreign_r2000; do
  cp "$top/dxf/tests/data/$f.dxf" dxfcurves/
  cp "$top/dxf/tests/data/$f.dxf" dxfdraw/
done

# gmsh: a meshed box, ASCII and binary STL, and PLY.
/usr/bin/python3 - "$tmp" <<'PY'
import sys, gmsh
tmp = sys.argv[1]
gmsh.initialize ()
gmsh.option.setNumber ('General.Terminal', 0)
gmsh.model.occ.addBox (0, 0, 0, 2, 1, 1)
gmsh.model.occ.synchronize ()
gmsh.option.setNumber ('Mesh.MeshSizeMin', 1)
gmsh.option.setNumber ('Mesh.MeshSizeMax', 1)
gmsh.model.mesh.generate (2)
gmsh.write (tmp + '/gmsh-box-ascii.stl')
gmsh.option.setNumber ('Mesh.Binary', 1)
gmsh.write (tmp + '/gmsh-box-binary.stl')
gmsh.option.setNumber ('Mesh.Binary', 0)
gmsh.write (tmp + '/gmsh-box.ply2')
gmsh.finalize ()
PY
cp "$tmp"/gmsh-box-*.stl stl/

# meshio: a tetrahedron as binary PLY and as OBJ with normals.
/usr/bin/python3 - <<'PY'
import meshio, numpy
p = numpy.array ([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], dtype = float)
t = numpy.array ([[0, 2, 1], [0, 1, 3], [1, 2, 3], [0, 3, 2]])
m = meshio.Mesh (p, [('triangle', t)])
meshio.write ('ply/meshio-tet-binary.ply', m, binary = True)
meshio.write ('obj/meshio-tet.obj', m)
PY

# assimp: the meshio cube as OBJ with a material library (the OBJ, a NUL,
# then the library), and as 3MF.
assimp export ply/meshio-cube.ply "$tmp/cube.obj" >/dev/null
{ cat "$tmp/cube.obj"; printf '\0'; cat "$tmp/cube.mtl"; } > obj/assimp-cube-mtl.obj
assimp export ply/meshio-cube.ply "$tmp/cube.3mf" >/dev/null
cp "$tmp/cube.3mf" package3mf/assimp-cube.3mf

# The 3MF's parts: its model for the model target, every part for the XML
# scan, and Python-made archives, stored and deflated, for the ZIP reader.
/usr/bin/python3 - "$tmp/cube.3mf" <<'PY'
import sys, zipfile
z = zipfile.ZipFile (sys.argv[1])
for i, name in enumerate (z.namelist ()):
    data = z.read (name)
    open ('xml/assimp-part%d.xml' % i, 'wb').write (data)
    if name.endswith ('.model'):
        # The root model, a NUL, a second model part the root may refer to.
        open ('model3mf/assimp-cube.model', 'wb').write (data + b'\0' + data)
for kind, method in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile ('zip/python-%s.zip' % kind, 'w', method) as out:
        out.writestr ('a.txt', 'hello hello hello\n')
        out.writestr ('3D/b.model', '<model unit="millimeter"></model>')
    with zipfile.ZipFile ('package3mf/python-%s.3mf' % kind, 'w', method) as out:
        for name in z.namelist ():
            out.writestr (name, z.read (name))
PY
cat > model3mf/components.model <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<model unit="inch" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02" xmlns:p="http://schemas.microsoft.com/3dmanufacturing/production/2015/06">
<resources>
<basematerials id="5"><base name="red" displaycolor="#FF0000"/><base name="blue" displaycolor="#0000FFCC"/></basematerials>
<object id="1" type="model" pid="5" pindex="0"><mesh><vertices>
<vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/><vertex x="0" y="1" z="0"/><vertex x="0" y="0" z="1"/>
</vertices><triangles>
<triangle v1="0" v2="2" v3="1"/><triangle v1="0" v2="1" v3="3" pid="5" p1="1"/><triangle v1="1" v2="2" v3="3"/><triangle v1="0" v2="3" v2="2"/>
</triangles></mesh></object>
<object id="2" type="model"><components>
<component objectid="1" transform="1 0 0 0 1 0 0 0 1 5 0 0"/>
<component objectid="3" p:path="/3D/other.model"/>
</components></object>
</resources>
<build><item objectid="2" transform="0 1 0 -1 0 0 0 0 1 0 0 0"/><item objectid="1"/></build>
</model>
XML
printf '\0<model unit="millimeter"><resources><object id="3"><mesh><vertices><vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/><vertex x="0" y="1" z="0"/></vertices><triangles><triangle v1="0" v2="1" v3="2"/></triangles></mesh></object></resources><build/></model>' >> model3mf/components.model
cp model3mf/components.model xml/components.xml

# ezdxf: every entity kind the reader converts, in model and paper space,
# with a block, an extrusion direction and widths.
/usr/bin/python3 - <<'PY'
import ezdxf
doc = ezdxf.new ('R2000')
msp = doc.modelspace ()
msp.add_line ((0, 0, 0), (10, 5, 1), dxfattribs = {'layer': 'L1'})
msp.add_circle ((3, 3), 2, dxfattribs = {'extrusion': (0, 0, -1)})
msp.add_arc ((5, 5), 3, 30, 300, dxfattribs = {'extrusion': (0.6, 0, 0.8)})
msp.add_lwpolyline ([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 4, 1, 1, 0)], format = 'xyseb',
                    close = True)
msp.add_polyline2d ([(0, 0), (1, 1), (2, 0)])
msp.add_polyline3d ([(0, 0, 0), (1, 1, 1), (2, 0, 3)])
blk = doc.blocks.new ('B1')
blk.add_circle ((0, 0), 1)
msp.add_blockref ('B1', (7, 7))
doc.layouts.get ('Layout1').add_line ((0, 0), (1, 1))
doc.saveas ('dxf/ezdxf-entities.dxf')
doc = ezdxf.new ('R12')
doc.modelspace ().add_polyline2d ([(0, 0), (3, 0), (3, 2)], close = True)
doc.modelspace ().add_arc ((0, 0), 1, 0, 90)
doc.saveas ('dxf/ezdxf-r12.dxf')
PY
# The curve and drawing readers take both ezdxf drawings.
/usr/bin/python3 dxfdraw-seeds.py
cp dxfdraw/ezdxf-drawing.dxf dxfcurves/
cp dxf/ezdxf-entities.dxf dxfcurves/
cp dxf/ezdxf-entities.dxf dxfdraw/

# Shape data: bodies without their hash and tag (the target adds them), of
# a box and a cylinder, and of the two damaged rows.
octave-cli -q --norc --no-history --eval "
addpath ('$build');
b = __occt__ ('box', 'c', 1, 2, 3);
c = __occt__ ('cylinder', 'c', 0.4, 5);
s = {b, c};
names = {'box', 'cylinder'};
for k = 1:2
  fid = fopen (['shapedata/' names{k} '.body'], 'w');
  fwrite (fid, s{k}(1:end-16), 'uint8');
  fclose (fid);
end"
for f in "$top"/solid/tests/data/huge-count.row "$top"/solid/tests/data/bad-orientation.row; do
  n=$(stat -c %s "$f")
  head -c $((n - 16)) "$f" > "shapedata/$(basename "$f" .row).body"
done

# The viewer's input: every payload line once with a sound payload, the
# other words with operands, and lines cut short.
/usr/bin/python3 - "shapedata/box.body" <<'PY'
import struct, sys
body = open (sys.argv[1], 'rb').read ()
def fnv (b):
    h = 0xcbf29ce484222325
    for c in b:
        h = ((h ^ c) * 0x100000001b3) & 0xffffffffffffffff
    return h
row = body + struct.pack ('<Q', fnv (body)) + b'tvrnsum1'
verts = struct.pack ('<9d', 0, 0, 0, 1, 0, 0, 0, 1, 0)
mesh = verts + struct.pack ('<3I', 0, 1, 2)
mesh3 = mesh + bytes ([255, 0, 0] * 3) + bytes ([0, 255, 0])
opacity = struct.pack ('<id', 1, 0.5) + struct.pack ('<id', 2, 1.0)
lines = [
    b'shape %d 1\n' % len (row) + row + struct.pack ('<i', 1) + bytes ([10, 20, 30]),
    b'mesh 3 1 0\n' + mesh,
    b'mesh 3 1 3\n' + mesh3,
    b'opacity 2\n' + opacity,
    b'view 30 20 1.5 0 0 0\nproject 1 2 3\nclick 10 20\ndrag 1 2 3 4\nkey a\n',
    b'title hello world\nprompt a\\nb\ncolours vertex\nedges on\ncapture 64 48\nclose\n',
    b'mesh 3 1 0\n' + mesh[:20],
    b'shape 18446744073709551615 1\nopacity -1\nmesh 1 1 1\n',
]
for i, l in enumerate (lines):
    open ('framing/line%d' % i, 'wb').write (b'\x00\x01' + l)
    open ('payloads/line%d' % i, 'wb').write (l)
PY

# Faces: flags, vertex count, vertices, then face sizes and corners. Chains:
# flags, tolerance, angle and length codes, then points.
/usr/bin/python3 - <<'PY'
import struct, math
cube = [0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10, 0, 10, 10, 10, 10, 0, 10, 10]
quads = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
faces = b''.join (bytes ([len (q)] + q) for q in quads)
open ('facemesh/cube', 'wb').write (bytes ([3, 8]) + bytes (cube) + faces)
star = [0, 0, 0, 20, 5, 0, 8, 8, 0, 5, 20, 0, 2, 8, 0, 40, 40, 0, 0, 0, 0]
open ('facemesh/concave', 'wb').write (bytes ([0, 7]) + bytes (star) + bytes ([7, 0, 1, 2, 3, 4, 5, 6]))
def chain (flags, pts):
    return bytes ([flags, 8, 30, 8]) + b''.join (struct.pack ('<hh', round (x * 16), round (y * 16)) for x, y in pts)
circle = [(20 * math.cos (k * math.pi / 20), 20 * math.sin (k * math.pi / 20)) for k in range (40)]
open ('fit/circle', 'wb').write (chain (5, circle))
open ('fit/lshape', 'wb').write (chain (2, [(0, 0), (30, 0), (30, 10), (10, 10), (10, 30), (0, 30)]))
wave = [(x * 0.5, 5 * math.sin (x * 0.2)) for x in range (80)]
open ('fit/wave', 'wb').write (chain (4, wave))
PY

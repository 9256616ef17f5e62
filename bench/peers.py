# peers.py WHICH FILE WARM [OUT]: one Python library timed in-process, as
# make bench times every contender: prints the processor seconds of the
# first call in this process (the library's import included, as a plug-in's
# loading is in ours) and the median of WARM more calls ("-" when WARM is
# 0). With OUT, the call writes what was read (untimed) to OUT. meshio takes
# the format from the file's extension (STL, PLY, OBJ); binary STL and PLY
# are written binary. Run by /usr/bin/python3.
# ezdxfread reads the DXF FILE and takes every LINE's end points;
# ezdxfwrite makes FILE (a count) two-vertex LWPOLYLINEs and saves them as
# R2000 to OUT; ezdxfdrawing makes FILE (a count) entities, by turns a LINE,
# a TEXT and an INSERT of a one-line block, and saves them so. section: the points where the edges of the triangles of
# the STL FILE cross z = 0 (numpy-stl reads it, untimed). hull: Qhull through scipy on the points of FILE (float64
# x, y pairs) and three arcs of 1000 points each; crossings: GEOS noding
# through shapely of the open polyline in FILE (the same pairs); for these
# two the clock starts once the points are read.
import sys
import time
import warnings

warnings.simplefilter ('ignore')
which, path, warm = sys.argv[1], sys.argv[2], int (sys.argv[3])
out = sys.argv[4] if len (sys.argv) > 4 else None
t0 = time.process_time ()

if which == 'ezdxfread':
    import ezdxf
    def call ():
        msp = ezdxf.readfile (path).modelspace ()
        return [(e.dxf.start, e.dxf.end) for e in msp if e.dxftype () == 'LINE']
elif which == 'ezdxfwrite':
    import ezdxf
    count = int (path)
    def call ():
        doc = ezdxf.new ('R2000')
        msp = doc.modelspace ()
        for i in range (count):
            msp.add_lwpolyline ([(i + 1, 0), (i + 2, 1)])
        doc.saveas (out)
elif which == 'ezdxfdrawing':
    import ezdxf
    count = int (path)
    def call ():
        doc = ezdxf.new ('R2000')
        doc.blocks.new ('B').add_line ((0, 0), (1, 0))
        msp = doc.modelspace ()
        for i in range (1, count + 1):
            kind = (i - 1) % 3
            if kind == 0:
                msp.add_line ((i, 0), (i + 1, 1))
            elif kind == 1:
                msp.add_text ('t%d' % i, dxfattribs = {'insert': (i, 0), 'height': 2.5})
            else:
                msp.add_blockref ('B', (i, 0))
        doc.saveas (out)
elif which == 'numpystl':
    import stl
    from stl import mesh
    if out:
        m = mesh.Mesh.from_file (path)
        t0 = time.process_time ()
        call = lambda: m.save (out, mode = stl.Mode.BINARY)
    else:
        call = lambda: mesh.Mesh.from_file (path)
elif which == 'section':
    import numpy
    from stl import mesh
    T = mesh.Mesh.from_file (path).vectors.astype (numpy.float64)
    t0 = time.process_time ()
    def call ():
        # Per triangle, the points where its edges cross z = 0.
        z = T[:, :, 2]
        out = []
        for a, b in ((0, 1), (1, 2), (2, 0)):
            za, zb = z[:, a], z[:, b]
            cut = (za < 0) != (zb < 0)
            s = (za[cut] / (za[cut] - zb[cut]))[:, None]
            out.append (T[cut, a, :2] + s * (T[cut, b, :2] - T[cut, a, :2]))
        return out
elif which == 'hull':
    import numpy
    from scipy.spatial import ConvexHull
    P = numpy.fromfile (path).reshape (-1, 2)
    t = numpy.linspace (0, 1, 1000)
    arcs = []
    for cx, cy, r, a0, a1 in [(0, 0, 5, 0, numpy.pi), (3, 1, 2, 1, 4), (-4, -2, 1, 0, 2 * numpy.pi)]:
        a = a0 + (a1 - a0) * t
        arcs.append (numpy.column_stack ([cx + r * numpy.cos (a), cy + r * numpy.sin (a)]))
    Q = numpy.vstack ([P] + arcs)
    t0 = time.process_time ()
    call = lambda: ConvexHull (Q)
elif which == 'crossings':
    import numpy
    import shapely.geometry
    import shapely.ops
    P = numpy.fromfile (path).reshape (-1, 2)
    line = shapely.geometry.LineString (P)
    t0 = time.process_time ()
    call = lambda: shapely.ops.unary_union (line)
else:
    import meshio
    if out:
        m = meshio.read (path, file_format = path.rsplit ('.', 1)[-1])
        wfmt = out.rsplit ('.', 1)[-1]
        t0 = time.process_time ()
        if wfmt == 'obj':
            call = lambda: meshio.write (out, m, file_format = wfmt)
        else:
            call = lambda: meshio.write (out, m, file_format = wfmt, binary = 'ascii' not in out)
    else:
        call = lambda: meshio.read (path, file_format = path.rsplit ('.', 1)[-1])

call ()
first = time.process_time () - t0
times = []
for _ in range (warm):
    t1 = time.process_time ()
    call ()
    times.append (time.process_time () - t1)
times.sort ()
print ('%.4f %s' % (first, '%.4f' % times[len (times) // 2] if times else '-'))

# peers.py WHICH FILE RUNS [OUT]: in-process median seconds of one Python
# mesh library reading FILE (or, with OUT, writing what it read to OUT), so
# that the interpreter's start-up is not counted. meshio takes the format
# from the file's extension (STL, PLY, OBJ); binary STL and PLY are written
# binary. Run by /usr/bin/python3.
# ezdxfread reads the DXF FILE and takes every LINE's end points;
# ezdxfwrite makes FILE (a count) two-vertex LWPOLYLINEs and saves them as
# R2000 to OUT.
import sys
import time
import warnings

warnings.simplefilter ('ignore')
which, path, runs = sys.argv[1], sys.argv[2], int (sys.argv[3])
out = sys.argv[4] if len (sys.argv) > 4 else None

if which == 'ezdxfread':
    import ezdxf
    def read ():
        msp = ezdxf.readfile (path).modelspace ()
        return [(e.dxf.start, e.dxf.end) for e in msp if e.dxftype () == 'LINE']
    write = None
elif which == 'ezdxfwrite':
    import ezdxf
    count = int (path)
    def write (_):
        doc = ezdxf.new ('R2000')
        msp = doc.modelspace ()
        for i in range (count):
            msp.add_lwpolyline ([(i + 1, 0), (i + 2, 1)])
        doc.saveas (out)
    read = lambda: None
elif which == 'numpystl':
    import stl
    from stl import mesh
    read = lambda: mesh.Mesh.from_file (path)
    write = lambda m: m.save (out, mode = stl.Mode.BINARY)
else:
    import meshio
    read = lambda: meshio.read (path, file_format = path.rsplit ('.', 1)[-1])
    wfmt = (out or '').rsplit ('.', 1)[-1]
    if wfmt == 'obj':
        write = lambda m: meshio.write (out, m, file_format = wfmt)
    else:
        write = lambda m: meshio.write (out, m, file_format = wfmt, binary = 'ascii' not in out)

times = []
m = read () if out else None
for _ in range (runs):
    t0 = time.perf_counter ()
    if out:
        write (m)
    else:
        read ()
    times.append (time.perf_counter () - t0)
times.sort ()
print ('%.4f' % times[len (times) // 2])

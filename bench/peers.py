# peers.py WHICH FILE RUNS [OUT]: in-process median seconds of one Python
# mesh library reading FILE (or, with OUT, writing what it read to OUT), so
# that the interpreter's start-up is not counted. meshio takes the format
# from the file's extension (STL, PLY, OBJ); binary STL and PLY are written
# binary. Run by /usr/bin/python3.
import sys
import time
import warnings

warnings.simplefilter ('ignore')
which, path, runs = sys.argv[1], sys.argv[2], int (sys.argv[3])
out = sys.argv[4] if len (sys.argv) > 4 else None

if which == 'numpystl':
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

# peers.py WHICH FILE RUNS [OUT]: in-process median seconds of one Python
# STL library reading FILE (or, with OUT, writing what it read to OUT), so
# that the interpreter's start-up is not counted. Run by /usr/bin/python3.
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
    read = lambda: meshio.read (path, file_format = 'stl')
    write = lambda m: meshio.write (out, m, file_format = 'stl', binary = True)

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

#!/usr/bin/python3
# Seeds for the section, hull and crossings targets, in the byte encoding
# of fuzz/decoded.h: a kind byte, then its data. Kind 10 is a value on a
# grid of quarters (one signed byte), 0 NaN, 1 +Inf, 3 the largest double.
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def q(x):
    return bytes([10]) + struct.pack('b', int(round(4 * x)))


NAN, INF, HUGE = bytes([0]), bytes([1]), bytes([3])


def put(target, name, data):
    with open(os.path.join(here, target, name), 'wb') as f:
        f.write(data)


def mesh(verts, tris, gap=0.25):
    # V goes column by column, as the Octave matrices do.
    out = bytes([len(verts), len(tris)]) + q(gap)
    for k in range(3):
        out += b''.join(q(v[k]) if isinstance(v[k], (int, float)) else v[k] for v in verts)
    return out + bytes(c for t in tris for c in t)


cube = [(x, y, z) for z in (-1, 1) for y in (-1, 1) for x in (-1, 1)]
cubetris = [(0, 2, 1), (1, 2, 3), (4, 5, 6), (5, 7, 6), (0, 1, 4), (1, 5, 4),
            (2, 6, 3), (3, 6, 7), (0, 4, 2), (2, 4, 6), (1, 3, 5), (3, 7, 5)]
put('section', 'cube', mesh(cube, cubetris))
# A flat square on the plane itself and a tetrahedron with a vertex on it.
put('section', 'onplane', mesh([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [(0, 1, 2), (0, 2, 3)]))
put('section', 'tetra', mesh([(0, 0, -1), (2, 0, 1), (0, 2, 1), (0, 0, 0)],
                             [(0, 1, 2), (0, 1, 3), (1, 2, 3), (0, 2, 3)], 0))
put('section', 'hostile', mesh([(0, 0, -1), (NAN, 0, 1), (0, INF, 1), (HUGE, 0, -1)],
                               [(0, 1, 2), (0, 2, 3), (1, 2, 3)]))


def hull(points, arcs):
    out = bytes([len(points), len(arcs)])
    for p in points:
        out += b''.join(q(c) if isinstance(c, (int, float)) else c for c in p)
    for a in arcs:
        out += b''.join(q(c) if isinstance(c, (int, float)) else c for c in a)
    return out


put('hull', 'square', hull([(0, 0), (4, 0), (4, 4), (0, 4), (2, 2)], []))
put('hull', 'slot', hull([], [(0, 0, 1, 1.5, 4.75), (5, 0, 1, -1.5, 1.5)]))
put('hull', 'mixed', hull([(0, 0), (3, 0), (3, 0), (NAN, 1)], [(1, 1, 2, 0, 6.25), (1, 1, 0, 0, NAN)]))
put('hull', 'hostile', hull([(HUGE, 0), (0, INF), (-1, -1), (1, -1)], [(0, 0, HUGE, 0, 3)]))


def chain(closed, points):
    out = bytes([closed])
    for p in points:
        out += b''.join(q(c) if isinstance(c, (int, float)) else c for c in p)
    return out


put('crossings', 'bowtie', chain(1, [(0, 0), (2, 2), (2, 0), (0, 2)]))
put('crossings', 'touching', chain(0, [(0, 0), (4, 0), (2, 0), (2, 3), (2, -1), (0, 0)]))
put('crossings', 'hostile', chain(1, [(0, 0), (NAN, 1), (2, 2), (INF, 0), (HUGE, HUGE), (0, 3)]))

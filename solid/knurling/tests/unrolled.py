#!/usr/bin/python3
"""Volumes of knurled cylinders worked out apart from the knurl code: the
integral of r(u, z)^2 / 2 over the unrolled plane, r the knurled surface's
distance from the axis. Along each line z = const every groove profile is
piecewise linear in u, so that line is integrated exactly; the lines are
summed with Gauss-Legendre panels along z. Prints one volume per case; the
knurl tests hold the numbers it printed.

    /usr/bin/python3 unrolled.py
"""
import math

import numpy as np


def sets(R, L, pitch, angles, tooth, depth):
    """Grooves fitted round the cylinder: (cos, sin, fitted pitch) per angle,
    and the tooth depth (full depth when depth <= 0)."""
    out = []
    k = 2 * math.tan(math.radians(tooth) / 2)
    full = 1e300
    for a in angles:
        if abs(abs(a) - 90) < 1e-12:
            c, s, span = 0.0, math.copysign(1.0, a), L
        else:
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            span = c * 2 * math.pi * R
        n = max(1, int(math.floor(span / pitch + 0.5)))
        out.append((c, s, span / n))
        full = min(full, span / n / k)
    return out, depth if depth > 0 else full


def profile(w, p, w0, R, D, t, raised):
    """Height of one set at across coordinate w: V-grooves of depth D whose
    bottoms lie at w0 + j p, or V-ridges whose crests lie half a pitch off."""
    if raised:
        x = np.abs((w - w0 - p / 2 + p / 2) % p - p / 2)
        return np.maximum(R - D, R - x / t)
    x = np.abs((w - w0 + p / 2) % p - p / 2)
    return np.minimum(R, R - D + x / t)


def blank(z, R, za, zb, ends):
    """Radius of the cylinder with its end fillet (1) or chamfer (2)."""
    r = R
    for (kind, size), face, sign in zip(ends, (za, zb), (1, -1)):
        l = (z - face) * sign
        if kind and l < size:
            if kind == 2:
                r = min(r, R - size + l)
            else:
                r = min(r, R - size + math.sqrt(max(0.0, size * size - (size - l) ** 2)))
    return r


def line(z, R, za, zb, grooves, D, t, raised, ends):
    """Exact integral over u of r^2 / 2 along one line z."""
    hw = D * t
    us = [np.array([0.0, 2 * math.pi])]
    for c, s, p in grooves:
        if c == 0:
            continue
        w0 = -s * za
        wlo, whi = -s * z, R * c * 2 * math.pi - s * z
        wlo, whi = min(wlo, whi), max(wlo, whi)
        j = np.arange(math.floor((wlo - w0) / p) - 1, math.ceil((whi - w0) / p) + 2)
        centres = w0 + (j + (0.5 if raised else 0.0)) * p
        for off in (-hw, 0.0, hw):
            us.append((centres + off + s * z) / (R * c))
    u = np.unique(np.concatenate(us))
    u = u[(u >= 0) & (u <= 2 * math.pi)]

    def heights(u):
        hs = [profile(R * c * u - s * z, p, -s * za, R, D, t, raised) for c, s, p in grooves]
        return hs

    def split(u, f):
        """u with the zero of the linear f added inside every interval."""
        a, b = f[:-1], f[1:]
        cross = (a * b) < 0
        extra = u[:-1][cross] + (u[1:][cross] - u[:-1][cross]) * a[cross] / (a[cross] - b[cross])
        return np.unique(np.concatenate([u, extra]))

    if len(grooves) == 2:
        hA, hB = heights(u)
        u = split(u, hA - hB)
    hs = heights(u)
    r = hs[0] if len(hs) == 1 else (np.maximum(*hs) if raised else np.minimum(*hs))
    rb = blank(z, R, za, zb, ends)
    u = split(u, r - rb)
    hs = heights(u)
    r = hs[0] if len(hs) == 1 else (np.maximum(*hs) if raised else np.minimum(*hs))
    r = np.minimum(r, rb)
    a, b, du = r[:-1], r[1:], np.diff(u)
    return float(np.sum(du * (a * a + a * b + b * b) / 6))


def volume(R, L, pitch, angles, tooth, depth=0, raised=False, ends=((0, 0), (0, 0)),
           panels=4000):
    grooves, D = sets(R, L, pitch, angles, tooth, depth)
    t = math.tan(math.radians(tooth) / 2)
    x, wts = np.polynomial.legendre.leggauss(6)
    edges = np.linspace(0.0, L, panels + 1)
    total = 0.0
    for lo, hi in zip(edges[:-1], edges[1:]):
        for xi, wi in zip(x, wts):
            z = (lo + hi) / 2 + xi * (hi - lo) / 2
            total += wi * (hi - lo) / 2 * line(z, R, 0.0, L, grooves, D, t, raised, ends)
    return total


if __name__ == "__main__":
    cases = [
        ("straight R10 L20 full depth", (10, 20, 1, [0], 90)),
        ("straight R10 L20 depth 0.3", (10, 20, 1, [0], 90, 0.3)),
        ("straight R10 L20 full depth fillets 0.5", (10, 20, 1, [0], 90, 0, False,
                                                      ((1, 0.5), (1, 0.5)))),
        ("straight R10 L20 full depth fillets 0.4987", (10, 20, 1, [0], 90, 0, False,
                                                         ((1, 0.4987), (1, 0.4987)))),
        ("raised R10 L20 depth 0.3", (10, 20, 1, [0], 90, 0.3, True)),
        ("rings R10 L20 depth 0.3", (10, 20, 1, [90], 90, 0.3)),
        ("helical 30 R5 L6", (5, 6, 1, [30], 90)),
        ("diamond 30 -30 R5 L6", (5, 6, 1, [30, -30], 90)),
        ("diamond raised 30 -30 R5 L6 depth 0.2", (5, 6, 1, [30, -30], 90, 0.2, True)),
        ("square 0 90 R5 L6 depth 0.2", (5, 6, 1, [0, 90], 90, 0.2)),
        ("straight R5 L6 fillets 1", (5, 6, 1, [0], 90, 0, False, ((1, 1), (1, 1)))),
        ("straight R5 L6 chamfers 1", (5, 6, 1, [0], 90, 0, False, ((2, 1), (2, 1)))),
        ("diamond R5 L6 chamfer 0.8, fillet 0.8", (5, 6, 1, [30, -30], 90, 0, False,
                                                    ((2, 0.8), (1, 0.8)))),
        ("raised diamond 45 -45 R5 L6 fillets 0.3", (5, 6, 1, [45, -45], 90, 0, True,
                                                     ((1, 0.3), (1, 0.3)))),
        ("raised diamond 45 -45 R5 L6 fillets 2.5", (5, 6, 1, [45, -45], 90, 0, True,
                                                     ((1, 2.5), (1, 2.5)))),
        ("rings R5 L6 depth 0.2 fillets 0.8", (5, 6, 1, [90], 90, 0.2, False, ((1, 0.8), (1, 0.8)))),
    ]
    for name, args in cases:
        v1 = volume(*args, panels=2000)
        v2 = volume(*args, panels=4000)
        print("%-40s %.10f  (change on halving the panels %.1e)" % (name, v2, v2 - v1))

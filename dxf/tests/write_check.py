#!/usr/bin/python3
"""write_check.py FILE: an independent reading of a DXF file written by the
package. Loads it with ezdxf (strict: a structure error or a byte that is no
text fails), audits it, and prints what a test compares:

  audit ERRORS FIXES                   after filtering the known R12 noise
  problem error|fix CODE MESSAGE       one per error or fix left
  entity TYPE LAYER LINETYPE COLOUR N  then N lines "x y z", points in world
                                       coordinates sampled along the entity;
                                       POINT, TEXT and INSERT by their
                                       insertion point, DIMENSION by its
                                       definition point (group 10)
  block NAME FLAGS                     per block but the two layouts; the
                                       entity lines that follow are its own
  group NAME MEMBERS CLASS             per GROUP object, CLASS from the
                                       package's extended data ("-" if none)

Exit status 2 when ezdxf cannot load the file. Run with Debian's python3.
"""
import sys

import ezdxf
from ezdxf import path
from ezdxf.audit import AuditError


def noise(version, entry):
    # ezdxf re-links the SEQEND of R12 polylines to its owner; the file
    # format has no owner handles to set, so this fix says nothing.
    return (version == "AC1009" and entry.code == AuditError.INVALID_OWNER_HANDLE
            and "SEQEND" in entry.message)


# Entities that make_path refuses, by the point that places them.
PLACED = {"POINT": "location", "TEXT": "insert", "INSERT": "insert", "DIMENSION": "defpoint"}


def points(e):
    if e.dxftype() in PLACED:
        return [tuple(e.dxf.get(PLACED[e.dxftype()]))]
    if e.dxftype() == "HATCH":
        ps = path.from_hatch(e)
    else:
        ps = [path.make_path(e)]
    out = []
    for p in ps:
        out += [tuple(v) for v in p.flattening(0.0005, segments=16)]
    return out


def entities(space):
    for e in space:
        pts = points(e)
        print("entity", e.dxftype(), e.dxf.layer, e.dxf.linetype, e.dxf.color, len(pts))
        for p in pts:
            print("%.12g %.12g %.12g" % p)


def main(name):
    try:
        doc = ezdxf.readfile(name, errors="strict")
    except Exception as x:  # noqa: BLE001 - any failure to load is the answer
        print("load failed:", type(x).__name__, x)
        return 2
    auditor = doc.audit()
    errors = [e for e in auditor.errors if not noise(doc.dxfversion, e)]
    fixes = [e for e in auditor.fixes if not noise(doc.dxfversion, e)]
    print("audit", len(errors), len(fixes))
    for kind, entries in (("error", errors), ("fix", fixes)):
        for e in entries:
            print("problem", kind, e.code, e.message.replace("\n", " "))
    entities(doc.modelspace())
    if doc.dxfversion != "AC1009":
        for name, g in doc.groups:
            cls = "-"
            if g.has_xdata("TAVORINE"):
                for code, value in g.get_xdata("TAVORINE"):
                    if code == 1000:
                        cls = value
            print("group", name, len(g), cls)
    for b in doc.blocks:
        if b.is_any_layout:
            continue
        print("block", b.name, b.block.dxf.flags)
        entities(b)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

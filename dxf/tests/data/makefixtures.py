#!/usr/bin/python3
"""Foreign DXF fixtures for the reader's tests, made with ezdxf.

Run with Debian's interpreter (/usr/bin/python3, which sees python3-ezdxf);
the files are committed, so the tests need no ezdxf. Each file holds a few
entities whose type, layer and position the tests check.
"""
import os
import ezdxf

here = os.path.dirname(os.path.abspath(__file__))


def out(name):
    return os.path.join(here, name)


def foreign():
    """R2000 file with the common entity types, one layer each."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    for name in ("lines", "arcs", "polys", "misc"):
        doc.layers.add(name)
    # A layer name outside ASCII: stored in the file's code page (ANSI_1252).
    doc.layers.add("M\u00fchle")
    blk = doc.blocks.new("bolt")
    blk.add_circle((0, 0), 1)
    msp = doc.modelspace()
    msp.add_line((0, 0, 5), (10, 0, 5), dxfattribs={"layer": "lines"})
    msp.add_line((0, 0, 0), (10, 0, 1), dxfattribs={"layer": "lines"})
    msp.add_circle((1, 1), 2, dxfattribs={"layer": "arcs"})
    msp.add_arc((0, 0), 5, 0, 90, dxfattribs={"layer": "arcs"})
    # Seen from below: the arc's centre (3, 4) in its OCS lies at (-3, 4).
    msp.add_arc((3, 4), 1, 0, 90,
                dxfattribs={"layer": "arcs", "extrusion": (0, 0, -1)})
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, 0), (10, 10, 0, 0, 0)],
                       format="xyseb", dxfattribs={"layer": "polys"})
    wide = msp.add_lwpolyline([(0, 0), (5, 0), (5, 5)], close=True,
                              dxfattribs={"layer": "polys"})
    wide.dxf.const_width = 0.5
    msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], close=True,
                       dxfattribs={"layer": "polys"})
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)],
                       dxfattribs={"layer": "polys"})
    msp.add_blockref("bolt", (20, 20), dxfattribs={"layer": "misc"})
    msp.add_text("hello", dxfattribs={"layer": "misc", "insert": (0, 20)})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "M\u00fchle"})
    doc.saveas(out("foreign_r2000.dxf"))
    return doc


def binary(doc):
    doc.saveas(out("foreign_binary.dxf"), fmt="bin")


def inch():
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 1
    msp = doc.modelspace()
    msp.add_line((0, 0), (2, 0))
    msp.add_circle((1, 1), 0.5)
    doc.saveas(out("foreign_inch.dxf"))


def utf8():
    """AC1024 (R2010) files are UTF-8 whatever their code page says."""
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("W\u00e4nde")
    msp = doc.modelspace()
    msp.add_line((0, 0), (3, 4), dxfattribs={"layer": "W\u00e4nde"})
    msp.add_text("\u00b5m \u2300 5", dxfattribs={"layer": "W\u00e4nde"})
    doc.saveas(out("foreign_ac1024.dxf"))


def resaved():
    """The package's groups after another program has read and saved the file
    (its own handles, reactors and dictionaries); written_groups.dxf comes
    from makegroups.py."""
    doc = ezdxf.readfile(out("written_groups.dxf"))
    doc.saveas(out("foreign_groups.dxf"))


if __name__ == "__main__":
    binary(foreign())
    inch()
    utf8()
    resaved()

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


def curves():
    """R2000 splines, ellipses and hatches, with the texts, inserts and
    dimensions of a drawing. Beside it, foreign_curves.txt: points that ezdxf
    itself computes on each spline and ellipse, one "layer t x y z" a line."""
    import math
    doc = ezdxf.new("R2000", setup=True)
    doc.header["$INSUNITS"] = 4
    for name in ("clamped", "periodic", "fit", "full", "part",
                 "polyhatch", "edgehatch", "solid", "notes", "dims"):
        doc.layers.add(name)
    blk = doc.blocks.new("cell")
    blk.add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    ctrl = [(0, 0, 0), (1, 2, 0), (3, 2, 1), (4, 0, 0), (6, 1, 0)]
    msp.add_open_spline(ctrl, degree=3, dxfattribs={"layer": "clamped"})
    # Unclamped uniform knots, as a periodic spline has them.
    msp.add_open_spline([(0, 0), (4, 0), (4, 4), (0, 4), (-1, 2), (0, 0)], degree=3,
                        knots=list(range(10)), dxfattribs={"layer": "periodic"})
    msp.add_spline([(0, 0), (2, 3), (5, 1), (7, 4)], degree=3,
                   dxfattribs={"layer": "fit"})
    msp.add_ellipse((1, 2), major_axis=(4, 0), ratio=0.5,
                    dxfattribs={"layer": "full"})
    msp.add_ellipse((0, 0, 2), major_axis=(0, 3), ratio=0.25, start_param=0.5,
                    end_param=2.5, dxfattribs={"layer": "part"})
    h = msp.add_hatch(color=1, dxfattribs={"layer": "polyhatch"})
    h.set_pattern_fill("ANSI31", scale=2)
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    h.paths.add_polyline_path([(2, 2, 0), (4, 2, 1), (4, 4, 0), (2, 4, 0)],
                              is_closed=True)
    e = msp.add_hatch(color=2, dxfattribs={"layer": "edgehatch"})
    path = e.paths.add_edge_path()
    path.add_line((0, 0), (10, 0))
    path.add_arc((10, 5), radius=5, start_angle=-90, end_angle=90)
    path.add_ellipse((5, 10), major_axis=(5, 0), ratio=0.4, start_angle=0,
                     end_angle=180)
    path.add_spline(control_points=[(0, 10), (-2, 5), (0, 0)],
                    knot_values=[0, 0, 0, 1, 1, 1], degree=2)
    s = msp.add_hatch(color=3, dxfattribs={"layer": "solid"})
    s.paths.add_edge_path().add_arc((20, 0), radius=2, start_angle=0,
                                    end_angle=360)
    msp.add_text("label", dxfattribs={"layer": "notes", "insert": (0, -5)})
    msp.add_mtext("two\\Plines", dxfattribs={"layer": "notes", "insert": (0, -8)})
    msp.add_blockref("cell", (20, 20), dxfattribs={"layer": "notes"})
    arr = msp.add_blockref("cell", (30, 20), dxfattribs={"layer": "notes"})
    arr.dxf.column_count = 3
    arr.dxf.row_count = 2
    arr.dxf.column_spacing = 2
    arr.dxf.row_spacing = 1
    msp.add_linear_dim(base=(0, -12), p1=(0, -10), p2=(5, -10),
                       dxfattribs={"layer": "dims"}).render()
    msp.add_aligned_dim(p1=(0, -15), p2=(3, -11), distance=1,
                        dxfattribs={"layer": "dims"}).render()
    msp.add_angular_dim_3p(base=(5, -16), center=(0, -20), p1=(4, -20),
                           p2=(0, -16), dxfattribs={"layer": "dims"}).render()
    msp.add_radius_dim(center=(10, -20), radius=2, angle=45,
                       dxfattribs={"layer": "dims"}).render()
    msp.add_diameter_dim(center=(15, -20), radius=2, angle=30,
                         dxfattribs={"layer": "dims"}).render()
    msp.add_ordinate_x_dim(feature_location=(3, -25), offset=(0, -2),
                           dxfattribs={"layer": "dims"}).render()
    doc.saveas(out("foreign_curves.dxf"))

    lines = []
    for ent in msp:
        if ent.dxftype() == "SPLINE":
            tool = ent.construction_tool()
            knots = tool.knots()
            p = tool.degree
            a, b = knots[p], knots[len(knots) - p - 1]
            for i in range(9):
                t = a + (b - a) * i / 8
                v = tool.point(t)
                lines.append("%s %.17g %.17g %.17g %.17g" % (ent.dxf.layer, t, v.x, v.y, v.z))
        elif ent.dxftype() == "ELLIPSE":
            for i, v in enumerate(ent.vertices(
                    [ent.dxf.start_param + (ent.dxf.end_param - ent.dxf.start_param) * i / 8
                     for i in range(9)])):
                lines.append("%s %d %.17g %.17g %.17g" % (ent.dxf.layer, i, v.x, v.y, v.z))
    with open(out("foreign_curves.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    binary(foreign())
    inch()
    utf8()
    resaved()
    curves()

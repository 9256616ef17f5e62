#!/usr/bin/python3
"""written_groups.dxf: an R2000 file laid out as the package's write command
lays it out, holding a path and a region written as groups of entities with
the package's extended data, a polyline with its own frame, and a line.

Written by hand from the writer's file layout (this script only counts the
handles), so the reader's group tests need no writer. Run with any python3.
"""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))


def fmtnum(x):
    if abs(x) < 1e-14:
        return "0.0"
    s = "%.15g" % x
    if not any(c in s for c in ".eEin"):
        s += ".0"
    return s


class Out:
    def __init__(self):
        self.lines = []

    def put(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(value if isinstance(value, str) else fmtnum(value))

    def putp(self, code, p):
        for k, v in enumerate(p):
            self.put(code + 10 * k, float(v))

    def text(self):
        return "\n".join(self.lines) + "\n"


# What the file holds: (type, layer, group number or None, body, xdata).
def line(a, b):
    return [(100, "AcDbLine"), ("p", 10, a), ("p", 11, b)]


def arc(centre, r, a0, a1):
    return [(100, "AcDbCircle"), ("p", 10, centre), (40, float(r)),
            (100, "AcDbArc"), (50, float(a0)), (51, float(a1))]


def lwpoly(vertices, closed, elevation=0.0):
    body = [(100, "AcDbPolyline"), (90, str(len(vertices))), (70, "1" if closed else "0")]
    if elevation != 0:
        body.append((38, elevation))
    for x, y, b in vertices:
        body += [(10, float(x)), (20, float(y))]
        if b != 0:
            body.append((42, float(b)))
    return body


def xdata(cls, origin, xaxis, normal=None):
    x = [(1001, "TAVORINE")]
    if cls:
        x.append((1000, cls))
    x += [("p", 1011, origin), ("p", 1013, xaxis)]
    if normal is not None:
        x.append(("p", 1013, normal))
    return x


entities = [
    ("LINE", "0", None, line((100, 0, 0), (110, 0, 0)), []),
    # A path in the frame with origin (0, 0, 5): a line, a half circle
    # through (15, 5, 5), and three lines; open.
    ("LINE", "paths", 0, line((0, 0, 5), (10, 0, 5)), []),
    ("ARC", "paths", 0, arc((10, 5, 5), 5, 270, 90), []),
    ("LINE", "paths", 0, line((10, 10, 5), (0, 10, 5)), []),
    ("LINE", "paths", 0, line((0, 10, 5), (0, 5, 5)), []),
    ("LINE", "paths", 0, line((0, 5, 5), (-5, 5, 5)), []),
    # A region: a square outline with a square hole, closed polylines.
    ("LWPOLYLINE", "regions", 1,
     lwpoly([(20, 0, 0), (40, 0, 0), (40, 20, 0), (20, 20, 0)], True), []),
    ("LWPOLYLINE", "regions", 1,
     lwpoly([(25, 5, 0), (30, 5, 0), (30, 10, 0), (25, 10, 0)], True), []),
    # A polyline whose frame has origin (50, 0, 0) and x axis (0, 1, 0): its
    # vertices (0, 0) and (10, 0) lie at (50, 0) and (50, 10).
    ("LWPOLYLINE", "0", None, lwpoly([(50, 0, 0), (50, 10, 0)], False),
     xdata("", (50, 0, 0), (0, 1, 0))),
]
groups = [
    xdata("geom.Path", (0, 0, 5), (1, 0, 0), (0, 0, 1)),
    xdata("geom.Region", (0, 0, 0), (1, 0, 0), (0, 0, 1)),
]
layers = ["0", "paths", "regions"]


def main():
    n = [0]

    def hnew():
        n[0] += 1
        return "%X" % n[0]

    t = {k: hnew() for k in ("VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS",
                             "APPID", "DIMSTYLE", "BLOCK_RECORD")}
    active = hnew()
    ltypes = [hnew() for _ in range(3)]
    lays = [hnew() for _ in layers]
    style, app_acad, app_tvrn, ds_std, ds_tvrn, br_model, br_paper = (hnew() for _ in range(7))
    (root, d_group, d_layout, d_mline, d_plotset, d_plotstyle, placeholder, mline,
     lay_model, lay_paper, blk_model, end_model, blk_paper, end_paper) = (hnew() for _ in range(14))
    ents = [hnew() for _ in entities]
    grps = [hnew() for _ in groups]
    seed = hnew()

    o = Out()
    put, putp = o.put, o.putp

    def emit(items):
        for g in items:
            if g[0] == "p":
                putp(g[1], g[2])
            else:
                put(g[0], g[1])

    put(0, "SECTION"); put(2, "HEADER")
    put(9, "$ACADVER"); put(1, "AC1015")
    put(9, "$DWGCODEPAGE"); put(3, "ANSI_1252")
    put(9, "$INSBASE"); putp(10, (0, 0, 0))
    put(9, "$LTSCALE"); put(40, 1.0)
    put(9, "$HANDSEED"); put(5, seed)
    put(9, "$INSUNITS"); put(70, "4")
    put(9, "$MEASUREMENT"); put(70, "1")
    put(0, "ENDSEC")
    put(0, "SECTION"); put(2, "CLASSES"); put(0, "ENDSEC")

    def table(name, count):
        put(0, "TABLE"); put(2, name); put(5, t[name]); put(330, "0")
        put(100, "AcDbSymbolTable"); put(70, str(count))

    def head(typ, handle, owner, sub):
        put(0, typ); put(5, handle); put(330, owner)
        put(100, "AcDbSymbolTableRecord"); put(100, sub)

    put(0, "SECTION"); put(2, "TABLES")
    table("VPORT", 1)
    head("VPORT", active, t["VPORT"], "AcDbViewportTableRecord")
    put(2, "*Active"); put(70, "0")
    for code, v in ((10, 0.0), (20, 0.0), (11, 1.0), (21, 1.0), (12, 0.0), (22, 0.0),
                    (13, 0.0), (23, 0.0), (14, 10.0), (24, 10.0), (15, 10.0), (25, 10.0),
                    (16, 0.0), (26, 0.0), (36, 1.0), (17, 0.0), (27, 0.0), (37, 0.0),
                    (40, 1000.0), (41, 1.34), (42, 50.0), (43, 0.0), (44, 0.0),
                    (50, 0.0), (51, 0.0)):
        put(code, v)
    for code, v in ((71, "0"), (72, "1000"), (73, "1"), (74, "3"), (75, "0"),
                    (76, "0"), (77, "0"), (78, "0")):
        put(code, v)
    put(0, "ENDTAB")
    table("LTYPE", 3)
    for handle, name, desc in zip(ltypes, ("ByBlock", "ByLayer", "Continuous"),
                                  ("", "", "Solid line")):
        head("LTYPE", handle, t["LTYPE"], "AcDbLinetypeTableRecord")
        put(2, name); put(70, "0"); put(3, desc); put(72, "65"); put(73, "0"); put(40, 0.0)
    put(0, "ENDTAB")
    table("LAYER", len(layers))
    for handle, name in zip(lays, layers):
        head("LAYER", handle, t["LAYER"], "AcDbLayerTableRecord")
        put(2, name); put(70, "0"); put(62, "7"); put(6, "Continuous")
        put(370, "-3"); put(390, placeholder)
    put(0, "ENDTAB")
    table("STYLE", 1)
    head("STYLE", style, t["STYLE"], "AcDbTextStyleTableRecord")
    put(2, "Standard"); put(70, "0"); put(40, 0.0); put(41, 1.0); put(50, 0.0)
    put(71, "0"); put(42, 2.5); put(3, "txt"); put(4, "")
    put(0, "ENDTAB")
    table("VIEW", 0); put(0, "ENDTAB")
    table("UCS", 0); put(0, "ENDTAB")
    table("APPID", 2)
    for handle, name in ((app_acad, "ACAD"), (app_tvrn, "TAVORINE")):
        head("APPID", handle, t["APPID"], "AcDbRegAppTableRecord")
        put(2, name); put(70, "0")
    put(0, "ENDTAB")
    table("DIMSTYLE", 2)
    put(100, "AcDbDimStyleTable")
    for handle, name, package in ((ds_std, "Standard", False), (ds_tvrn, "TAVORINE", True)):
        put(0, "DIMSTYLE"); put(105, handle); put(330, t["DIMSTYLE"])
        put(100, "AcDbSymbolTableRecord"); put(100, "AcDbDimStyleTableRecord")
        put(2, name); put(70, "0")
        put(40, 1.0); put(41, 2.5); put(42, 0.625); put(44, 1.25); put(140, 2.5); put(141, 2.5)
        if package:
            put(142, 1.25)
        put(147, 0.625)
        if package:
            put(77, "1")
    put(0, "ENDTAB")
    table("BLOCK_RECORD", 2)
    head("BLOCK_RECORD", br_model, t["BLOCK_RECORD"], "AcDbBlockTableRecord")
    put(2, "*Model_Space"); put(340, lay_model)
    head("BLOCK_RECORD", br_paper, t["BLOCK_RECORD"], "AcDbBlockTableRecord")
    put(2, "*Paper_Space"); put(340, lay_paper)
    put(0, "ENDTAB")
    put(0, "ENDSEC")

    def block(handle, owner, name, paper):
        put(0, "BLOCK"); put(5, handle); put(330, owner); put(100, "AcDbEntity")
        if paper:
            put(67, "1")
        put(8, "0"); put(100, "AcDbBlockBegin"); put(2, name); put(70, "0")
        putp(10, (0, 0, 0)); put(3, name); put(1, "")

    def endblk(handle, owner, paper):
        put(0, "ENDBLK"); put(5, handle); put(330, owner); put(100, "AcDbEntity")
        if paper:
            put(67, "1")
        put(8, "0"); put(100, "AcDbBlockEnd")

    put(0, "SECTION"); put(2, "BLOCKS")
    block(blk_model, br_model, "*Model_Space", False); endblk(end_model, br_model, False)
    block(blk_paper, br_paper, "*Paper_Space", True); endblk(end_paper, br_paper, True)
    put(0, "ENDSEC")

    put(0, "SECTION"); put(2, "ENTITIES")
    for handle, (typ, layer, group, body, xd) in zip(ents, entities):
        put(0, typ); put(5, handle)
        if group is not None:
            put(102, "{ACAD_REACTORS"); put(330, grps[group]); put(102, "}")
        put(330, br_model); put(100, "AcDbEntity"); put(8, layer)
        emit(body)
        emit(xd)
    put(0, "ENDSEC")

    def dicthead(typ, handle, owner):
        put(0, typ); put(5, handle); put(330, owner); put(100, "AcDbDictionary"); put(281, "1")

    put(0, "SECTION"); put(2, "OBJECTS")
    dicthead("DICTIONARY", root, "0")
    for name, h in (("ACAD_GROUP", d_group), ("ACAD_LAYOUT", d_layout),
                    ("ACAD_MLINESTYLE", d_mline), ("ACAD_PLOTSETTINGS", d_plotset),
                    ("ACAD_PLOTSTYLENAME", d_plotstyle)):
        put(3, name); put(350, h)
    dicthead("DICTIONARY", d_group, root)
    for k, h in enumerate(grps):
        put(3, "*A%d" % (k + 1)); put(350, h)
    dicthead("DICTIONARY", d_layout, root)
    put(3, "Model"); put(350, lay_model); put(3, "Layout1"); put(350, lay_paper)
    dicthead("DICTIONARY", d_mline, root)
    put(3, "Standard"); put(350, mline)
    dicthead("DICTIONARY", d_plotset, root)
    dicthead("ACDBDICTIONARYWDFLT", d_plotstyle, root)
    put(3, "Normal"); put(350, placeholder); put(100, "AcDbDictionaryWithDefault")
    put(340, placeholder)
    put(0, "ACDBPLACEHOLDER"); put(5, placeholder); put(330, d_plotstyle)
    put(0, "MLINESTYLE"); put(5, mline); put(330, d_mline); put(100, "AcDbMlineStyle")
    put(2, "Standard"); put(70, "0"); put(3, ""); put(62, "256"); put(51, 90.0); put(52, 90.0)
    put(71, "2"); put(49, 0.5); put(62, "256"); put(6, "BYLAYER")
    put(49, -0.5); put(62, "256"); put(6, "BYLAYER")

    def layout(handle, name, tab, record, model):
        put(0, "LAYOUT"); put(5, handle); put(330, d_layout); put(100, "AcDbPlotSettings")
        put(1, ""); put(4, "A3"); put(6, "")
        for code, v in ((40, 7.5), (41, 20.0), (42, 7.5), (43, 20.0), (44, 420.0), (45, 297.0),
                        (46, 0.0), (47, 0.0), (48, 0.0), (49, 0.0), (140, 0.0), (141, 0.0),
                        (142, 1.0), (143, 1.0)):
            put(code, v)
        put(70, "1024" if model else "0"); put(72, "1"); put(73, "0"); put(74, "5")
        put(7, ""); put(75, "16"); put(147, 1.0); put(148, 0.0); put(149, 0.0)
        put(100, "AcDbLayout"); put(1, name); put(70, "1"); put(71, str(tab))
        put(10, 0.0); put(20, 0.0); put(11, 420.0); put(21, 297.0)
        putp(12, (0, 0, 0)); putp(14, (1e20, 1e20, 1e20)); putp(15, (-1e20, -1e20, -1e20))
        put(146, 0.0); putp(13, (0, 0, 0)); putp(16, (1, 0, 0)); putp(17, (0, 1, 0))
        put(76, "1"); put(330, record)

    layout(lay_model, "Model", 0, br_model, True)
    layout(lay_paper, "Layout1", 1, br_paper, False)
    for k, (h, xd) in enumerate(zip(grps, groups)):
        put(0, "GROUP"); put(5, h)
        put(102, "{ACAD_REACTORS"); put(330, d_group); put(102, "}")
        put(330, d_group); put(100, "AcDbGroup"); put(300, ""); put(70, "1"); put(71, "1")
        for handle, e in zip(ents, entities):
            if e[2] == k:
                put(340, handle)
        emit(xd)
    put(0, "ENDSEC")
    put(0, "EOF")
    with open(os.path.join(here, "written_groups.dxf"), "w") as f:
        f.write(o.text())


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""write_line_r12.dxf and write_line_r2000.dxf: the files the writer must
produce for one LINE from (1, 2, 0) to (3, 4, 0) on layer 0 with the
linetype CONTINUOUS and nothing else.

Written out group by group from the file layout, with every handle spelled
as a literal, so that the writer's test compares its text with a second,
independent account of the same file. Run with any python3.
"""
import os

here = os.path.dirname(os.path.abspath(__file__))


class Out:
    def __init__(self):
        self.lines = []

    def __call__(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(value)

    def text(self):
        return "\n".join(self.lines) + "\n"


def dimstyle(g, package):
    g(40, "1.0"); g(41, "2.5"); g(42, "0.625"); g(44, "1.25"); g(140, "2.5"); g(141, "2.5")
    if package:
        g(142, "1.25")
    g(147, "0.625")
    if package:
        g(77, "1")


def line_body(g, r2000):
    if r2000:
        g(100, "AcDbLine")
    g(10, "1.0"); g(20, "2.0"); g(30, "0.0")
    g(11, "3.0"); g(21, "4.0"); g(31, "0.0")


def r12():
    g = Out()
    g(0, "SECTION"); g(2, "HEADER")
    g(9, "$ACADVER"); g(1, "AC1009")
    g(9, "$INSUNITS"); g(70, "4")
    g(9, "$LTSCALE"); g(40, "1.0")
    g(0, "ENDSEC")
    g(0, "SECTION"); g(2, "TABLES")
    g(0, "TABLE"); g(2, "LTYPE"); g(70, "1")
    g(0, "LTYPE"); g(2, "CONTINUOUS"); g(70, "0"); g(3, "Solid line"); g(72, "65")
    g(73, "0"); g(40, "0.0")
    g(0, "ENDTAB")
    g(0, "TABLE"); g(2, "LAYER"); g(70, "1")
    g(0, "LAYER"); g(2, "0"); g(70, "0"); g(62, "7"); g(6, "CONTINUOUS")
    g(0, "ENDTAB")
    g(0, "TABLE"); g(2, "APPID"); g(70, "2")
    g(0, "APPID"); g(2, "ACAD"); g(70, "0")
    g(0, "APPID"); g(2, "TAVORINE"); g(70, "0")
    g(0, "ENDTAB")
    g(0, "TABLE"); g(2, "DIMSTYLE"); g(70, "1")
    g(0, "DIMSTYLE"); g(2, "TAVORINE"); g(70, "0")
    dimstyle(g, True)
    g(0, "ENDTAB")
    g(0, "ENDSEC")
    g(0, "SECTION"); g(2, "BLOCKS"); g(0, "ENDSEC")
    g(0, "SECTION"); g(2, "ENTITIES")
    g(0, "LINE"); g(8, "0"); g(6, "CONTINUOUS")
    line_body(g, False)
    g(0, "ENDSEC")
    g(0, "EOF")
    return g.text()


def r2000():
    g = Out()

    def table(name, handle, count):
        g(0, "TABLE"); g(2, name); g(5, handle); g(330, "0"); g(100, "AcDbSymbolTable")
        g(70, count)

    def record(typ, handle, owner, sub):
        g(0, typ); g(5, handle); g(330, owner); g(100, "AcDbSymbolTableRecord"); g(100, sub)

    def dictionary(typ, handle, owner):
        g(0, typ); g(5, handle); g(330, owner); g(100, "AcDbDictionary"); g(281, "1")

    g(0, "SECTION"); g(2, "HEADER")
    g(9, "$ACADVER"); g(1, "AC1015")
    g(9, "$DWGCODEPAGE"); g(3, "ANSI_1252")
    g(9, "$INSBASE"); g(10, "0.0"); g(20, "0.0"); g(30, "0.0")
    g(9, "$LTSCALE"); g(40, "1.0")
    g(9, "$HANDSEED"); g(5, "25")
    g(9, "$INSUNITS"); g(70, "4")
    g(9, "$MEASUREMENT"); g(70, "1")
    g(0, "ENDSEC")
    g(0, "SECTION"); g(2, "CLASSES"); g(0, "ENDSEC")
    g(0, "SECTION"); g(2, "TABLES")

    table("VPORT", "1", "1")
    record("VPORT", "A", "1", "AcDbViewportTableRecord")
    g(2, "*Active"); g(70, "0")
    g(10, "0.0"); g(20, "0.0"); g(11, "1.0"); g(21, "1.0"); g(12, "0.0"); g(22, "0.0")
    g(13, "0.0"); g(23, "0.0"); g(14, "10.0"); g(24, "10.0"); g(15, "10.0"); g(25, "10.0")
    g(16, "0.0"); g(26, "0.0"); g(36, "1.0"); g(17, "0.0"); g(27, "0.0"); g(37, "0.0")
    g(40, "1000.0"); g(41, "1.34"); g(42, "50.0"); g(43, "0.0"); g(44, "0.0")
    g(50, "0.0"); g(51, "0.0")
    g(71, "0"); g(72, "1000"); g(73, "1"); g(74, "3"); g(75, "0"); g(76, "0"); g(77, "0")
    g(78, "0")
    g(0, "ENDTAB")

    table("LTYPE", "2", "3")
    for handle, name, text in (("B", "ByBlock", ""), ("C", "ByLayer", ""),
                               ("D", "Continuous", "Solid line")):
        record("LTYPE", handle, "2", "AcDbLinetypeTableRecord")
        g(2, name); g(70, "0"); g(3, text); g(72, "65"); g(73, "0"); g(40, "0.0")
    g(0, "ENDTAB")

    table("LAYER", "3", "1")
    record("LAYER", "E", "3", "AcDbLayerTableRecord")
    g(2, "0"); g(70, "0"); g(62, "7"); g(6, "Continuous"); g(370, "-3"); g(390, "1C")
    g(0, "ENDTAB")

    table("STYLE", "4", "1")
    record("STYLE", "F", "4", "AcDbTextStyleTableRecord")
    g(2, "Standard"); g(70, "0"); g(40, "0.0"); g(41, "1.0"); g(50, "0.0"); g(71, "0")
    g(42, "2.5"); g(3, "txt"); g(4, "")
    g(0, "ENDTAB")

    table("VIEW", "5", "0"); g(0, "ENDTAB")
    table("UCS", "6", "0"); g(0, "ENDTAB")

    table("APPID", "7", "2")
    record("APPID", "10", "7", "AcDbRegAppTableRecord"); g(2, "ACAD"); g(70, "0")
    record("APPID", "11", "7", "AcDbRegAppTableRecord"); g(2, "TAVORINE"); g(70, "0")
    g(0, "ENDTAB")

    table("DIMSTYLE", "8", "2")
    g(100, "AcDbDimStyleTable")
    for handle, name, package in (("12", "Standard", False), ("13", "TAVORINE", True)):
        g(0, "DIMSTYLE"); g(105, handle); g(330, "8"); g(100, "AcDbSymbolTableRecord")
        g(100, "AcDbDimStyleTableRecord"); g(2, name); g(70, "0")
        dimstyle(g, package)
    g(0, "ENDTAB")

    table("BLOCK_RECORD", "9", "2")
    record("BLOCK_RECORD", "14", "9", "AcDbBlockTableRecord")
    g(2, "*Model_Space"); g(340, "1E")
    record("BLOCK_RECORD", "15", "9", "AcDbBlockTableRecord")
    g(2, "*Paper_Space"); g(340, "1F")
    g(0, "ENDTAB")
    g(0, "ENDSEC")

    g(0, "SECTION"); g(2, "BLOCKS")
    for begin, end, record_, name, paper in (("20", "21", "14", "*Model_Space", False),
                                             ("22", "23", "15", "*Paper_Space", True)):
        g(0, "BLOCK"); g(5, begin); g(330, record_); g(100, "AcDbEntity")
        if paper:
            g(67, "1")
        g(8, "0"); g(100, "AcDbBlockBegin"); g(2, name); g(70, "0")
        g(10, "0.0"); g(20, "0.0"); g(30, "0.0"); g(3, name); g(1, "")
        g(0, "ENDBLK"); g(5, end); g(330, record_); g(100, "AcDbEntity")
        if paper:
            g(67, "1")
        g(8, "0"); g(100, "AcDbBlockEnd")
    g(0, "ENDSEC")

    g(0, "SECTION"); g(2, "ENTITIES")
    g(0, "LINE"); g(5, "24"); g(330, "14"); g(100, "AcDbEntity"); g(8, "0")
    g(6, "CONTINUOUS")
    line_body(g, True)
    g(0, "ENDSEC")

    g(0, "SECTION"); g(2, "OBJECTS")
    dictionary("DICTIONARY", "16", "0")
    g(3, "ACAD_GROUP"); g(350, "17")
    g(3, "ACAD_LAYOUT"); g(350, "18")
    g(3, "ACAD_MLINESTYLE"); g(350, "19")
    g(3, "ACAD_PLOTSETTINGS"); g(350, "1A")
    g(3, "ACAD_PLOTSTYLENAME"); g(350, "1B")
    dictionary("DICTIONARY", "17", "16")
    dictionary("DICTIONARY", "18", "16")
    g(3, "Model"); g(350, "1E"); g(3, "Layout1"); g(350, "1F")
    dictionary("DICTIONARY", "19", "16")
    g(3, "Standard"); g(350, "1D")
    dictionary("DICTIONARY", "1A", "16")
    dictionary("ACDBDICTIONARYWDFLT", "1B", "16")
    g(3, "Normal"); g(350, "1C"); g(100, "AcDbDictionaryWithDefault"); g(340, "1C")
    g(0, "ACDBPLACEHOLDER"); g(5, "1C"); g(330, "1B")
    g(0, "MLINESTYLE"); g(5, "1D"); g(330, "19"); g(100, "AcDbMlineStyle")
    g(2, "Standard"); g(70, "0"); g(3, ""); g(62, "256"); g(51, "90.0"); g(52, "90.0")
    g(71, "2")
    g(49, "0.5"); g(62, "256"); g(6, "BYLAYER")
    g(49, "-0.5"); g(62, "256"); g(6, "BYLAYER")
    for handle, name, tab, record_, model in (("1E", "Model", "0", "14", True),
                                              ("1F", "Layout1", "1", "15", False)):
        g(0, "LAYOUT"); g(5, handle); g(330, "18"); g(100, "AcDbPlotSettings")
        g(1, ""); g(4, "A3"); g(6, "")
        g(40, "7.5"); g(41, "20.0"); g(42, "7.5"); g(43, "20.0")
        g(44, "420.0"); g(45, "297.0"); g(46, "0.0"); g(47, "0.0")
        g(48, "0.0"); g(49, "0.0"); g(140, "0.0"); g(141, "0.0")
        g(142, "1.0"); g(143, "1.0")
        g(70, "1024" if model else "0"); g(72, "1"); g(73, "0"); g(74, "5"); g(7, "")
        g(75, "16"); g(147, "1.0"); g(148, "0.0"); g(149, "0.0")
        g(100, "AcDbLayout"); g(1, name); g(70, "1"); g(71, tab)
        g(10, "0.0"); g(20, "0.0"); g(11, "420.0"); g(21, "297.0")
        g(12, "0.0"); g(22, "0.0"); g(32, "0.0")
        g(14, "1e+20"); g(24, "1e+20"); g(34, "1e+20")
        g(15, "-1e+20"); g(25, "-1e+20"); g(35, "-1e+20")
        g(146, "0.0")
        g(13, "0.0"); g(23, "0.0"); g(33, "0.0")
        g(16, "1.0"); g(26, "0.0"); g(36, "0.0")
        g(17, "0.0"); g(27, "1.0"); g(37, "0.0")
        g(76, "1"); g(330, record_)
    g(0, "ENDSEC")
    g(0, "EOF")
    return g.text()


def main():
    for name, text in (("write_line_r12.dxf", r12()), ("write_line_r2000.dxf", r2000())):
        with open(os.path.join(here, name), "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()

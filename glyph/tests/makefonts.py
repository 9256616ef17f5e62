#!/usr/bin/python3
# Writes the tiny TrueType fixtures of the __glyphcut__ tests into fonts/.
# Every outline is a rectangle on whole font units (1000 per em, so 10 units
# are one pixel at the plug-in's size 100): boxes come out exact.
#   Tvrn Rect, four styles: H from (100, 0) to (W, 700), W = 500, 560, 520,
#     580 for regular, bold, italic, bold italic, so each style shows itself;
#     I stands taller than H, p hangs below the baseline, E-acute is not ASCII.
#   Tvrn NoH: a font without a capital H. Its H has no outline: a font that
#     leaves H out of its character map borrows one from a system font.
# Run with the Python that sees python3-fonttools (/usr/bin/python3 on Debian);
# the fonts are committed, so the build needs no fonttools.
import os
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts")


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    if x1 > x0:
        # Clockwise: the outer contour of a TrueType glyph.
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    return pen.glyph()


def build(path, family, style, glyphs):
    # glyphs: name -> (code point or None, advance, rectangle or None)
    names = [".notdef"] + [n for n in glyphs if n != ".notdef"]
    cmap = {c: n for n, (c, _, _) in glyphs.items() if c is not None}
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    outlines, metrics = {}, {}
    for n in names:
        _, adv, r = glyphs.get(n, (None, 500, None))
        outlines[n] = rect(*r) if r else rect(0, 0, 0, 0)
        metrics[n] = (adv, r[0] if r else 0)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=900, descent=-250)
    bold = "Bold" in style
    italic = "Italic" in style
    fb.setupNameTable({"familyName": family, "styleName": style,
                       "uniqueFontIdentifier": family + " " + style,
                       "fullName": family + " " + style,
                       "psName": (family + "-" + style).replace(" ", "")})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-250, usWinAscent=900,
                usWinDescent=250, usWeightClass=700 if bold else 400,
                fsSelection=(0x20 if bold else 0) | (0x01 if italic else 0)
                | (0x40 if not (bold or italic) else 0))
    fb.setupPost(italicAngle=0)
    fb.font["head"].macStyle = (1 if bold else 0) | (2 if italic else 0)
    # Fixed dates keep the committed files identical on every run.
    fb.font["head"].created = fb.font["head"].modified = 3600 * 24 * 365 * 100
    fb.save(path)


os.makedirs(here, exist_ok=True)
for style, w in (("Regular", 500), ("Bold", 560), ("Italic", 520),
                 ("Bold Italic", 580)):
    build(os.path.join(here, "TvrnRect-" + style.replace(" ", "") + ".ttf"),
          "Tvrn Rect", style, {
              "space": (0x20, 300, None),
              "H": (ord("H"), 600, (100, 0, w, 700)),
              "I": (ord("I"), 300, (100, 0, 200, 900)),
              "p": (ord("p"), 500, (100, -200, 400, 500)),
              "Eacute": (0xC9, 600, (100, 0, 500, 950)),
          })
build(os.path.join(here, "TvrnNoH-Regular.ttf"), "Tvrn NoH", "Regular", {
    "space": (0x20, 300, None),
    "H": (ord("H"), 600, None),
    "A": (ord("A"), 600, (100, 0, 500, 700)),
})

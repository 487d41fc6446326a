#!/usr/bin/env python3
"""Draws the finish pages after a fresh install (187, 188): the brand panel, and a miniature
of the workspace the user chose, ribbon (187) or classic (188).  The right part keeps
y 0-140 light for the page texts.
Usage: draw-workspaces.py CONVERT OUTDIR [CAPTIONS]  (CAPTIONS: a language's words, from translate.py)
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import pagestyle as ps  # noqa: E402
import picturetexts  # noqa: E402

X0, Y0, X1, Y1 = 200, 150, 580, 330     # the miniature window, frame included
FRAME = (0x95, 0xa5, 0xb8)
SHADOW = (0xdc, 0xe2, 0xea)
CHROME = (0xf2, 0xf4, 0xf7)
PLACEHOLDER = (0x8d, 0x99, 0xa8)
SEPARATOR = (0xdc, 0xe2, 0xea)
ACCENTS = ((0x1d, 0x5f, 0xa6), (0x2f, 0x9e, 0x8f), (0xe0, 0x8a, 0x2c), (0x3f, 0x86, 0xcf),
           (0xc9, 0x4b, 0x4b), (0x5b, 0x9b, 0x3a))


def window(m):
    m.rect(X0 + 3, Y0 + 4, X1 + 3, Y1 + 4, SHADOW)
    m.rect(X0 + 1, Y0 + 2, X1 + 1, Y1 + 2, (0xc9, 0xd2, 0xde))
    m.rect(X0, Y0, X1, Y1, FRAME)
    m.rect(X0 + 1, Y0 + 1, X1 - 1, Y1 - 1, CHROME)


def title_bar(m, y0, y1, colours):
    """colours: one colour, or a left and a right colour for a stepped gradient."""
    if len(colours) == 1:
        m.rect(X0 + 1, y0, X1 - 1, y1, colours[0])
    else:
        steps = 16
        width = (X1 - X0 - 1) / steps
        for i in range(steps):
            m.rect(round(X0 + 1 + i * width), y0, round(X0 + 1 + (i + 1) * width) - 1, y1,
                   artkit.mix(colours[0], colours[1], i / (steps - 1)))
    ps.app_tile(m, X0 + 4, y0 + 2, 8, colour=ps.WHITE, top=ps.WHITE, glyph=ps.BRAND)
    mid = (y0 + y1) // 2
    white = ps.WHITE
    m.rect(X1 - 32, mid + 2, X1 - 27, mid + 2, white)                         # minimise
    m.shape('rectangle %d,%d %d,%d' % (X1 - 21, mid - 2, X1 - 16, mid + 3), stroke=white)
    m.line(X1 - 10, mid - 2, X1 - 5, mid + 3, white, width=1)                   # close
    m.line(X1 - 10, mid + 3, X1 - 5, mid - 2, white, width=1)
    return mid


def bar(m, x, y, w, colour=PLACEHOLDER, h=1):
    """A line of text, as a miniature shows it."""
    m.rect(x, y, x + w - 1, y + h - 1, colour)


def icon(m, x, y, s, colour, kind):
    """A toolbar icon, s pixels square."""
    if kind == 0:       # filled tile with a white stroke
        m.roundrect(x, y, x + s - 1, y + s - 1, 1.5, fill=colour)
        m.line(x + 2, y + s - 3, x + s - 3, y + 2, ps.WHITE, width=1)
    elif kind == 1:     # circle
        m.circle(x + (s - 1) / 2, y + (s - 1) / 2, (s - 1) / 2 - 0.5, stroke=colour, width=1.2)
    elif kind == 2:     # page
        m.rect(x + 1, y, x + s - 2, y + s - 1, ps.WHITE)
        m.shape('rectangle %d,%d %d,%d' % (x + 1, y, x + s - 2, y + s - 1), stroke=colour)
    elif kind == 3:     # rectangle outline with a corner dot
        m.shape('rectangle %d,%d %d,%d' % (x, y + 1, x + s - 1, y + s - 2), stroke=colour)
        m.rect(x + s - 3, y, x + s - 1, y + 2, colour)
    elif kind == 4:     # polyline
        m.polyline([(x, y + s - 1), (x + s / 3, y + 1), (x + 2 * s / 3, y + s - 2),
                    (x + s - 1, y)], colour, width=1.1)
    else:               # two squares
        m.rect(x, y, x + s // 2, y + s // 2, colour)
        m.rect(x + s // 2, y + s // 2, x + s - 1, y + s - 1, artkit.mix(colour, ps.WHITE, 0.45))


def part_drawing(m, cx, cy, k, outline, centre, dims, holes):
    """The same part as the drafting slide, in the colours of a drawing area."""
    w, h, r = 120 * k, 50 * k, 7 * k
    L, T, R, B = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    f = artkit.fmt
    m.path(('M %s,%s L %s,%s A %s,%s 0 0,1 %s,%s L %s,%s A %s,%s 0 0,1 %s,%s L %s,%s '
            'A %s,%s 0 0,1 %s,%s L %s,%s A %s,%s 0 0,1 %s,%s Z') % tuple(f(v) for v in (
                L + r, T, R - r, T, r, r, R, T + r, R, B - r, r, r, R - r, B, L + r, B, r, r,
                L, B - r, L, T + r, r, r, L + r, T)), stroke=outline, width=1.2)
    for dx in (-w * 0.33, w * 0.33):
        m.circle(cx + dx, cy, 7 * k, stroke=holes, width=1.1)
        m.line(cx + dx, cy - 11 * k, cx + dx, cy + 11 * k, centre, width=0.8, dash=(4, 2, 1, 2))
    m.roundrect(cx - 12 * k, cy - 6 * k, cx + 12 * k, cy + 6 * k, 6 * k, stroke=outline, width=1.1)
    m.line(L - 8 * k, cy, R + 8 * k, cy, centre, width=0.8, dash=(4, 2, 1, 2))
    y = T - 12 * k
    m.line(L, T - 3, L, y - 3, dims, width=0.8)
    m.line(R, T - 3, R, y - 3, dims, width=0.8)
    m.line(L, y, R, y, dims, width=0.8)
    ps.arrow_head(m, L, y, -1, 0, dims, length=5, half=1.8)
    ps.arrow_head(m, R, y, 1, 0, dims, length=5, half=1.8)
    m.rect(round(cx - 7), round(y - 4), round(cx + 7), round(y - 3), dims)
    # A side view to the right.
    sx = R + 30 * k
    m.shape('rectangle %s,%s %s,%s' % (f(sx), f(T), f(sx + 14 * k), f(B)), stroke=outline,
            width=1.2)
    m.line(sx - 5 * k, cy, sx + 19 * k, cy, centre, width=0.8, dash=(4, 2, 1, 2))


def crosshair(m, x, y, arm, colour):
    m.line(x - arm, y, x - 3, y, colour, width=1)
    m.line(x + 3, y, x + arm, y, colour, width=1)
    m.line(x, y - arm, x, y - 3, colour, width=1)
    m.line(x, y + 3, x, y + arm, colour, width=1)
    m.shape('rectangle %d,%d %d,%d' % (x - 2, y - 2, x + 2, y + 2), stroke=colour, width=1)


def ucs_icon(m, x, y, xcol, ycol):
    m.line(x, y, x + 16, y, xcol, width=1.4)
    ps.arrow_head(m, x + 19, y, 1, 0, xcol, length=5, half=2)
    m.line(x, y, x, y - 16, ycol, width=1.4)
    ps.arrow_head(m, x, y - 19, 0, -1, ycol, length=5, half=2)


# ---- 187: ribbon workspace -------------------------------------------------------------------

def ribbon(m, convert, captions):
    window(m)
    title_bar(m, Y0 + 1, Y0 + 12, (ps.BRAND,))
    for i in range(3):                                       # quick access icons
        m.roundrect(X0 + 18 + i * 9, Y0 + 4, X0 + 23 + i * 9, Y0 + 9, 1, fill=(0xb9, 0xd3, 0xf0))
    bar(m, 360, Y0 + 6, 60, (0xc4, 0xd9, 0xf1), h=2)
    # Tabs on the brand colour, the active one opening into the ribbon.
    ty0, ty1 = Y0 + 13, Y0 + 24
    m.rect(X0 + 1, ty0, X1 - 1, ty1, ps.BRAND)
    m.rect(X0 + 4, ty0 + 1, X0 + 16, ty1, ps.WHITE)                   # application menu
    m.rect(X0 + 7, ty0 + 4, X0 + 13, ty0 + 4, ps.BRAND)
    m.rect(X0 + 7, ty0 + 6, X0 + 13, ty0 + 6, ps.BRAND)
    m.rect(X0 + 7, ty0 + 8, X0 + 13, ty0 + 8, ps.BRAND)
    m.rect(X0 + 20, ty0 + 2, X0 + 50, ty1, (0xfb, 0xfc, 0xfe))
    bar(m, X0 + 26, ty0 + 6, 18, ps.BRAND, h=2)
    x = X0 + 58
    for w in (20, 26, 22, 30, 18, 24, 20):
        bar(m, x, ty0 + 6, w, (0xb4, 0xcd, 0xea), h=2)
        x += w + 12
    # Ribbon panel with groups of tools.
    ry0, ry1 = ty1 + 1, ty1 + 36
    m.rect(X0 + 1, ry0, X1 - 1, ry1, (0xfb, 0xfc, 0xfe))
    m.rect(X0 + 1, ry1 + 1, X1 - 1, ry1 + 1, (0xd3, 0xdb, 0xe5))
    x = X0 + 5
    for g, cols in enumerate((2, 2, 1, 2, 2)):
        width = 24 + 24 * cols
        colour = ACCENTS[g % len(ACCENTS)]
        m.roundrect(x + 2, ry0 + 4, x + 19, ry0 + 21, 2, fill=artkit.mix(colour, ps.WHITE, 0.82),
                    stroke=colour, width=1)
        icon(m, x + 6, ry0 + 8, 10, colour, g % 6)
        bar(m, x + 4, ry0 + 25, 14)
        for c in range(cols):
            for r in range(3):
                ix, iy = x + 25 + c * 24, ry0 + 4 + r * 9
                icon(m, ix, iy, 7, ACCENTS[(g + c + r) % len(ACCENTS)], (g + r + c) % 6)
                bar(m, ix + 10, iy + 3, 7 + (r * 3 + c * 5) % 6)
        bar(m, x + width // 2 - 12, ry1 - 4, 24, (0xa3, 0xae, 0xbc))
        x += width
        m.rect(x, ry0 + 3, x, ry1 - 3, SEPARATOR)
        x += 5
    # File tabs.
    fy0, fy1 = ry1 + 2, ry1 + 10
    m.rect(X0 + 1, fy0, X1 - 1, fy1, (0xe6, 0xea, 0xf0))
    canvas = (0x25, 0x2f, 0x3b)
    m.rect(X0 + 4, fy0 + 1, X0 + 50, fy1, canvas)
    bar(m, X0 + 10, fy0 + 4, 24, (0xc9, 0xd3, 0xdf), h=2)
    m.rect(X0 + 58, fy0 + 1, X0 + 98, fy1, (0xd6, 0xdd, 0xe6))
    bar(m, X0 + 64, fy0 + 4, 22, PLACEHOLDER, h=2)
    m.rect(X0 + 105, fy0 + 4, X0 + 109, fy0 + 4, PLACEHOLDER)
    m.rect(X0 + 107, fy0 + 2, X0 + 107, fy0 + 6, PLACEHOLDER)
    # Drawing area, dark, with a light grid.
    cy0, cy1 = fy1 + 1, Y1 - 22
    m.rect(X0 + 1, cy0, X1 - 1, cy1, canvas)
    grid = (0x2c, 0x37, 0x44)
    for gx in range(X0 + 10, X1 - 1, 20):
        m.rect(gx, cy0, gx, cy1, grid)
    for gy in range(cy0 + 8, cy1, 20):
        m.rect(X0 + 1, gy, X1 - 1, gy, grid)
    part_drawing(m, 372, 265, 1.0, (0xdf, 0xe8, 0xf3), (0xd9, 0x5b, 0x5b), (0x5f, 0xc4, 0xe8),
                 (0xf2, 0xc9, 0x4c))
    crosshair(m, 294, 250, 14, ps.WHITE)
    ucs_icon(m, X0 + 10, cy1 - 8, (0xe0, 0x5a, 0x5a), (0x6c, 0xc0, 0x5a))
    # View cube and navigation bar at the right.
    cx, cyc = X1 - 24, cy0 + 18
    cube = [(cx, cyc - 8), (cx + 8, cyc - 4), (cx + 8, cyc + 5), (cx, cyc + 9), (cx - 8, cyc + 5),
            (cx - 8, cyc - 4)]
    m.polygon(cube, fill=(0x3a, 0x47, 0x57), stroke=(0xa9, 0xb7, 0xc8), width=1)
    m.polyline([(cx - 8, cyc - 4), (cx, cyc), (cx + 8, cyc - 4)], (0xa9, 0xb7, 0xc8), width=1)
    m.line(cx, cyc, cx, cyc + 9, (0xa9, 0xb7, 0xc8), width=1)
    m.ellipse(cx, cyc + 9, 15, 5, 0, 360, stroke=(0x6b, 0x7a, 0x8c), width=1)
    m.roundrect(X1 - 13, cy0 + 38, X1 - 5, cy0 + 78, 3, fill=(0x34, 0x40, 0x4e))
    for i in range(4):
        m.rect(X1 - 11, cy0 + 42 + i * 9, X1 - 7, cy0 + 46 + i * 9, (0x9d, 0xac, 0xbe))
    # Floating command line.
    m.roundrect(X0 + 70, cy1 - 14, X1 - 80, cy1 - 5, 3, fill=(0x3a, 0x46, 0x55),
                stroke=(0x4b, 0x58, 0x69), width=1)
    m.polyline([(X0 + 76, cy1 - 12), (X0 + 79, cy1 - 9.5), (X0 + 76, cy1 - 7)],
               (0xc9, 0xd3, 0xdf), width=1)
    bar(m, X0 + 84, cy1 - 10, 40, (0x9d, 0xac, 0xbe), h=2)
    # Status bar.
    sy0 = cy1 + 1
    m.rect(X0 + 1, sy0, X1 - 1, Y1 - 1, (0xe6, 0xea, 0xf0))
    m.rect(X0 + 1, sy0, X1 - 1, sy0, (0xd0, 0xd8, 0xe2))
    m.rect(X0 + 4, sy0 + 4, X0 + 34, Y1 - 4, (0xfb, 0xfc, 0xfe))
    bar(m, X0 + 9, sy0 + 9, 18, ps.BRAND, h=2)
    bar(m, X0 + 42, sy0 + 9, 28, h=2)
    bar(m, X0 + 78, sy0 + 9, 28, h=2)
    for i in range(12):
        x = X1 - 160 + i * 13
        on = i in (0, 2, 3, 6, 9)
        m.roundrect(x, sy0 + 5, x + 8, Y1 - 5, 1.5, fill=ps.BRAND_LIGHT if on else None,
                    stroke=ps.BRAND if on else PLACEHOLDER, width=1)


# ---- 188: classic workspace ------------------------------------------------------------------

CLASSIC = (0xe9, 0xe9, 0xe5)
ETCH_DARK = (0xa7, 0xa7, 0xa2)


def etched(m, x, y0, y1):
    m.rect(x, y0, x, y1, ETCH_DARK)
    m.rect(x + 1, y0, x + 1, y1, ps.WHITE)


def grip(m, x, y0, y1):
    for y in range(y0, y1 + 1, 2):
        m.rect(x, y, x, y, ETCH_DARK)
        m.rect(x + 2, y, x + 2, y, ETCH_DARK)


def toolbar(m, x, y, count, seed, s=9, step=11):
    grip(m, x, y + 1, y + s - 1)
    x += 6
    for i in range(count):
        if i and i % 4 == 0:
            etched(m, x, y, y + s - 1)
            x += 4
        icon(m, x, y, s, ACCENTS[(seed + i) % len(ACCENTS)], (seed * 3 + i) % 6)
        x += step
    return x + 4


def combo(m, x, y, w, h, swatch=None):
    m.rect(x, y, x + w, y + h, ps.WHITE)
    m.shape('rectangle %d,%d %d,%d' % (x, y, x + w, y + h), stroke=(0x9a, 0x9a, 0x94))
    if swatch:
        m.rect(x + 3, y + 2, x + 7, y + h - 2, swatch)
    bar(m, x + (10 if swatch else 4), y + h // 2, w // 2, (0x55, 0x55, 0x55))
    m.polygon([(x + w - 7, y + 3), (x + w - 2, y + 3), (x + w - 4.5, y + h - 3)],
              fill=(0x40, 0x40, 0x40))


def classic(m, convert, captions):
    window(m)
    title_bar(m, Y0 + 1, Y0 + 12, (ps.BRAND_DARK, (0x72, 0xa6, 0xde)))
    bar(m, X0 + 16, Y0 + 6, 70, ps.WHITE, h=2)
    # Menu bar with real words: at this size they still read as a menu.
    my0, my1 = Y0 + 13, Y0 + 23
    m.rect(X0 + 1, my0, X1 - 1, my1, CLASSIC)
    x = X0 + 6
    font = captions.face(ps.FONT)
    for english in picturetexts.MENU_WORDS:
        word = captions.tr(english)
        left, top, w, h = artkit.text_box(convert, font, 7, word)
        m.text(x, my1 - 3, word, font, 7, (0x22, 0x22, 0x22))
        x += w + left + 9
    # Two rows of toolbars.
    ty = my1 + 2
    m.rect(X0 + 1, my1 + 1, X1 - 1, my1 + 26, CLASSIC)
    m.rect(X0 + 1, my1 + 1, X1 - 1, my1 + 1, ps.WHITE)
    x = toolbar(m, X0 + 4, ty, 14, 0)
    etched(m, x, ty - 1, ty + 9)
    toolbar(m, x + 6, ty, 9, 3)
    ty2 = ty + 12
    x = toolbar(m, X0 + 4, ty2, 3, 1)
    combo(m, x, ty2, 88, 9, swatch=(0xf2, 0xc9, 0x4c))
    x += 96
    combo(m, x, ty2, 52, 9, swatch=ps.WHITE)
    x += 60
    combo(m, x, ty2, 60, 9)
    x += 68
    toolbar(m, x, ty2, 5, 4)
    # Drawing area between the two vertical toolbars.
    cx0, cy0, cx1, cy1 = X0 + 14, my1 + 27, X1 - 14, Y1 - 30
    m.rect(X0 + 1, cy0, X0 + 13, cy1 + 9, CLASSIC)
    m.rect(X1 - 13, cy0, X1 - 1, cy1 + 9, CLASSIC)
    for i in range(8):
        icon(m, X0 + 3, cy0 + 4 + i * 12, 9, ACCENTS[(i + 2) % len(ACCENTS)], (i + 1) % 6)
        icon(m, X1 - 11, cy0 + 4 + i * 12, 9, ACCENTS[(i + 4) % len(ACCENTS)], (i + 3) % 6)
    black = (0x10, 0x12, 0x16)
    m.rect(cx0, cy0, cx1, cy1, black)
    m.shape('rectangle %d,%d %d,%d' % (cx0 - 1, cy0 - 1, cx1 + 1, cy1 + 1), stroke=ETCH_DARK)
    part_drawing(m, 372, 258, 1.0, ps.WHITE, (0xff, 0x4a, 0x4a), (0x40, 0xe0, 0xe0),
                 (0xff, 0xff, 0x40))
    crosshair(m, 292, 232, 26, ps.WHITE)
    # The classic coordinate icon.
    ux, uy = cx0 + 8, cy1 - 8
    m.polyline([(ux, uy - 16), (ux, uy), (ux + 16, uy)], ps.WHITE, width=1.2)
    m.shape('rectangle %d,%d %d,%d' % (ux, uy - 4, ux + 4, uy), stroke=ps.WHITE)
    m.text(ux + 18, uy + 3, 'X', ps.FONT, 7, ps.WHITE)
    m.text(ux - 2, uy - 18, 'Y', ps.FONT, 7, ps.WHITE)
    # Model and layout tabs.
    tab_y = cy1 + 1
    m.rect(cx0, tab_y, cx1, tab_y + 8, CLASSIC)
    for i, w in enumerate((26, 32, 32)):
        x = cx0 + 4 + sum((26, 32, 32)[:i]) + i * 2
        m.rect(x, tab_y, x + w, tab_y + 7, ps.WHITE if i == 0 else (0xdc, 0xdc, 0xd7))
        m.shape('rectangle %d,%d %d,%d' % (x, tab_y - 1, x + w, tab_y + 7), stroke=ETCH_DARK)
        bar(m, x + 5, tab_y + 4, w - 10, (0x44, 0x44, 0x44) if i == 0 else (0x80, 0x80, 0x80))
    # Command window and status bar.
    wy0 = tab_y + 9
    m.rect(X0 + 1, wy0, X1 - 1, wy0 + 12, ps.WHITE)
    m.rect(X0 + 1, wy0, X1 - 1, wy0, ETCH_DARK)
    m.text(X0 + 5, wy0 + 10, captions.tr(picturetexts.COMMAND_PROMPT), font, 7, (0x22, 0x22, 0x22))
    m.rect(X0 + 48, wy0 + 3, X0 + 48, wy0 + 10, (0x22, 0x22, 0x22))
    sy0 = wy0 + 13
    m.rect(X0 + 1, sy0, X1 - 1, Y1 - 1, CLASSIC)
    m.rect(X0 + 1, sy0, X1 - 1, sy0, ETCH_DARK)
    m.text(X0 + 5, Y1 - 2, '1254.3318, 716.0402, 0.0000', ps.FONT, 6, (0x33, 0x33, 0x33))
    x = X0 + 120
    for i, w in enumerate((22, 22, 26, 24, 26, 22, 24, 22)):
        down = i in (2, 4)
        m.rect(x, sy0 + 2, x + w, Y1 - 2, (0xd2, 0xd2, 0xcd) if down else CLASSIC)
        m.shape('rectangle %d,%d %d,%d' % (x, sy0 + 2, x + w, Y1 - 2),
                stroke=(0x80, 0x80, 0x7c) if down else ETCH_DARK)
        bar(m, x + 5, sy0 + 5, w - 10, (0x33, 0x33, 0x33))
        x += w + 3


def main():
    convert, out = sys.argv[1], sys.argv[2]
    captions = picturetexts.Captions(sys.argv[3] if len(sys.argv) > 3 else None)
    os.makedirs(out, exist_ok=True)
    for name, draw in (('187.bmp', ribbon), ('188.bmp', classic)):
        m = ps.panel_page(convert)
        ps.gear_motif(m)
        draw(m, convert, captions)
        artkit.save_page_picture(convert, out, name, m, keep=ps.KEEP)


if __name__ == '__main__':
    main()

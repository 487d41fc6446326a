#!/usr/bin/env python3
"""Draws the slideshow of the progress page (141-145, and again for 192 dots per inch under
their IDs plus 3000): one product feature each, as line art on a card in the content area,
with a caption under it.  y 260-359 stays plain: the status
texts and the progress bar go there.
Usage: draw-slides.py CONVERT OUTDIR [CAPTIONS]  (CAPTIONS: a language's words, from translate.py)
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import pagestyle as ps  # noqa: E402
import picturetexts  # noqa: E402

CARD = (100, 74, 499, 222)
CARD_LINE = (0xd6, 0xdf, 0xea)
GRID = (0xee, 0xf3, 0xf9)
LINE = ps.BRAND
LINE2 = ps.BRAND_LIGHT
CENTRE = (0x94, 0xb6, 0xde)
HIDDEN = (0x9d, 0xbb, 0xe0)
TEXT = ps.BRAND_DARK
CENTRE_DASH = (10, 3, 2, 3)


def slide_page(convert, captions, english):
    m = artkit.Mvg(ps.WIDTH, ps.HEIGHT, ps.CONTENT_BG)
    ps.header(m, convert)
    ps.content(m)
    ps.button_bar(m)
    x0, y0, x1, y1 = CARD
    m.roundrect(x0 + 1, y0 + 2, x1 + 1, y1 + 2, 6, fill=(0xe9, 0xee, 0xf4))   # soft shadow
    m.roundrect(x0, y0, x1, y1, 6, fill=ps.WHITE, stroke=CARD_LINE, width=1)
    caption, font = captions.tr(english), captions.face(ps.FONT)
    left, top, w, h = artkit.text_box(convert, font, 15, caption)
    m.text(300 - w // 2 - left, 249, caption, font, 15, ps.NAVY)
    return m


def dimension(m, a, b, offset_dir, text, convert, size=10):
    """An aligned dimension between a and b, drawn `offset_dir` away from them."""
    (ax, ay), (bx, by) = a, b
    ox, oy = offset_dir
    d = math.hypot(ox, oy)
    ux, uy = ox / d, oy / d
    pa = (ax + ox, ay + oy)
    pb = (bx + ox, by + oy)
    m.line(ax + ux * 4, ay + uy * 4, pa[0] + ux * 4, pa[1] + uy * 4, LINE2, width=1)
    m.line(bx + ux * 4, by + uy * 4, pb[0] + ux * 4, pb[1] + uy * 4, LINE2, width=1)
    m.line(pa[0], pa[1], pb[0], pb[1], LINE2, width=1)
    ps.arrow_head(m, pa[0], pa[1], pa[0] - pb[0], pa[1] - pb[1], LINE2, length=7, half=2.4)
    ps.arrow_head(m, pb[0], pb[1], pb[0] - pa[0], pb[1] - pa[1], LINE2, length=7, half=2.4)
    left, top, w, h = artkit.text_box(convert, ps.FONT, size, text)
    mx, my = (pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2
    if abs(ax - bx) >= abs(ay - by):      # horizontal: text above the line
        m.text(round(mx - w / 2 - left), round(my - 4), text, ps.FONT, size, TEXT)
    else:                                 # vertical: text beside the line
        m.text(round(mx + 5), round(my - top - h / 2), text, ps.FONT, size, TEXT)


# ---- 141: 2D drafting ------------------------------------------------------------------------

def drafting(m, convert, captions):
    x0, y0, x1, y1 = CARD
    for x in range(x0 + 8, x1 - 3, 12):
        m.rect(x, y0 + 3, x, y1 - 3, GRID)
    for y in range(y0 + 8, y1 - 3, 12):
        m.rect(x0 + 3, y, x1 - 3, y, GRID)
    # A plate with rounded corners, two holes and a slot.
    L, T, R, B, r = 205, 124, 395, 198, 10
    cy = (T + B) / 2
    plate = ('M %d,%d L %d,%d A %d,%d 0 0,1 %d,%d L %d,%d A %d,%d 0 0,1 %d,%d L %d,%d '
             'A %d,%d 0 0,1 %d,%d L %d,%d A %d,%d 0 0,1 %d,%d Z') % (
        L + r, T, R - r, T, r, r, R, T + r, R, B - r, r, r, R - r, B, L + r, B, r, r, L, B - r,
        L, T + r, r, r, L + r, T)
    m.path(plate, fill=(0xf1, 0xf6, 0xfc), stroke=LINE, width=1.6)
    holes = (238, 362)
    for hx in holes:
        m.circle(hx, cy, 11, fill=ps.WHITE, stroke=LINE, width=1.4)
    m.roundrect(282, cy - 9, 318, cy + 9, 9, fill=ps.WHITE, stroke=LINE, width=1.4)
    # Centre lines.
    m.line(L - 10, cy, R + 10, cy, CENTRE, dash=CENTRE_DASH)
    for hx in holes + (300,):
        m.line(hx, cy - 17, hx, cy + 17, CENTRE, dash=CENTRE_DASH)
    # Dimensions.
    dimension(m, (L, T), (R, T), (0, -24), '190', convert)
    dimension(m, (R, T), (R, B), (26, 0), '74', convert)
    a = math.radians(135)
    hx = holes[0]
    px, py = hx + 11 * math.cos(a), cy + 11 * math.sin(a)
    m.polyline([(px, py), (176, 104), (150, 104)], LINE2, width=1)
    ps.arrow_head(m, px, py, px - 176, py - 104, LINE2, length=7, half=2.4)
    m.text(150, 100, '2\u00d7 \u00d822', ps.FONT, 10, TEXT)
    a = math.radians(45)
    px, py = R - r + r * math.cos(a), B - r + r * math.sin(a)
    m.polyline([(px, py), (414, 212), (436, 212)], LINE2, width=1)
    ps.arrow_head(m, px, py, px - 414, py - 212, LINE2, length=7, half=2.4)
    m.text(418, 208, 'R10', ps.FONT, 10, TEXT)
    # A drafting crosshair cursor.
    cx, cyc = 452, 150
    m.line(cx - 14, cyc, cx + 14, cyc, LINE, width=1)
    m.line(cx, cyc - 14, cx, cyc + 14, LINE, width=1)
    m.rect(cx - 3, cyc - 3, cx + 3, cyc + 3, ps.WHITE)
    m.shape('rectangle %d,%d %d,%d' % (cx - 3, cyc - 3, cx + 3, cyc + 3), stroke=LINE, width=1)


# ---- 142: 3D modelling -----------------------------------------------------------------------

VIEW = (1, 1, 1)
LIGHT = (0.35, 0.75, 0.9)
TOP_TINT = (0xe4, 0xee, 0xfa)
DARK_TINT = (0x9c, 0xbf, 0xe8)


class Iso:
    def __init__(self, ox, oy, s):
        self.ox, self.oy, self.s = ox, oy, s

    def __call__(self, x, y, z):
        c = math.cos(math.radians(30))
        return (self.ox + (x - y) * c * self.s, self.oy + ((x + y) * 0.5 - z) * self.s)


def side_tint(nx, ny):
    d = math.hypot(nx, ny)
    lum = max(0.0, (nx * LIGHT[0] + ny * LIGHT[1]) / d / math.hypot(LIGHT[0], LIGHT[1]))
    return artkit.mix(DARK_TINT, TOP_TINT, 0.15 + 0.7 * lum)


def prism(m, iso, base, z0, z1, smooth=False, top_fill=TOP_TINT, width=1.4):
    """A vertical prism over the convex polygon `base` (counter-clockwise), as the viewer sees
    it: the visible sides shaded, the top face, and the outline."""
    n = len(base)
    visible = []
    for i in range(n):
        (xa, ya), (xb, yb) = base[i], base[(i + 1) % n]
        nx, ny = yb - ya, -(xb - xa)               # outward normal of a counter-clockwise edge
        if nx * VIEW[0] + ny * VIEW[1] > 1e-9:
            visible.append(i)
            tint = side_tint(nx, ny)
            quad = [iso(xa, ya, z0), iso(xb, yb, z0), iso(xb, yb, z1), iso(xa, ya, z1)]
            m.polygon(quad, fill=tint, stroke=tint, width=0.6)
    top = [iso(x, y, z1) for x, y in base]
    m.polygon(top, fill=top_fill, stroke=LINE, width=width, join='round')
    for i in visible:
        (xa, ya), (xb, yb) = base[i], base[(i + 1) % n]
        m.line(*iso(xa, ya, z0), *iso(xb, yb, z0), LINE, width=width, cap='round')
    # Vertical edges: all of them between visible sides for a faceted body, only the
    # silhouette for a smooth one.
    vis = set(visible)
    for i in range(n):
        before, after = (i - 1) % n in vis, i in vis
        if (before != after) or (not smooth and before and after):
            x, y = base[i]
            m.line(*iso(x, y, z0), *iso(x, y, z1), LINE, width=width, cap='round')


def circle_base(cx, cy, r, segments=48):
    return [(cx + r * math.cos(2 * math.pi * i / segments),
             cy + r * math.sin(2 * math.pi * i / segments)) for i in range(segments)]


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def ellipse_on(m, iso, cx, cy, z, r, **kw):
    m.polygon([iso(x, y, z) for x, y in circle_base(cx, cy, r)], **kw)


def modelling(m, convert, captions):
    iso = Iso(288, 132, 0.8)
    # An orbit gesture around the model, as in the viewer (behind it).
    m.ellipse(296, 158, 150, 56, 196, 334, stroke=CENTRE, width=1.2, dash=(5, 3))
    a = math.radians(334)
    ex, ey = 296 + 150 * math.cos(a), 158 + 56 * math.sin(a)
    ps.arrow_head(m, ex + 4, ey + 3, 0.8, 0.55, CENTRE, length=7, half=2.8)
    # Hidden edges of the bracket, behind everything.
    m.line(*iso(0, 0, 0), *iso(120, 0, 0), HIDDEN, width=1, dash=(4, 3))
    m.line(*iso(0, 0, 0), *iso(0, 80, 0), HIDDEN, width=1, dash=(4, 3))
    m.line(*iso(0, 0, 0), *iso(0, 0, 14), HIDDEN, width=1, dash=(4, 3))
    prism(m, iso, box(0, 0, 120, 80), 0, 14)                 # base plate
    # The bolt hole's hidden bore.
    for dx in (-6, 6):
        m.line(*iso(28 + dx * 0.7, 58 - dx * 0.7, 14), *iso(28 + dx * 0.7, 58 - dx * 0.7, 0),
               HIDDEN, width=1, dash=(3, 2))
    prism(m, iso, box(0, 0, 120, 18), 14, 58)                # upright wall
    prism(m, iso, circle_base(82, 50, 17), 14, 40, smooth=True)   # boss
    ellipse_on(m, iso, 82, 50, 40, 7.5, fill=DARK_TINT, stroke=LINE, width=1.2)
    # A hex bolt through the plate.
    hexa = [(28 + 9 * math.cos(math.pi / 3 * i + 0.2), 58 + 9 * math.sin(math.pi / 3 * i + 0.2))
            for i in range(6)]
    prism(m, iso, hexa, 14, 21, width=1.2)
    # Round holes in the wall.
    for x in (30, 90):
        pts = [iso(x + 8 * math.cos(t), 18, 36 + 8 * math.sin(t))
               for t in (2 * math.pi * i / 40 for i in range(40))]
        m.polygon(pts, fill=DARK_TINT, stroke=LINE, width=1.2)
    # Axis triad.
    o = (150, 204)
    c = math.cos(math.radians(30))
    for (dx, dy), label, lx, ly in (((c, 0.5), 'X', 4, 4), ((-c, 0.5), 'Y', -10, 4),
                                    ((0, -1), 'Z', -3, -4)):
        end = (o[0] + dx * 22, o[1] + dy * 22)
        m.line(o[0], o[1], end[0], end[1], LINE2, width=1.4)
        ps.arrow_head(m, end[0] + dx * 3, end[1] + dy * 3, dx, dy, LINE2, length=6, half=2.4)
        m.text(round(end[0] + lx), round(end[1] + ly + (4 if dy > 0 else 0)), label, ps.FONT,
               9, TEXT)


# ---- 143: layers and sheets ------------------------------------------------------------------

class Sheet:
    """A drawing sheet (u 0-150, v 0-100) laid flat in isometric view."""
    def __init__(self, ox, oy, k):
        self.ox, self.oy, self.k = ox, oy, k

    def __call__(self, u, v):
        c = math.cos(math.radians(30))
        return (self.ox + (u - v) * c * self.k, self.oy + (u + v) * 0.5 * self.k)

    def pts(self, points):
        return [self(u, v) for u, v in points]


def layer_sheet(m, sheet, colour, content):
    corners = sheet.pts([(0, 0), (150, 0), (150, 100), (0, 100)])
    m.polygon([(x + 2, y + 3) for x, y in corners], fill=(0xd9, 0xe3, 0xef), opacity=0.7)
    m.polygon(corners, fill=ps.WHITE, stroke=colour, width=1.2, opacity=0.94, join='round')
    content(m, sheet, colour)


def grid_layer(m, s, colour):
    for u in range(15, 150, 30):
        m.line(*s(u, 8), *s(u, 92), colour, width=1, dash=(6, 2, 1, 2))
    for v in range(20, 100, 30):
        m.line(*s(8, v), *s(142, v), colour, width=1, dash=(6, 2, 1, 2))


def walls_layer(m, s, colour):
    m.polygon(s.pts([(15, 20), (135, 20), (135, 80), (15, 80)]), stroke=colour, width=2.2,
              join='miter')
    m.line(*s(75, 20), *s(75, 56), colour, width=2.2)
    m.line(*s(75, 56), *s(105, 56), colour, width=2.2)
    arc = [s(75 + 18 * math.cos(t), 56 + 18 * math.sin(t))
           for t in (math.pi / 2 * i / 12 for i in range(13))]
    m.polyline(arc, colour, width=1)


def notes_layer(m, s, colour):
    m.line(*s(15, 92), *s(135, 92), colour, width=1)
    m.line(*s(15, 88), *s(15, 96), colour, width=1)
    m.line(*s(135, 88), *s(135, 96), colour, width=1)
    m.polygon(s.pts([(40, 34), (62, 34), (62, 46), (40, 46)]), fill=ps.BRAND_TINT,
              stroke=colour, width=1)
    m.polygon(s.pts([(92, 64), (124, 64), (124, 72), (92, 72)]), fill=ps.BRAND_TINT,
              stroke=colour, width=1)
    for u, v in ((30, 64), (118, 32)):
        m.polygon([s(u + 5 * math.cos(t), v + 5 * math.sin(t))
                   for t in (2 * math.pi * i / 24 for i in range(24))], stroke=colour, width=1)


def eye(m, x, y, on):
    colour = ps.BRAND if on else (0xa8, 0xb4, 0xc2)
    m.ellipse(x, y, 6, 3.6, 0, 360, stroke=colour, width=1.1)
    m.circle(x, y, 1.8, fill=colour)
    if not on:
        m.line(x - 6, y + 4, x + 6, y - 4, colour, width=1.1)


def layers(m, convert, captions):
    layer_sheet(m, Sheet(236, 126, 0.68), (0x8f, 0xb1, 0xdb), grid_layer)
    layer_sheet(m, Sheet(236, 104, 0.68), ps.BRAND_LIGHT, walls_layer)
    layer_sheet(m, Sheet(236, 82, 0.68), ps.BRAND, notes_layer)
    # The layer list.
    x0, y0 = 356, 92
    m.roundrect(x0, y0, x0 + 126, y0 + 110, 4, fill=(0xf6, 0xf9, 0xfd), stroke=CARD_LINE)
    m.rect(x0 + 1, y0 + 1, x0 + 125, y0 + 18, (0xeb, 0xf1, 0xf8))
    m.rect(x0 + 1, y0 + 19, x0 + 125, y0 + 19, CARD_LINE)
    m.text(x0 + 8, y0 + 14, captions.tr(picturetexts.LAYER_LIST_TITLE),
           captions.face(ps.FONT_BOLD), 10, ps.NAVY)
    looks = ((ps.BRAND, True), (ps.BRAND_LIGHT, True), ((0x8f, 0xb1, 0xdb), True),
             ((0xa8, 0xb4, 0xc2), False))
    for i, (english, (colour, on)) in enumerate(zip(picturetexts.LAYER_NAMES, looks)):
        y = y0 + 32 + i * 21
        if i == 0:
            m.rect(x0 + 1, y - 10, x0 + 125, y + 10, ps.BRAND_TINT)
            m.rect(x0 + 1, y - 10, x0 + 2, y + 10, ps.BRAND)
        eye(m, x0 + 15, y, on)
        m.roundrect(x0 + 27, y - 5, x0 + 37, y + 5, 2, fill=colour)
        m.text(x0 + 45, y + 4, captions.tr(english), captions.face(ps.FONT), 10,
               ps.NAVY if on else (0x8a, 0x96, 0xa6))


# ---- 144: symbol libraries -------------------------------------------------------------------

def sym_nut(m, cx, cy):
    m.polygon([(cx + 14 * math.cos(math.pi / 3 * i), cy + 14 * math.sin(math.pi / 3 * i))
               for i in range(6)], stroke=LINE, width=1.4, join='round')
    m.circle(cx, cy, 11.5, stroke=LINE2, width=1)
    m.circle(cx, cy, 6, stroke=LINE, width=1.4)
    m.ellipse(cx, cy, 7.6, 7.6, 0, 270, stroke=LINE2, width=1)


def sym_door(m, cx, cy):
    hinge, jamb, sill = cx - 11, cx + 11, cy + 12
    m.rect(cx - 18, sill - 1, hinge, sill + 2, LINE)
    m.rect(jamb, sill - 1, cx + 18, sill + 2, LINE)
    m.line(hinge, sill, hinge, sill - 22, LINE, width=1.8)
    m.ellipse(hinge, sill, 22, 22, 270, 360, stroke=LINE2, width=1, dash=(3, 2))


def sym_resistor(m, cx, cy):
    zig = [(cx - 12 + 3 * i, cy + (0 if i in (0, 8) else (-6 if i % 2 else 6))) for i in range(9)]
    m.polyline([(cx - 18, cy)] + zig + [(cx + 18, cy)], LINE, width=1.4, join='round')
    m.circle(cx - 18, cy, 1.8, fill=LINE)
    m.circle(cx + 18, cy, 1.8, fill=LINE)


def sym_ground(m, cx, cy):
    m.line(cx, cy - 15, cx, cy + 2, LINE, width=1.4)
    for i, w in enumerate((14, 9, 4)):
        m.line(cx - w, cy + 2 + 5 * i, cx + w, cy + 2 + 5 * i, LINE, width=1.6)


def sym_gear(m, cx, cy):
    ps.gear(m, cx, cy, 10, 10.5, 14.5, 4, LINE, width=1.3, phase=0.1)


def sym_valve(m, cx, cy):
    m.polygon([(cx - 15, cy - 7), (cx + 15, cy + 7), (cx + 15, cy - 7), (cx - 15, cy + 7)],
              fill=ps.BRAND_TINT, stroke=LINE, width=1.4, join='round')
    m.line(cx, cy, cx, cy - 13, LINE, width=1.4)
    m.line(cx - 7, cy - 13, cx + 7, cy - 13, LINE, width=1.8)


def sym_bearing(m, cx, cy):
    m.circle(cx, cy, 15, stroke=LINE, width=1.4)
    m.circle(cx, cy, 6, stroke=LINE, width=1.4)
    for i in range(8):
        a = math.pi / 4 * i
        m.circle(cx + 10.5 * math.cos(a), cy + 10.5 * math.sin(a), 2.6, stroke=LINE2, width=1)


def sym_spring(m, cx, cy):
    pts = [(cx - 16, cy)]
    for i in range(9):
        pts.append((cx - 13 + 3.25 * i, cy + (-10 if i % 2 == 0 else 10)))
    pts.append((cx + 16, cy))
    m.polyline(pts, LINE, width=1.3, join='round')
    m.line(cx - 18, cy - 12, cx - 18, cy + 12, LINE, width=1.8)
    m.line(cx + 18, cy - 12, cx + 18, cy + 12, LINE, width=1.8)


def sym_north(m, cx, cy, convert):
    m.circle(cx, cy + 3, 12, stroke=LINE2, width=1)
    m.polygon([(cx, cy - 11), (cx + 6, cy + 10), (cx, cy + 6)], fill=LINE)
    m.polygon([(cx, cy - 11), (cx - 6, cy + 10), (cx, cy + 6)], stroke=LINE, width=1,
              join='round')
    left, top, w, h = artkit.text_box(convert, ps.FONT_BOLD, 8, 'N')
    m.text(cx - w // 2 - left, cy - 14, 'N', ps.FONT_BOLD, 8, LINE)


def sym_capacitor(m, cx, cy):
    m.line(cx - 18, cy, cx - 4, cy, LINE, width=1.4)
    m.line(cx + 4, cy, cx + 18, cy, LINE, width=1.4)
    m.line(cx - 4, cy - 11, cx - 4, cy + 11, LINE, width=2)
    m.line(cx + 4, cy - 11, cx + 4, cy + 11, LINE, width=2)


def sym_window(m, cx, cy):
    m.rect(cx - 18, cy - 5, cx - 13, cy + 5, LINE)
    m.rect(cx + 13, cy - 5, cx + 18, cy + 5, LINE)
    for dy in (-5, 0, 5):
        m.line(cx - 13, cy + dy, cx + 13, cy + dy, LINE if dy else LINE2, width=1.2)


def sym_bolt(m, cx, cy):
    m.polygon([(cx - 16, cy - 8), (cx - 8, cy - 8), (cx - 8, cy + 8), (cx - 16, cy + 8)],
              fill=ps.BRAND_TINT, stroke=LINE, width=1.3)
    m.line(cx - 16, cy - 3, cx - 8, cy - 3, LINE2, width=1)
    m.line(cx - 16, cy + 3, cx - 8, cy + 3, LINE2, width=1)
    m.polyline([(cx - 8, cy - 5), (cx + 16, cy - 5), (cx + 18, cy - 3), (cx + 18, cy + 3),
                (cx + 16, cy + 5), (cx - 8, cy + 5)], LINE, width=1.3, join='round')
    for i in range(6):
        x = cx - 1 + 3.2 * i
        m.line(x, cy - 5, x + 1.6, cy + 5, LINE2, width=0.9)


def libraries(m, convert, captions):
    symbols = (sym_nut, sym_door, sym_resistor, sym_ground, sym_gear, sym_valve,
               sym_bearing, sym_spring, lambda m, x, y: sym_north(m, x, y, convert),
               sym_capacitor, sym_window, sym_bolt)
    size, gap = 48, 12
    x0 = 300 - (6 * size + 5 * gap) // 2
    y0 = 102
    for i, draw in enumerate(symbols):
        col, row = i % 6, i // 6
        x, y = x0 + col * (size + gap), y0 + row * (size + gap)
        chosen = i == 4
        m.roundrect(x, y, x + size - 1, y + size - 1, 5,
                    fill=ps.BRAND_TINT if chosen else (0xf4, 0xf7, 0xfb),
                    stroke=ps.BRAND_LIGHT if chosen else (0xd3, 0xdd, 0xea),
                    width=1.6 if chosen else 1)
        draw(m, x + size / 2 - 0.5, y + size / 2 - 0.5)
    # A category strip above the grid.
    m.roundrect(x0, 86, x0 + 60, 92, 3, fill=ps.BRAND_PALE)
    m.roundrect(x0 + 68, 86, x0 + 110, 92, 3, fill=(0xdc, 0xe5, 0xf0))
    m.roundrect(x0 + 118, 86, x0 + 170, 92, 3, fill=(0xdc, 0xe5, 0xf0))


# ---- 145: print and publish ------------------------------------------------------------------

def drawing_sheet(m, x0, y0, x1, y1, scale=1.0):
    """A sheet with a frame, a title block and a small part drawing."""
    m.rect(x0 + 1, y0 + 2, x1 + 1, y1 + 2, (0xdd, 0xe5, 0xef))
    m.rect(x0, y0, x1, y1, ps.WHITE)
    m.shape('rectangle %s,%s %s,%s' % (x0, y0, x1, y1), stroke=(0xb5, 0xc7, 0xdc), width=1)
    f = 4
    m.shape('rectangle %s,%s %s,%s' % (x0 + f, y0 + f, x1 - f, y1 - f), stroke=LINE2, width=1)
    tb_w, tb_h = (x1 - x0) * 0.38, (y1 - y0) * 0.22
    tx, ty = x1 - f - tb_w, y1 - f - tb_h
    m.shape('rectangle %s,%s %s,%s' % (artkit.fmt(tx), artkit.fmt(ty), x1 - f, y1 - f),
            stroke=LINE2, width=1)
    m.line(tx, ty + tb_h / 2, x1 - f, ty + tb_h / 2, LINE2, width=0.8)
    m.line(tx + tb_w / 2, ty + tb_h / 2, tx + tb_w / 2, y1 - f, LINE2, width=0.8)
    # The part: a flange seen from the front.
    cx, cy = x0 + (x1 - x0) * 0.36, y0 + (y1 - y0) * 0.44
    r = (y1 - y0) * 0.26
    m.circle(cx, cy, r, stroke=LINE, width=1.2 * scale)
    m.circle(cx, cy, r * 0.42, stroke=LINE, width=1.2 * scale)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        m.circle(cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a), r * 0.11,
                 stroke=LINE, width=1)
    m.line(cx - r - 4, cy, cx + r + 4, cy, CENTRE, width=0.8, dash=(5, 2, 1, 2))
    m.line(cx, cy - r - 4, cx, cy + r + 4, CENTRE, width=0.8, dash=(5, 2, 1, 2))
    sx = x0 + (x1 - x0) * 0.70
    m.shape('rectangle %s,%s %s,%s' % (artkit.fmt(sx), artkit.fmt(cy - r),
                                       artkit.fmt(sx + r * 0.5), artkit.fmt(cy + r)),
            stroke=LINE, width=1.2 * scale)


def printing(m, convert, captions):
    # Paper going in at the back.
    drawing_sheet(m, 236, 82, 330, 146)
    # The printer.
    body = (206, 128, 362, 184)
    m.roundrect(body[0] + 2, body[1] + 3, body[2] + 2, body[3] + 3, 8, fill=(0xdc, 0xe4, 0xee))
    m.roundrect(*body, 8, fill=(0xe8, 0xf0, 0xfa), stroke=LINE, width=1.6)
    m.rect(body[0] + 2, body[1] + 16, body[2] - 2, body[1] + 16, ps.BRAND_PALE)
    m.roundrect(body[0] + 22, 166, body[2] - 22, 174, 3, fill=ps.BRAND_DARK)
    m.roundrect(body[2] - 44, 138, body[2] - 12, 150, 3, fill=ps.WHITE, stroke=LINE2, width=1)
    m.circle(body[2] - 20, 144, 2.6, fill=(0x3c, 0xb3, 0x71))
    m.circle(body[2] - 34, 144, 2.6, fill=ps.BRAND_PALE)
    # The sheet coming out.
    drawing_sheet(m, 236, 170, 332, 214)
    m.roundrect(body[0] + 22, 166, body[2] - 22, 170, 2, fill=ps.BRAND_DARK)
    # Published sheets to the right, fanned.
    for i, (dx, dy) in enumerate(((0, 0), (10, 8), (20, 16))):
        drawing_sheet(m, 384 + dx, 90 + dy, 456 + dx, 142 + dy)
    # A send arrow from the printer towards the sheets.
    m.path('M 372,168 C 392,170 404,178 418,178', stroke=ps.BRAND_LIGHT, width=1.6,
           dash=(4, 3))
    ps.arrow_head(m, 426, 178, 1, 0, ps.BRAND_LIGHT, length=8, half=3.2)
    # Sheet sizes at the left.
    for i, (label, w, h) in enumerate((('A3', 28, 20), ('A2', 34, 24), ('A1', 40, 28))):
        x, y = 124 + i * 6, 92 + i * 40
        m.rect(x, y, x + w, y + h, ps.BRAND_TINT)
        m.shape('rectangle %d,%d %d,%d' % (x, y, x + w, y + h), stroke=LINE2, width=1)
        left, top, tw, th = artkit.text_box(convert, ps.FONT, 9, label)
        m.text(x + w // 2 - tw // 2 - left, y + h // 2 + th // 2, label, ps.FONT, 9, TEXT)


SLIDES = (('141.bmp', drafting), ('142.bmp', modelling), ('143.bmp', layers),
          ('144.bmp', libraries), ('145.bmp', printing))


def main():
    convert, out = sys.argv[1], sys.argv[2]
    captions = picturetexts.Captions(sys.argv[3] if len(sys.argv) > 3 else None)
    os.makedirs(out, exist_ok=True)
    for name, draw in SLIDES:
        m = slide_page(convert, captions, picturetexts.SLIDES[name])
        draw(m, convert, captions)
        artkit.save_page_picture(convert, out, name, m, keep=ps.KEEP)


if __name__ == '__main__':
    main()

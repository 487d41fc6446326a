"""The look shared by every wizard page picture: colours, header band, button bar and the
brand panel of the welcome and finish pages.

The pages are 600 x 420 pixels (the client area at 96 DPI).  The program writes its texts over
the header (y 0-63), the content area (y 64-359) and the button bar (y 360-419), and copies the
button pictures 1:1 over the bar and the content area, so those zones stay flat and light.
"""
import math

import artkit

WIDTH, HEIGHT = 600, 420
HEADER_BOTTOM = 63        # separator row of the header
BAR_TOP = 360             # separator row of the button bar
PANEL_RIGHT = 179         # last column of the brand panel

BRAND = (0x1d, 0x5f, 0xa6)
BRAND_LIGHT = (0x3f, 0x86, 0xcf)
BRAND_DARK = (0x15, 0x4a, 0x85)
BRAND_PALE = (0xa9, 0xc6, 0xe6)
BRAND_TINT = (0xe6, 0xef, 0xf9)
NAVY = (32, 48, 80)
WHITE = (0xff, 0xff, 0xff)
TEAL = (0x14, 0x9c, 0x8e)
ORANGE = (0xe8, 0x8a, 0x2e)

HEADER_BG = WHITE
HEADER_LINE = (0xd5, 0xdc, 0xe6)
CONTENT_BG = (0xf5, 0xf7, 0xfa)
BAR_BG = (0xe8, 0xec, 0xf1)
BAR_LINE = (0xcc, 0xd4, 0xde)
PANEL_TOP = (0x21, 0x67, 0xb2)
PANEL_BOTTOM = (0x0d, 0x37, 0x68)
PANEL_LINE = (0x7d, 0xb0, 0xea)   # line art on the panel, drawn translucent

FONT = 'DejaVu-Sans'
FONT_BOLD = 'DejaVu-Sans-Bold'
FONT_LIGHT = 'DejaVu-Sans-ExtraLight'

# Flat colours the palette must keep exactly: the buttons are drawn on the same values.
KEEP = (HEADER_BG, HEADER_LINE, CONTENT_BG, BAR_BG, BAR_LINE, BRAND, NAVY)


def header(m, convert, accent=None):
    m.rect(0, 0, WIDTH - 1, HEADER_BOTTOM - 1, HEADER_BG)
    m.rect(0, HEADER_BOTTOM, WIDTH - 1, HEADER_BOTTOM, HEADER_LINE)
    if accent:
        m.rect(0, HEADER_BOTTOM - 2, WIDTH - 1, HEADER_BOTTOM - 1, accent)
    product_mark(m, convert, right=590, middle=31)


def content(m, x0=0, y0=HEADER_BOTTOM + 1):
    m.rect(x0, y0, WIDTH - 1, BAR_TOP - 1, CONTENT_BG)


def button_bar(m, x0=0):
    m.rect(x0, BAR_TOP, WIDTH - 1, BAR_TOP, BAR_LINE)
    m.rect(x0, BAR_TOP + 1, WIDTH - 1, HEIGHT - 1, BAR_BG)


def app_tile(m, x, y, s, colour=BRAND, top=BRAND_LIGHT, glyph=WHITE):
    """The product icon's tile: a rounded square with a T, s pixels wide."""
    r = max(2, s // 6)
    m.roundrect(x, y, x + s - 1, y + s - 1, r, fill=colour)
    m.roundrect(x + 1, y + 1, x + s - 2, y + s // 2, r, fill=top)
    bar = max(2, s // 6)
    inset = s * 22 // 100
    m.rect(x + inset, y + inset, x + s - inset - 1, y + inset + bar - 1, glyph)
    stem = x + s // 2 - bar // 2
    m.rect(stem, y + inset, stem + bar - 1, y + s - s * 20 // 100 - 1, glyph)


def product_mark(m, convert, right, middle):
    """"Tolvera 2019" in brand blue, right-aligned, with the product tile before it."""
    size = 16
    l1, t1, w1, h1 = artkit.text_box(convert, FONT_BOLD, size, 'Tolvera')
    l2, _, w2, _ = artkit.text_box(convert, FONT, size, '2019')
    gap = 5
    x2 = right - w2 - l2
    x1 = x2 + l2 - gap - w1 - l1
    base = middle - t1 - h1 // 2          # the ink of "Tolvera" centred on middle
    m.text(x1, base, 'Tolvera', FONT_BOLD, size, BRAND)
    m.text(x2, base, '2019', FONT, size, BRAND)
    tile = 22
    app_tile(m, x1 + l1 - 9 - tile, middle - tile // 2, tile)


def brand_panel(m):
    """Deep blue panel at the left, full height, with the product name at the top."""
    m.vgradient(0, 0, PANEL_RIGHT, HEIGHT - 1, PANEL_TOP, PANEL_BOTTOM)
    # A faint light edge where the panel meets the page.
    m.rect(PANEL_RIGHT, 0, PANEL_RIGHT, HEIGHT - 1, (0x2c, 0x72, 0xbd), opacity=0.6)
    x = 22
    m.text(x, 52, 'Tolvera', FONT_BOLD, 27, WHITE)
    m.text(x + 1, 82, '2019', FONT, 22, WHITE)
    m.rect(x + 1, 96, x + 34, 97, (0x6f, 0xa8, 0xe8))
    m.text(x + 1, 400, 'HOLLENBY', FONT_BOLD, 9, (0x8c, 0xb5, 0xe6), kerning=2.2)


def panel_drafting(m, cx, cy):
    """Construction lines behind the motif: two centre lines and a circle."""
    faint = dict(stroke=PANEL_LINE, opacity=0.22)
    m.line(10, cy, PANEL_RIGHT - 10, cy, width=1, dash=(14, 3, 2, 3), **faint)
    m.line(cx, 130, cx, 372, width=1, dash=(14, 3, 2, 3), **faint)
    m.circle(cx, cy, 78, width=1, **faint)


def gear_points(cx, cy, teeth, r_root, r_tip, phase=0.0):
    """Outline of a spur gear with trapezoid teeth."""
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = phase + i * step
        for frac, r in ((0.0, r_root), (0.18, r_root), (0.32, r_tip), (0.68, r_tip),
                        (0.82, r_root)):
            t = a + frac * step
            points.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return points


def gear(m, cx, cy, teeth, r_root, r_tip, bore, stroke, width=1.2, opacity=None, holes=0,
         hole_circle=0, hole_r=0, phase=0.0):
    pts = gear_points(cx, cy, teeth, r_root, r_tip, phase)
    m.polygon(pts + pts[:1], stroke=stroke, width=width, opacity=opacity, join='round')
    m.circle(cx, cy, bore, stroke=stroke, width=width, opacity=opacity)
    for i in range(holes):
        a = phase + (i + 0.5) * 2 * math.pi / holes
        m.circle(cx + hole_circle * math.cos(a), cy + hole_circle * math.sin(a), hole_r,
                 stroke=stroke, width=width, opacity=opacity)


def arrow_head(m, x, y, dx, dy, colour, length=6, half=2.2, opacity=None):
    """A filled arrow head with its tip at x, y pointing along dx, dy."""
    d = math.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    bx, by = x - ux * length, y - uy * length
    m.polygon([(x, y), (bx - uy * half, by + ux * half), (bx + uy * half, by - ux * half)],
              fill=colour, opacity=opacity)


def panel_page(convert):
    """Brand panel at the left, light page at the right, button bar under the right part."""
    m = artkit.Mvg(WIDTH, HEIGHT, CONTENT_BG)
    content(m, x0=PANEL_RIGHT + 1, y0=0)
    button_bar(m, x0=PANEL_RIGHT + 1)
    brand_panel(m)
    return m


def gear_motif(m):
    """The welcome page's motif: a gear pair in line art with a dimension."""
    cx, cy = 88, 252
    line = PANEL_LINE
    panel_drafting(m, cx, cy)
    gear(m, cx, cy, 14, 45, 54, 14, line, width=1.3, opacity=0.55, holes=6,
         hole_circle=29, hole_r=5, phase=0.11)
    # Keyway in the bore.
    m.polyline([(cx - 4, cy - 13.4), (cx - 4, cy - 18), (cx + 4, cy - 18), (cx + 4, cy - 13.4)],
               stroke=line, width=1.3, opacity=0.55)
    # A smaller gear in mesh, up and to the right.
    a = math.radians(-52)
    gear(m, cx + 82 * math.cos(a), cy + 82 * math.sin(a), 9, 24, 32, 8, line, width=1.2,
         opacity=0.32, phase=0.2)
    # Diameter dimension under the gear.
    dim = dict(stroke=line, opacity=0.45)
    y = 336
    m.line(cx - 54, cy + 8, cx - 54, y + 5, width=1, **dim)
    m.line(cx + 54, cy + 8, cx + 54, y + 5, width=1, **dim)
    m.line(cx - 53, y, cx + 53, y, width=1, **dim)
    arrow_head(m, cx - 54, y, -1, 0, line, opacity=0.6)
    arrow_head(m, cx + 54, y, 1, 0, line, opacity=0.6)
    m.text(cx - 13, y - 5, '\u00d8108', FONT, 9, line, opacity=0.75)

#!/usr/bin/env python3
"""Draws the backgrounds of the welcome (129), licence (130), component (139), finish after
maintenance (140) and maintenance (185) pages (each again for 192 dots per inch under its ID
plus 3000), and the progress bar's pattern tile (186, and the tile of each larger scale under
186 plus the scale's offset).
Usage: draw-pages.py CONVERT OUTDIR
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import pagestyle as ps  # noqa: E402


def check_motif(m):
    cx, cy = 90, 236
    line = ps.PANEL_LINE
    ps.panel_drafting(m, cx, cy)
    m.circle(cx, cy, 66, stroke=line, width=1, opacity=0.3)
    m.circle(cx, cy, 50, fill=(0x2a, 0x78, 0xc8), opacity=0.35)
    m.circle(cx, cy, 50, stroke=ps.WHITE, width=3, opacity=0.9)
    m.polyline([(cx - 24, cy + 2), (cx - 7, cy + 19), (cx + 26, cy - 16)], stroke=ps.WHITE,
               width=8, cap='round', join='round')
    # Tick marks on the outer ring, like a protractor.
    for i in range(24):
        a = i * math.pi / 12
        r0 = 66 if i % 2 else 62
        m.line(cx + r0 * math.cos(a), cy + r0 * math.sin(a),
               cx + 70 * math.cos(a), cy + 70 * math.sin(a), stroke=line, width=1,
               opacity=0.35)


def header_page(convert, accent=None):
    m = artkit.Mvg(ps.WIDTH, ps.HEIGHT, ps.CONTENT_BG)
    ps.header(m, convert, accent)
    ps.content(m)
    ps.button_bar(m)
    return m


def pattern_tile(side):
    """side x side (8 at 96 dots per inch), light grey with a soft diagonal stripe; tiled by a
    pattern brush."""
    base, stripe, edge = (0xe4, 0xe8, 0xed), (0xd2, 0xd9, 0xe1), (0xdb, 0xe0, 0xe7)
    pixels = []
    for y in range(side):
        for x in range(side):
            d = (x + y) % side * 8 // side
            pixels.append(artkit.int_of(stripe if d in (0, 1) else edge if d in (2, 7) else base))
    return pixels


def main():
    convert, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)

    def save(name, m):
        artkit.save_page_picture(convert, out, name, m, keep=ps.KEEP)

    m = ps.panel_page(convert)
    ps.gear_motif(m)
    save('129.bmp', m)
    m = ps.panel_page(convert)
    check_motif(m)
    save('140.bmp', m)
    save('130.bmp', header_page(convert))
    save('139.bmp', header_page(convert))
    save('185.bmp', header_page(convert, accent=ps.TEAL))
    for scale, offset in artkit.SCALES:
        side = artkit.scaled(8, scale)
        artkit.save_bmp(convert, os.path.join(out, '%d.bmp' % (186 + offset)), pattern_tile(side),
                        side, side, rle=False)


if __name__ == '__main__':
    main()

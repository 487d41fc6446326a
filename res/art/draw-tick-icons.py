#!/usr/bin/env python3
"""Draws the tick boxes (131 ticked, 132 empty) and radio buttons (137 not chosen, 138 chosen)
of the component list: 16 x 16 at 96 dots per inch, and in each icon file also 20, 24 and 32
pixels square for the larger scales, the same drawing scaled; 32-bit with alpha.  At 16 and 32
pixels straight edges sit on pixel boundaries; the corners, circles and the tick are
anti-aliased (8 x 8 samples a pixel).
Usage: draw-tick-icons.py CONVERT OUTDIR  (ImageMagick only reads the icons back, as a check)
"""
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import pagestyle as ps  # noqa: E402

SIZE = 16
SAMPLES = 8
BORDER = (0x7b, 0x8e, 0xa6)
FACE_TOP, FACE_BOTTOM = (0xff, 0xff, 0xff), (0xec, 0xf1, 0xf7)


def in_round_rect(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def face(y):
    return artkit.mix(FACE_TOP, FACE_BOTTOM, y / SIZE)


def render(colour_at, scale):
    """colour_at(x, y) -> (r, g, b) or None at a sample point of the 16-pixel drawing; averaged
    per pixel of the icon drawn at `scale`."""
    size = artkit.scaled(SIZE, scale)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / scale,
                                  (py + (sy + 0.5) / SAMPLES) / scale)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row.append(tuple(int(round(v / hits)) for v in acc)
                           + (int(round(255 * hits / SAMPLES ** 2)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def tick_box(ticked, scale):
    outer, inner = (1, 1, 15, 15, 2.5), (2, 2, 14, 14, 1.5)
    tick = ((4.3, 8.1), (6.8, 10.6), (11.7, 5.4))

    def colour_at(x, y):
        if not in_round_rect(x, y, *outer):
            return None
        if ticked:
            if any(segment_distance(x, y, *tick[i], *tick[i + 1]) <= 1.05 for i in range(2)):
                return ps.WHITE
            return ps.BRAND if in_round_rect(x, y, *inner) else ps.BRAND_DARK
        return face(y) if in_round_rect(x, y, *inner) else BORDER
    return render(colour_at, scale)


def radio(chosen, scale):
    c = 8.0

    def colour_at(x, y):
        d = math.hypot(x - c, y - c)
        if d > 7.0:
            return None
        if d > 6.0:
            return ps.BRAND if chosen else BORDER
        if chosen and d <= 3.5:
            return ps.BRAND
        return face(y)
    return render(colour_at, scale)


def check_ico(convert, path, frame, rgba):
    got = subprocess.run([convert, 'ico:%s[%d]' % (path, frame), '-depth', '8', 'rgba:-'],
                         stdout=subprocess.PIPE, check=True).stdout
    want = bytes(v for row in rgba for px in row for v in px)
    # Fully transparent pixels may come back with any colour.
    for i in range(0, len(want), 4):
        if want[i + 3] != got[i + 3] or (want[i + 3] and want[i:i + 3] != got[i:i + 3]):
            raise RuntimeError('%s[%d]: ImageMagick reads pixel %d differently'
                               % (path, frame, i // 4))


def main():
    convert, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    scales = [scale for scale, _ in artkit.SCALES]
    for name, draw, on in (('131.ico', tick_box, True), ('132.ico', tick_box, False),
                           ('137.ico', radio, False), ('138.ico', radio, True)):
        images = [(draw(on, scale), artkit.scaled(SIZE, scale)) for scale in scales]
        path = os.path.join(out, name)
        with open(path, 'wb') as f:
            f.write(artkit.ico_file_bytes(images))
        for frame, (rgba, _) in enumerate(images):
            check_ico(convert, path, frame, rgba)


if __name__ == '__main__':
    main()

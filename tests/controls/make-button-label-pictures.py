#!/usr/bin/env python3
"""Draws the pictures of the button and label tests' resource library into the given folder.

Usage: make-button-label-pictures.py OUTPUT_FOLDER

The pictures are plain colour fields whose colours the tests know (ButtonLabelPictures.h), so a
test can tell from any pixel which picture was drawn and whether it was drawn 1:1."""
import struct
import sys
from pathlib import Path

# Two halves per button picture, split at x = 32 of 64: a stretched picture moves the split.
BUTTON_PICTURES = {
    "normal.bmp": ((200, 30, 30), (120, 10, 10)),
    "selected.bmp": ((30, 200, 30), (10, 120, 10)),
    "focus.bmp": ((30, 30, 200), (10, 10, 120)),
    "disabled.bmp": ((200, 200, 30), (120, 120, 10)),
}
ICONS = {"tick.ico": (0, 160, 220), "cross.ico": (220, 110, 0)}


def bmp(width, height, pixel):
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):  # bottom-up
        row = b"".join(bytes(reversed(pixel(x, y))) for x in range(width))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows


def icon_image(colour):
    """16x16, 32 bits: a square of the colour with a transparent border of 2 pixels."""
    inside = lambda x, y: 2 <= x < 14 and 2 <= y < 14
    xor = b""
    for y in reversed(range(16)):
        for x in range(16):
            r, g, b = colour
            xor += bytes((b, g, r, 255)) if inside(x, y) else b"\0\0\0\0"
    mask = b""
    for y in reversed(range(16)):
        bits = sum((0 if inside(x, y) else 1) << (15 - x) for x in range(16))
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def cursor_image():
    """32x32 monochrome arrow-like block, hot spot (5, 1)."""
    inside = lambda x, y: 4 <= x < 12 and y < 20
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = b"\0\0\0\0\xff\xff\xff\0"
    xor = b"".join(struct.pack(">I", 0) for _ in range(32))  # black where shown
    mask = b"".join(
        struct.pack(">I", sum((0 if inside(x, y) else 1) << (31 - x) for x in range(32))) for y in reversed(range(32)))
    return header + palette + xor + mask


def directory(kind, width, height, planes_or_x, bits_or_y, image):
    return struct.pack("<HHH", 0, kind, 1) + struct.pack(
        "<BBBBHHII", width, height, 0, 0, planes_or_x, bits_or_y, len(image), 22) + image


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, (left, right) in BUTTON_PICTURES.items():
        (out / name).write_bytes(bmp(64, 32, lambda x, y, l=left, r=right: l if x < 32 else r))
    for name, colour in ICONS.items():
        (out / name).write_bytes(directory(1, 16, 16, 1, 32, icon_image(colour)))
    (out / "hand.cur").write_bytes(directory(2, 32, 32, 5, 1, cursor_image()))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the pictures of the kit tests' resource library as BMP files.

Usage: make-kit-test-pictures.py OUTPUT_FOLDER

The tests know what each picture shows from the same formulas (KitTestSupport.cpp), so keep
the two in step. Every format the picture class reads has one file of the same pattern.
"""
import os
import struct
import sys

# Sixteen colours, none white and none of the progress bar's greens.
PALETTE16 = [
    (200, 30, 40), (30, 40, 200), (220, 200, 20), (120, 20, 160),
    (20, 160, 170), (240, 120, 20), (90, 90, 90), (170, 100, 60),
    (250, 160, 200), (10, 10, 10), (60, 130, 250), (180, 180, 60),
    (140, 0, 60), (0, 90, 120), (230, 230, 150), (100, 60, 20),
]


def pattern_index(x, y):
    # The first seven columns change every pixel (literal runs of odd length, which are padded),
    # the rest in runs of three.
    if x < 7:
        return (x * 5 + y) % 16
    return (x // 3 + 2 * (y // 2)) % 16


def wide_colour(x, y):
    return (x & 0xFF, 40 + (x >> 8) * 80, 60 + 3 * y)


def quadrant_colour(x, y, width, height):
    colours = [(230, 40, 40), (40, 40, 230), (240, 220, 30), (150, 40, 170)]
    return colours[(1 if x >= width // 2 else 0) + (2 if y >= height // 2 else 0)]


def bar_tile_colour(x, y):
    return (180 + 10 * x, 30 + 20 * y, 90 + 5 * (x + y))


def info_header(width, height, bits, compression, image_size, colours_used):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, image_size, 2835, 2835,
                       colours_used, 0)


def write_bmp(path, header, table, bits):
    offset = 14 + len(header) + len(table)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    with open(path, 'wb') as out:
        out.write(file_header + header + table + bits)


def palette_table(colours):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)


def padded(row):
    return row + b'\0' * ((-len(row)) % 4)


def rows_bottom_up(height, top_down):
    return range(height) if top_down else range(height - 1, -1, -1)


def indexed_bits(width, height, bits, top_down):
    data = b''
    for y in rows_bottom_up(height, top_down):
        row = bytearray()
        per_byte = 8 // bits
        for start in range(0, width, per_byte):
            value = 0
            for k in range(per_byte):
                index = pattern_index(start + k, y) if start + k < width else 0
                value |= index << (8 - bits * (k + 1))
            row.append(value)
        data += padded(bytes(row))
    return data


def true_colour_bits(width, height, colour, bits, top_down=False):
    data = b''
    for y in rows_bottom_up(height, top_down):
        row = bytearray()
        for x in range(width):
            r, g, b = colour(x, y)
            row += bytes([b, g, r]) if bits == 24 else bytes([b, g, r, 0])
        data += padded(bytes(row))
    return data


def rle8_line(row):
    out = bytearray()
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            out += bytes([run, row[i]])
            i += run
            continue
        j = i
        while j < len(row) and j - i < 255 and (j + 1 >= len(row) or row[j + 1] != row[j]):
            j += 1
        literal = row[i:j]
        if len(literal) >= 3:
            out += bytes([0, len(literal)]) + bytes(literal) + (b'\0' if len(literal) % 2 else b'')
        else:
            for value in literal:
                out += bytes([1, value])
        i = j
    return out


def rle8_bits(width, height):
    data = bytearray()
    for y in range(height - 1, -1, -1):
        data += rle8_line([pattern_index(x, y) for x in range(width)])
        data += b'\0\1' if y == 0 else b'\0\0'
    return bytes(data)


def pattern_pictures(folder):
    width, height = 61, 37
    table16 = palette_table(PALETTE16)
    write_bmp(os.path.join(folder, 'pattern-rle8.bmp'),
              info_header(width, height, 8, 1, len(rle8_bits(width, height)), 16), table16, rle8_bits(width, height))
    write_bmp(os.path.join(folder, 'pattern-8.bmp'), info_header(width, height, 8, 0, 0, 16), table16,
              indexed_bits(width, height, 8, False))
    write_bmp(os.path.join(folder, 'pattern-4-top-down.bmp'), info_header(width, -height, 4, 0, 0, 0), table16,
              indexed_bits(width, height, 4, True))
    colour = lambda x, y: PALETTE16[pattern_index(x, y)]
    write_bmp(os.path.join(folder, 'pattern-24.bmp'), info_header(width, height, 24, 0, 0, 0), b'',
              true_colour_bits(width, height, colour, 24))
    write_bmp(os.path.join(folder, 'pattern-32.bmp'), info_header(width, height, 32, 0, 0, 0), b'',
              true_colour_bits(width, height, colour, 32))
    masks = struct.pack('<III', 0x00FF0000, 0x0000FF00, 0x000000FF)
    write_bmp(os.path.join(folder, 'pattern-32-masks.bmp'), info_header(width, height, 32, 3, 0, 0), masks,
              true_colour_bits(width, height, colour, 32))
    tile_bits = rle8_bits(64, 64)
    write_bmp(os.path.join(folder, 'tile-64.bmp'), info_header(64, 64, 8, 1, len(tile_bits), 16), table16, tile_bits)


def other_pictures(folder):
    write_bmp(os.path.join(folder, 'wide-600.bmp'), info_header(600, 20, 24, 0, 0, 0), b'',
              true_colour_bits(600, 20, wide_colour, 24))
    write_bmp(os.path.join(folder, 'quadrants.bmp'), info_header(40, 30, 24, 0, 0, 0), b'',
              true_colour_bits(40, 30, lambda x, y: quadrant_colour(x, y, 40, 30), 24))
    write_bmp(os.path.join(folder, 'bar-tile.bmp'), info_header(7, 5, 24, 0, 0, 0), b'',
              true_colour_bits(7, 5, bar_tile_colour, 24))
    # A header no converter accepts: seven bits per pixel.
    write_bmp(os.path.join(folder, 'unconvertible.bmp'), info_header(8, 8, 7, 0, 0, 0), b'', b'\0' * 64)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pattern_pictures(folder)
    other_pictures(folder)


if __name__ == '__main__':
    main()

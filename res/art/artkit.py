"""Machinery shared by the picture scripts: drawing through ImageMagick (MVG), reducing a
picture to a palette, and writing 8-bit BMPs (BI_RLE8 or uncompressed) and 32-bit icons.

Everything here is deterministic, so the same sources always give the same bytes: no time
stamps, no dithering, palettes in a fixed order.  Only the Python standard library is used.
"""
import heapq
import os
import struct
import subprocess
import sys
from array import array
from collections import Counter


def hexc(rgb):
    return '#%02x%02x%02x' % tuple(rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def fmt(v):
    """A coordinate for MVG: integers stay integers, others get two decimals."""
    if float(v).is_integer():
        return str(int(v))
    return ('%.2f' % v).rstrip('0').rstrip('.')


def pts(points):
    return ' '.join('%s,%s' % (fmt(x), fmt(y)) for x, y in points)


class Mvg:
    """A picture as an ImageMagick vector graphics program, drawn in the coordinates of 96 dots
    per inch and rendered at any scale (every length, stroke and font grows with it)."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.ops = []
        self.gradients = 0
        self.rect(0, 0, width - 1, height - 1, background)

    def raw(self, *lines):
        self.ops.extend(lines)

    def push(self, **state):
        self.ops.append('push graphic-context')
        for key, value in state.items():
            self.ops.append('%s %s' % (key.replace('_', '-'), value))

    def pop(self):
        self.ops.append('pop graphic-context')

    # Filled shapes (no stroke, so their edges are exact).
    def rect(self, x0, y0, x1, y1, fill, opacity=None):
        """Fills the pixels x0..x1, y0..y1 (inclusive)."""
        self.push(fill="'%s'" % hexc(fill), stroke='none')
        if opacity is not None:
            self.raw('fill-opacity %s' % fmt(opacity))
        # Up to the last pixel of the cells x1 and y1 at the scale the picture is rendered at.
        self.ops.append(lambda scale: 'rectangle %s,%s %s,%s' % (
            fmt(x0), fmt(y0), fmt(x1 + 1 - 1 / scale), fmt(y1 + 1 - 1 / scale)))
        self.pop()

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        """One colour per row, from top to bottom (compresses to almost nothing)."""
        rows = y1 - y0
        for y in range(y0, y1 + 1):
            self.rect(x0, y, x1, y, mix(top, bottom, (y - y0) / rows if rows else 0))

    def linear_fill(self, x0, y0, x1, y1, stops):
        """Declares a linear gradient; returns the fill value that uses it."""
        self.gradients += 1
        name = 'g%d' % self.gradients
        self.raw('push defs', "push gradient '%s' linear %s,%s %s,%s" % (
            name, fmt(x0), fmt(y0), fmt(x1), fmt(y1)))
        for colour, at in stops:
            self.raw("stop-color '%s' %s" % (hexc(colour), fmt(at)))
        self.raw('pop gradient', 'pop defs')
        return "'url(#%s)'" % name

    def shape(self, primitive, fill=None, stroke=None, width=1, opacity=None, fill_raw=None,
              dash=None, cap=None, join=None):
        self.push(fill=fill_raw or ("'%s'" % hexc(fill) if fill else 'none'),
                  stroke="'%s'" % hexc(stroke) if stroke else 'none')
        if stroke:
            self.raw('stroke-width %s' % fmt(width))
        if opacity is not None:
            # Only for what is drawn: an opacity on "none" would turn it into black.
            if fill or fill_raw:
                self.raw('fill-opacity %s' % fmt(opacity))
            if stroke:
                self.raw('stroke-opacity %s' % fmt(opacity))
        if dash:
            self.raw('stroke-dasharray %s' % ' '.join(fmt(d) for d in dash))
        if cap:
            self.raw('stroke-linecap %s' % cap)
        if join:
            self.raw('stroke-linejoin %s' % join)
        self.raw(primitive)
        self.pop()

    def line(self, x0, y0, x1, y1, stroke, width=1, **kw):
        self.shape('line %s,%s %s,%s' % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)),
                   stroke=stroke, width=width, **kw)

    def polyline(self, points, stroke, width=1, **kw):
        self.shape('polyline ' + pts(points), stroke=stroke, width=width, **kw)

    def polygon(self, points, fill=None, stroke=None, width=1, **kw):
        self.shape('polygon ' + pts(points), fill=fill, stroke=stroke, width=width, **kw)

    def circle(self, cx, cy, r, fill=None, stroke=None, width=1, **kw):
        self.shape('circle %s,%s %s,%s' % (fmt(cx), fmt(cy), fmt(cx + r), fmt(cy)),
                   fill=fill, stroke=stroke, width=width, **kw)

    def ellipse(self, cx, cy, rx, ry, start, end, fill=None, stroke=None, width=1, **kw):
        self.shape('ellipse %s,%s %s,%s %s,%s' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry),
                                                  fmt(start), fmt(end)),
                   fill=fill, stroke=stroke, width=width, **kw)

    def roundrect(self, x0, y0, x1, y1, r, fill=None, stroke=None, width=1, **kw):
        self.shape('roundrectangle %s,%s %s,%s %s,%s' % (fmt(x0), fmt(y0), fmt(x1), fmt(y1),
                                                         fmt(r), fmt(r)),
                   fill=fill, stroke=stroke, width=width, **kw)

    def path(self, d, fill=None, stroke=None, width=1, **kw):
        self.shape("path '%s'" % d, fill=fill, stroke=stroke, width=width, **kw)

    def text(self, x, y, string, font, size, fill, kerning=None, opacity=None):
        """Text with its baseline starting at x, y."""
        assert "'" not in string and '%' not in string and '\\' not in string
        self.push(font="'%s'" % font, font_size=fmt(size), fill="'%s'" % hexc(fill),
                  stroke='none')
        if kerning is not None:
            self.raw('kerning %s' % fmt(kerning))
        if opacity is not None:
            self.raw('fill-opacity %s' % fmt(opacity))
        self.raw("text %s,%s '%s'" % (fmt(x), fmt(y), string))
        self.pop()

    def size(self, scale=1.0):
        return scaled(self.width, scale), scaled(self.height, scale)

    def program(self, scale=1.0):
        width, height = self.size(scale)
        head = ['viewbox 0 0 %d %d' % (width, height)]
        if scale != 1.0:
            head.append('affine %s 0 0 %s 0 0' % (fmt(scale), fmt(scale)))
        ops = [op(scale) if callable(op) else op for op in self.ops]
        return '\n'.join(head + ops) + '\n'


def render(convert, mvg, scale=1.0):
    """Draws the picture at the scale; returns its pixels as 0xBBGGRR integers, rows top to
    bottom."""
    width, height = mvg.size(scale)
    out = subprocess.run([convert, 'mvg:-', '-alpha', 'off', '-depth', '8', 'rgb:-'],
                         input=mvg.program(scale).encode('utf-8'), stdout=subprocess.PIPE,
                         check=True).stdout
    return rgb_to_ints(out, width * height)


def rgb_to_ints(data, count):
    if len(data) != count * 3:
        raise RuntimeError('ImageMagick gave %d bytes, expected %d' % (len(data), count * 3))
    # Pad every pixel to four bytes so one array conversion gives one integer per pixel.
    padded = bytearray(count * 4)
    padded[0::4], padded[1::4], padded[2::4] = data[0::3], data[1::3], data[2::3]
    ints = array('I')
    assert ints.itemsize == 4
    ints.frombytes(bytes(padded))
    if sys.byteorder == 'big':
        ints.byteswap()
    return ints


def rgb_of(c):
    return (c & 255, (c >> 8) & 255, (c >> 16) & 255)


def int_of(rgb):
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16


_metrics = {}


def text_box(convert, font, size, string):
    """Ink box of a text drawn at baseline origin 0,0: (left, top, width, height)."""
    key = (font, size, string)
    if key not in _metrics:
        out = subprocess.run([convert, '-size', '800x200', 'xc:white', '-font', font,
                              '-pointsize', str(size), '-fill', 'black',
                              '-annotate', '+100+120', string, '-trim', '-format',
                              '%w %h %X %Y', 'info:'],
                             stdout=subprocess.PIPE, check=True).stdout.decode()
        w, h, x, y = out.split()
        _metrics[key] = (int(x) - 100, int(y) - 120, int(w), int(h))
    return _metrics[key]


# ---- Palette ---------------------------------------------------------------------------------

def _box_stats(items):
    n = sr = sg = sb = qr = qg = qb = 0
    for c, k in items:
        r, g, b = c & 255, (c >> 8) & 255, (c >> 16) & 255
        n += k
        sr += r * k
        sg += g * k
        sb += b * k
        qr += r * r * k
        qg += g * g * k
        qb += b * b * k
    err = (qr - sr * sr / n, qg - sg * sg / n, qb - sb * sb / n)
    mean = (int(round(sr / n)), int(round(sg / n)), int(round(sb / n)))
    return n, err, mean


def quantize(pixels, keep=(), limit=256, reserve_count=800, reserve_slots=96):
    """Palette of at most `limit` colours and one index per pixel.

    Colours in `keep` (that occur) and the large flat areas (at least `reserve_count` pixels)
    keep their exact values; the rest (edges, anti-aliasing, gradients) is reduced by a
    weighted median cut, without dithering.  Returns (palette as (r, g, b) tuples, bytes)."""
    counts = Counter(pixels)
    if len(counts) <= limit:
        palette = sorted(counts)
        index = {c: i for i, c in enumerate(palette)}
        return [rgb_of(c) for c in palette], bytes(index[p] for p in pixels)

    exact = {int_of(c) for c in keep if int_of(c) in counts}
    for c, k in sorted(counts.items(), key=lambda ck: (-ck[1], ck[0])):
        if len(exact) >= reserve_slots or k < reserve_count:
            break
        exact.add(c)
    rest = sorted((c, k) for c, k in counts.items() if c not in exact)

    boxes = []
    heap = []

    def add_box(items):
        n, err, mean = _box_stats(items)
        boxes.append((items, mean))
        if len(items) > 1:
            heapq.heappush(heap, (-sum(err), len(boxes) - 1, err))

    add_box(rest)
    alive = {0}
    while len(alive) + len(exact) < limit and heap:
        _, i, err = heapq.heappop(heap)
        items = boxes[i][0]
        axis = max(range(3), key=lambda a: (err[a], -a))
        shift = 8 * axis
        items = sorted(items, key=lambda ck: ((ck[0] >> shift) & 255, ck[0]))
        total = sum(k for _, k in items)
        acc, cut = 0, 1
        for j, (_, k) in enumerate(items[:-1]):
            acc += k
            cut = j + 1
            if acc * 2 >= total:
                break
        alive.discard(i)
        for part in (items[:cut], items[cut:]):
            alive.add(len(boxes))
            add_box(part)

    # Palette: exact colours first, then the boxes' means; equal entries are merged.
    palette, slot = [], {}
    for c in sorted(exact):
        slot[c] = len(palette)
        palette.append(c)
    mapping = {c: slot[c] for c in exact}
    for i in sorted(alive, key=lambda i: int_of(boxes[i][1])):
        items, mean = boxes[i]
        c = int_of(mean)
        if c not in slot:
            slot[c] = len(palette)
            palette.append(c)
        for colour, _ in items:
            mapping[colour] = slot[c]
    return [rgb_of(c) for c in palette], bytes(mapping[p] for p in pixels)


# ---- BMP -------------------------------------------------------------------------------------

def _rle8_row(row):
    out = bytearray()
    n = len(row)
    i = 0
    literal = bytearray()

    def flush():
        if len(literal) >= 3:
            out.extend((0, len(literal)))
            out.extend(literal)
            if len(literal) & 1:
                out.append(0)
        else:
            for v in literal:
                out.extend((1, v))
        literal.clear()

    while i < n:
        v = row[i]
        j = i + 1
        while j < n and j - i < 255 and row[j] == v:
            j += 1
        run = j - i
        if run >= 3 or (run == 2 and not literal):
            flush()
            out.extend((run, v))
        else:
            literal.extend(row[i:j])
            if len(literal) >= 254:
                flush()
        i = j
    flush()
    return out


def encode_rle8(indices, width, height):
    """BI_RLE8 data: rows bottom to top, each closed by end-of-line, the last by end-of-bitmap."""
    data = bytearray()
    for y in range(height - 1, -1, -1):
        data += _rle8_row(indices[y * width:(y + 1) * width])
        data += b'\x00\x01' if y == 0 else b'\x00\x00'
    return bytes(data)


def decode_rle8(data, width, height):
    """The inverse of encode_rle8 (used to check it), as top-to-bottom indices."""
    rows = [bytearray(width) for _ in range(height)]
    x, y, i = 0, height - 1, 0
    while i < len(data):
        a, b = data[i], data[i + 1]
        i += 2
        if a:
            rows[y][x:x + a] = bytes((b,)) * a
            x += a
        elif b == 0:
            x, y = 0, y - 1
        elif b == 1:
            break
        elif b == 2:
            x, y = x + data[i], y - data[i + 1]
            i += 2
        else:
            rows[y][x:x + b] = data[i:i + b]
            x += b
            i += b + (b & 1)
    return bytes(b''.join(rows))


def bmp_bytes(palette, indices, width, height, rle=True):
    if rle:
        data = encode_rle8(indices, width, height)
        if decode_rle8(data, width, height) != indices:
            raise RuntimeError('RLE8 round trip failed')
    else:
        stride = (width + 3) & ~3
        data = b''.join(indices[y * width:(y + 1) * width] + bytes(stride - width)
                        for y in range(height - 1, -1, -1))
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 1 if rle else 0, len(data),
                       3780, 3780, len(palette), 0)
    return header + info + colours + data


def check_bmp(convert, path, palette, indices, width, height, rle):
    """Reads the file back with ImageMagick and compares it pixel by pixel."""
    with open(path, 'rb') as f:
        head = f.read(54)
    size = struct.unpack_from('<I', head, 14)[0]
    bits, compression = struct.unpack_from('<HI', head, 28)
    if (size, bits, compression) != (40, 8, 1 if rle else 0):
        raise RuntimeError('%s: unexpected header %r' % (path, (size, bits, compression)))
    got = subprocess.run([convert, 'bmp:' + path, '-alpha', 'off', '-depth', '8', 'rgb:-'],
                         stdout=subprocess.PIPE, check=True).stdout
    table = [bytes(c) for c in palette]
    want = b''.join(table[i] for i in indices)
    if got != want:
        bad = next(i for i in range(len(want)) if got[i] != want[i]) // 3
        raise RuntimeError('%s: ImageMagick reads pixel %d,%d differently'
                           % (path, bad % width, bad // width))


def save_bmp(convert, path, pixels, width, height, keep=(), rle=True, limit=256):
    palette, indices = quantize(pixels, keep=keep, limit=limit)
    with open(path, 'wb') as f:
        f.write(bmp_bytes(palette, indices, width, height, rle))
    check_bmp(convert, path, palette, indices, width, height, rle)
    return len(palette)


def save_mvg(convert, path, mvg, keep=(), rle=True, scale=1.0):
    width, height = mvg.size(scale)
    return save_bmp(convert, path, render(convert, mvg, scale), width, height, keep, rle)


def save_page_picture(convert, out, name, mvg, keep=()):
    """A page picture (stretched to the page) as drawn, and again at each scale of
    PAGE_SCALES under its ID plus the scale's offset."""
    save_mvg(convert, os.path.join(out, name), mvg, keep)
    ident = int(os.path.splitext(name)[0])
    for scale, offset in PAGE_SCALES:
        save_mvg(convert, os.path.join(out, '%d.bmp' % (ident + offset)), mvg, keep, scale=scale)


# ---- ICO -------------------------------------------------------------------------------------

# The scales the pictures that are copied 1:1 are drawn at (dots per inch / 96), and the offset
# of each set's resource IDs; the program picks the set for the system's dots per inch.
SCALES = ((1.0, 0), (1.25, 1000), (1.5, 2000), (2.0, 3000))
# The pictures stretched to the page are drawn again for 192 dots per inch only: stretched down
# from it they stay sharp at 120 and 144 too, and each set costs the library a page of pixels.
PAGE_SCALES = ((2.0, 3000),)


def scaled(length, scale):
    """A length drawn at 96 dots per inch at another scale, rounded as the program rounds."""
    return int(length * scale + 0.5)


def ico_file_bytes(images):
    """An icon file of several square 32-bit images with alpha: [(rgba rows, size), ...]."""
    blobs = [_ico_image(rgba, size) for rgba, size in images]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (_, size), blob in zip(images, blobs):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b''.join(blobs)


def _ico_image(rgba, size):
    xor = b''.join(struct.pack('<BBBB', b, g, r, a)
                   for y in range(size - 1, -1, -1) for r, g, b, a in rgba[y])
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(rgba[y]):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                       0, 0, 0, 0)
    return info + xor + bytes(mask)

#!/usr/bin/env python3
"""Draws the push-button pictures of the faces table (src/pages/ButtonFaces.inc): 90 x 26
pixels, caption drawn in, one picture per state.  The program copies them 1:1 over the page,
so the pixels outside the rounded corners are the colour of the zone the button sits on (the
button bar, or the content area for Browse...).  Each is drawn again at every larger scale of artkit.SCALES (113 x 33, 135 x 39,
180 x 52), under its ID plus that scale's offset.
Usage: draw-buttons.py CONVERT OUTDIR [CAPTIONS]  (CAPTIONS: a language's words, from translate.py)
"""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import pagestyle as ps  # noqa: E402
import picturetexts  # noqa: E402

W, H = 90, 26
RADIUS = 4
FONT_SIZE = 12

# face top, face bottom, border, top highlight (or None), caption
LOOKS = {
    ('light', 'normal'): ((0xff, 0xff, 0xff), (0xf0, 0xf3, 0xf7), (0xb1, 0xbd, 0xcc),
                          (0xff, 0xff, 0xff), ps.NAVY),
    ('light', 'pressed'): ((0xd6, 0xde, 0xe8), (0xdf, 0xe5, 0xed), (0x94, 0xa4, 0xb7), None,
                           ps.NAVY),
    ('light', 'hover'): ((0xff, 0xff, 0xff), (0xe4, 0xee, 0xfa), ps.BRAND_LIGHT,
                         (0xff, 0xff, 0xff), ps.NAVY),
    ('primary', 'normal'): ((0x2c, 0x70, 0xb9), ps.BRAND, (0x15, 0x4b, 0x87), (0x4c, 0x8b, 0xcf),
                            ps.WHITE),
    ('primary', 'pressed'): ((0x14, 0x47, 0x7f), (0x18, 0x4f, 0x8c), (0x0f, 0x3a, 0x6a), None,
                             ps.WHITE),
    ('primary', 'hover'): ((0x4b, 0x90, 0xd9), (0x2f, 0x77, 0xc3), (0x1a, 0x58, 0x9c),
                           (0x6f, 0xa8, 0xe6), ps.WHITE),
    ('any', 'disabled'): ((0xee, 0xf1, 0xf4), (0xee, 0xf1, 0xf4), (0xcb, 0xd2, 0xdb), None,
                          (0x9b, 0xa5, 0xb1)),
}

# The pictures' IDs come from the pages' faces table, so the program and the drawings cannot
# disagree; this table says how each face set looks: caption, style, background.
FACES_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src', 'pages',
                           'ButtonFaces.inc')
FACE_SETS = {
    'Customize': ('customize', 'light', ps.BAR_BG),
    'Install': ('install', 'primary', ps.BAR_BG),
    'Browse': ('browse', 'light', ps.CONTENT_BG),
    'ProgressCancel': ('cancel', 'light', ps.BAR_BG),
    'Back': ('back', 'light', ps.BAR_BG),
    'Next': ('next', 'primary', ps.BAR_BG),
    'Cancel': ('cancel', 'light', ps.BAR_BG),
    'Finish': ('finish', 'primary', ps.BAR_BG),
}
STATES = ('normal', 'pressed', 'hover', 'disabled')


def read_faces(path):
    """ID: caption, style, state, background, for every picture of the table."""
    buttons = {}
    entry = re.compile(r'^TOLV_BUTTON_FACES\((\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\)')
    with open(path, encoding='utf-8') as table:
        for line in table:
            m = entry.match(line)
            if not m:
                continue
            english, style, ground = FACE_SETS[m.group(1)]
            for state, ident in zip(STATES, (int(m.group(i)) for i in range(2, 6))):
                if ident:
                    buttons[ident] = (picturetexts.BUTTONS[english], style, state, ground)
    return buttons


BUTTONS = read_faces(FACES_TABLE)


def button(convert, captions, english, style, state, ground, scale):
    top, bottom, border, highlight, ink = LOOKS[('any' if state == 'disabled' else style, state)]
    w, h = artkit.scaled(W, scale), artkit.scaled(H, scale)
    radius, font_size = RADIUS * scale, FONT_SIZE * scale
    line = max(1, artkit.scaled(1, scale))  # border, highlight and shade width
    m = artkit.Mvg(w, h, ground)
    m.roundrect(0, 0, w - 1, h - 1, radius, fill=border)
    face = m.linear_fill(0, line, 0, h - 1 - line, ((top, 0), (bottom, 1)))
    m.shape('roundrectangle %d,%d %d,%d %g,%g' % (line, line, w - 1 - line, h - 1 - line,
                                                radius - line, radius - line), fill_raw=face)
    corner = artkit.scaled(RADIUS, scale)
    if highlight:
        m.rect(corner, line, w - 1 - corner, 2 * line - 1, highlight)
    if state == 'pressed':                  # pushed in: a shade along the top edge
        m.rect(corner - line, line, w - corner, 2 * line - 1, artkit.mix(top, border, 0.5))
    caption, font = captions.tr(english), captions.face(ps.FONT)
    left, _, width, _ = artkit.text_box(convert, font, font_size, caption)
    _, cap_top, _, cap_height = artkit.text_box(convert, font, font_size, 'H')
    x = (w - width) // 2 - left
    base = (h - cap_height) // 2 - cap_top
    if state == 'pressed':
        x, base = x + line, base + line
    m.text(x, base, caption, font, font_size, ink)
    return m


def main():
    convert, out = sys.argv[1], sys.argv[2]
    captions = picturetexts.Captions(sys.argv[3] if len(sys.argv) > 3 else None)
    os.makedirs(out, exist_ok=True)
    for scale, offset in artkit.SCALES:
        for ident, (english, style, state, ground) in sorted(BUTTONS.items()):
            m = button(convert, captions, english, style, state, ground, scale)
            artkit.save_mvg(convert, os.path.join(out, '%d.bmp' % (ident + offset)), m,
                            keep=(ground, ps.WHITE, ps.NAVY))


if __name__ == '__main__':
    main()

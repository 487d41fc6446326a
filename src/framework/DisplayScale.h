#pragma once
// How large the pages are drawn. The program is aware of the system's dots per inch (not of
// each monitor's): the dialog manager scales the templates with their font, and what is drawn
// in pixels (picture buttons, icons, fixed font heights, the progress bar's face) is scaled
// here by the same factor, 96 dots per inch being 100 %.
#include <windows.h>

class CDisplayScale {
public:
    static constexpr int kDesignDpi = 96;

    // The system's dots per inch, read once: it cannot change while a system-aware program runs.
    static int SystemDpi();
    // A length designed at 96 dots per inch, at the system's (or the given) dots per inch.
    static int Scale(int pixels);
    static int Scale(int pixels, int dpi);

    // The resource library holds the pictures copied 1:1 (push buttons, the progress bar's
    // tile) drawn for 96, 120, 144 and 192 dots per inch, the larger sets under the picture's
    // ID plus 1000, 2000 and 3000. Loads bitmap `id` at its size for the system's (or the
    // given) dots per inch: the set drawn for it, or between two sets (or where a library
    // lacks the larger sets) the next larger one, or the picture itself, stretched smoothly to
    // its size at 96 times the scale. Null when the library has no bitmap `id`.
    static HBITMAP LoadBitmapForDpi(HINSTANCE module, UINT id);
    static HBITMAP LoadBitmapForDpi(HINSTANCE module, UINT id, int dpi);
    // The ID of picture `id` in the set drawn for the dots per inch (or, between two sets, the
    // next larger one): `id` plus the set's offset; `id` itself at 96.
    static UINT ScaledPictureId(UINT id, int dpi);
    // A copy of `source` at `size`, each pixel an average of those it covers; null on failure.
    static HBITMAP StretchedCopy(HBITMAP source, SIZE size);
};

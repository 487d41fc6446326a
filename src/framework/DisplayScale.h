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

    // The resource library holds each picture button drawn for 96, 120, 144 and 192 dots per
    // inch, the larger sets under the picture's ID plus an offset of their own. The ID of the
    // set drawn for `dpi` (the nearest set at or above it), or `id` itself at 96.
    static UINT PictureIdFor(UINT id, int dpi);
    // Loads bitmap `id` at its size for the system's dots per inch: the set drawn for it, or
    // between two sets (or where a library lacks the larger sets) the nearest one stretched
    // smoothly once. Null when the library has no such bitmap.
    static HBITMAP LoadBitmapForDpi(HINSTANCE module, UINT id);
    static HBITMAP LoadBitmapForDpi(HINSTANCE module, UINT id, int dpi);
};

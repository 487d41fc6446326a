#pragma once
// What both picture dialogs (the pages' base and the resizable finish-page base) do alike: fill
// the client area with the picture, let static texts and buttons show it through, and keep the
// picture's palette realized.
#include <windows.h>

#include "kits/DIBitmap.h"

namespace BackgroundPainter {
// Fills the dialog's client area on dc with the picture in the mode (Tile for unknown modes).
void Paint(HDC dc, HWND dialog, const CDIBitmap& picture, int mode);

// Static texts and buttons let the picture show through; sliders keep their own background.
bool LetsPictureThrough(HWND control, UINT controlType);

// Realizes the palette on a client-area context of the window, as foreground or background
// palette; when any entry changed the whole window is invalidated with erase. True when any did.
bool RealizeAndRefresh(HWND window, HPALETTE palette, bool asBackground);

// True when the window that changed the system palette is this window or one of its children.
bool IsOwnPaletteChange(HWND window, HWND changer);
}  // namespace BackgroundPainter

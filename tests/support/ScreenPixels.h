#pragma once
// What the display shows: a rectangle of the screen read back as pixels.
#include <windows.h>

#include <vector>

// Pixels of a screen rectangle, 0x00RRGGBB, row by row from the top.
std::vector<DWORD> ScreenPixels(const RECT& area);
// The same once the screen has stopped changing there: two captures alike, a moment apart.
std::vector<DWORD> SettledScreenPixels(const RECT& area);
// A control's pixels and those beneath it: the control hidden, its page repainted (the paint is
// sent to the page's thread and waited for), the pixels read, the control shown again.
struct ControlOverPage {
    std::vector<DWORD> shown;
    std::vector<DWORD> beneath;
};
ControlOverPage PixelsOverPage(HWND control);
ControlOverPage PixelsOverPage(HWND control, const RECT& area);

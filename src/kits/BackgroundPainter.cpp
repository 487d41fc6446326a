#include "kits/BackgroundPainter.h"

#include "framework/DeviceContexts.h"
#include "kits/BackgroundMode.h"

namespace {
constexpr wchar_t kSliderClass[] = L"msctls_trackbar32";
constexpr int kClassNameUnits = 255;

// What the dialog shows without a picture: its own dialog-colour brush, as its default erasing
// would use it.
void FillNormalBackground(HDC dc, HWND dialog, const RECT& client) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, brush);
}

void PaintTiled(HDC dc, const RECT& client, const CDIBitmap& picture) {
    int width = picture.GetWidth();
    int height = picture.GetHeight();
    for (int y = 0; y < client.bottom; y += height) {
        for (int x = 0; x < client.right; x += width) picture.Draw(dc, x, y);
    }
}

// A picture larger than the window is cropped equally on both sides (division toward zero).
void PaintCentred(HDC dc, HWND dialog, const RECT& client, const CDIBitmap& picture) {
    FillNormalBackground(dc, dialog, client);
    picture.Draw(dc, (client.right - picture.GetWidth()) / 2, (client.bottom - picture.GetHeight()) / 2);
}
}  // namespace

namespace BackgroundPainter {
void Paint(HDC dc, HWND dialog, const CDIBitmap& picture, int mode) {
    if (picture.IsEmpty()) return;
    RECT client{};
    GetClientRect(dialog, &client);
    switch (mode) {
    case Stretch:
        // The prepared copy when it fits; stretching here is only for a size nobody prepared.
        if (!picture.IsPreparedFor(SIZE{client.right, client.bottom}) || !picture.DrawPrepared(dc, 0, 0))
            picture.DrawStretched(dc, RECT{0, 0, client.right, client.bottom});
        break;
    case Center: PaintCentred(dc, dialog, client, picture); break;
    default: PaintTiled(dc, client, picture); break;
    }
}

bool LetsPictureThrough(HWND control, UINT controlType) {
    if (controlType == CTLCOLOR_BTN) return true;
    if (controlType != CTLCOLOR_STATIC) return false;
    wchar_t className[kClassNameUnits] = L"";
    GetClassNameW(control, className, kClassNameUnits);
    return lstrcmpW(className, kSliderClass) != 0;
}

bool RealizeAndRefresh(HWND window, HPALETTE palette, bool asBackground) {
    UINT changed = 0;
    {
        CClientDC dc(window);
        HPALETTE previous = SelectPalette(dc.Get(), palette, asBackground ? TRUE : FALSE);
        changed = RealizePalette(dc.Get());
        if (previous) SelectPalette(dc.Get(), previous, TRUE);
    }
    if (changed == 0 || changed == GDI_ERROR) return false;
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

bool IsOwnPaletteChange(HWND window, HWND changer) { return changer == window || IsChild(window, changer); }
}  // namespace BackgroundPainter

#include "PictureBackground.h"

#include "BackgroundPainter.h"

void CPictureBackground::Set(UINT bitmapId, int mode) {
    mode_ = mode;
    picture_.LoadResource(bitmapId);
}

HBRUSH CPictureBackground::ControlColour(HDC dc, HWND control, UINT controlType) const {
    if (picture_.IsEmpty() || !BackgroundPainter::LetsPictureThrough(control, controlType)) return nullptr;
    SetBkMode(dc, TRANSPARENT);
    return HollowBrush();
}

bool CPictureBackground::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LRESULT& result) {
    CBmpPalette* palette = dialog ? picture_.GetPalette() : nullptr;
    switch (message) {
    case WM_ERASEBKGND:
        if (picture_.IsEmpty()) return false;
        BackgroundPainter::Paint(reinterpret_cast<HDC>(wParam), dialog, picture_, mode_);
        result = TRUE;
        return true;
    case WM_QUERYNEWPALETTE:
        if (!palette) return false;
        result = BackgroundPainter::RealizeAndRefresh(dialog, palette->Get(), false);
        return true;
    case WM_PALETTECHANGED:
        if (!palette || BackgroundPainter::IsOwnPaletteChange(dialog, reinterpret_cast<HWND>(wParam))) return false;
        BackgroundPainter::RealizeAndRefresh(dialog, palette->Get(), true);
        result = 0;
        return true;
    default: return false;
    }
}

#include "BitmapDialog.h"

#include "BackgroundPainter.h"

CBitmapDialog::CBitmapDialog(UINT templateId, HWND parent)
    : CDialog(templateId, parent), hollowBrush_(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) {}

void CBitmapDialog::SetBackground(UINT bitmapId, int mode) {
    mode_ = mode;
    picture_.LoadResource(bitmapId);
}

HBRUSH CBitmapDialog::OnCtlColor(HDC dc, HWND control, UINT controlType) {
    if (picture_.IsEmpty() || !BackgroundPainter::LetsPictureThrough(control, controlType)) {
        return CDialog::OnCtlColor(dc, control, controlType);
    }
    SetBkMode(dc, TRANSPARENT);
    return hollowBrush_;
}

bool CBitmapDialog::HasPalette() { return window_ && picture_.GetPalette(); }

INT_PTR CBitmapDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_ERASEBKGND:
        if (picture_.IsEmpty()) break;
        BackgroundPainter::Paint(reinterpret_cast<HDC>(wParam), window_, picture_, mode_);
        handled = true;
        return SetMessageResult(TRUE);
    case WM_QUERYNEWPALETTE:
        if (!HasPalette()) break;
        handled = true;
        return SetMessageResult(BackgroundPainter::RealizeAndRefresh(window_, picture_.GetPalette()->Get(), false));
    case WM_PALETTECHANGED:
        if (!HasPalette() || BackgroundPainter::IsOwnPaletteChange(window_, reinterpret_cast<HWND>(wParam))) break;
        BackgroundPainter::RealizeAndRefresh(window_, picture_.GetPalette()->Get(), true);
        handled = true;
        return SetMessageResult(0);
    default: break;
    }
    return CDialog::OnMessage(message, wParam, lParam, handled);
}

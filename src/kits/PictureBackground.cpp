#include "kits/PictureBackground.h"

#include "kits/BackgroundPainter.h"

#include "framework/StartupClock.h"

namespace {
// Used on the main thread only: the first page is made there.
CPicturePreparer g_ahead;

// A client rectangle starts at (0, 0), so right and bottom are its size; without a dialog the size
// is 0 x 0.
SIZE ClientSize(HWND dialog) {
    RECT client{};
    if (dialog) GetClientRect(dialog, &client);
    return SIZE{client.right, client.bottom};
}
}  // namespace

void CPictureBackground::PrepareAhead(UINT bitmapId, SIZE size) { g_ahead.Start(bitmapId, size); }

void CPictureBackground::Set(UINT bitmapId, int mode, HWND dialog) {
    mode_ = mode;
    if (dialog && mode == Stretch && next_.Take(bitmapId, ClientSize(dialog), picture_)) {
        bitmapId_ = bitmapId;
        return;
    }
    if (dialog && mode == Stretch && g_ahead.Take(bitmapId, ClientSize(dialog), picture_)) {
        bitmapId_ = bitmapId;
        return;
    }
    if (picture_.LoadResource(bitmapId)) bitmapId_ = bitmapId;
    PrepareForClient(dialog);
}

void CPictureBackground::PrepareNext(UINT bitmapId, HWND dialog) {
    if (dialog) next_.Start(bitmapId, ClientSize(dialog));
}

bool CPictureBackground::IsPrepared(UINT bitmapId, HWND dialog) const {
    SIZE size = ClientSize(dialog);
    // The size alone is not enough, as another picture may be prepared at the same size.
    if (bitmapId_ == bitmapId && picture_.IsPreparedFor(size)) return true;
    return next_.IsReady(bitmapId, size);
}

void CPictureBackground::PrepareForClient(HWND dialog) {
    if (!dialog || mode_ != Stretch || picture_.IsEmpty()) return;
    picture_.Prepare(ClientSize(dialog));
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
        StartupClock::FirstPaintDone();  // the first page's picture is on the screen
        result = TRUE;
        return true;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) PrepareForClient(dialog);
        return false;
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

#include "framework/BitmapButton.h"

#include <cstdlib>

#include "framework/DeviceContexts.h"
#include "framework/DisplayScale.h"
#include "framework/WinApp.h"

namespace {
HBITMAP LoadResourceBitmap(UINT id) {
    if (id == 0) return nullptr;
    // Drawn for the system's dots per inch, so the button grows with its page.
    return CDisplayScale::LoadBitmapForDpi(AfxGetResourceHandle(), id);
}
}  // namespace

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    bitmap_.Reset(LoadResourceBitmap(normal));
    bitmapSel_.Reset(LoadResourceBitmap(selected));
    bitmapFocus_.Reset(LoadResourceBitmap(focus));
    bitmapDisabled_.Reset(LoadResourceBitmap(disabled));
    FitPicturesToButton();
    return bitmap_.IsValid();
}

// The templates give each picture button the size of its picture at 96 dots per inch. Dialog
// units follow the font, whose widths do not grow evenly with the dots per inch (at 120 the
// page is about 1.17 times as wide, not 1.25): a picture more than a little off the size the
// template gives the button is stretched smoothly to it once, so a bar of buttons keeps the
// spacing it was designed with.
void CBitmapButton::FitPicturesToButton() {
    constexpr LONG kTolerance = 2;
    RECT slot{};
    BITMAP picture{};
    if (CDisplayScale::SystemDpi() == CDisplayScale::kDesignDpi || !window_ || !bitmap_ ||
        !GetClientRect(window_, &slot) || !GetObjectW(bitmap_.Get(), sizeof(picture), &picture))
        return;
    SIZE size{slot.right - slot.left, slot.bottom - slot.top};
    if (size.cx <= 0 || size.cy <= 0) return;
    if (std::abs(size.cx - picture.bmWidth) <= kTolerance && std::abs(size.cy - picture.bmHeight) <= kTolerance) return;
    for (UniqueBitmap* each : {&bitmap_, &bitmapSel_, &bitmapFocus_, &bitmapDisabled_}) {
        if (!*each) continue;
        HBITMAP fitted = CDisplayScale::StretchedCopy(each->Get(), size);
        if (fitted) each->Reset(fitted);
    }
}

void CBitmapButton::SizeToContent() {
    BITMAP info{};
    if (!bitmap_ || !GetObjectW(bitmap_.Get(), sizeof(info), &info)) return;
    SetWindowPos(window_, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::PreSubclassWindow() { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }

void CBitmapButton::DrawItem(const DRAWITEMSTRUCT& item) {
    HBITMAP chosen = bitmap_.Get();
    if ((item.itemState & ODS_SELECTED) && bitmapSel_) chosen = bitmapSel_.Get();
    else if ((item.itemState & ODS_FOCUS) && bitmapFocus_) chosen = bitmapFocus_.Get();
    else if ((item.itemState & ODS_DISABLED) && bitmapDisabled_) chosen = bitmapDisabled_.Get();
    if (!chosen) return;
    UniqueMemoryDc memory(CreateCompatibleDC(item.hDC));
    CSelectObject selection(memory.Get(), chosen);
    if (!selection.Succeeded()) return;
    const RECT& r = item.rcItem;
    BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.Get(), 0, 0, SRCCOPY);
}

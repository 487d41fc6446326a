#include "BitmapButton.h"

#include "DeviceContexts.h"
#include "DisplayScale.h"
#include "WinApp.h"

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
    return bitmap_.IsValid();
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

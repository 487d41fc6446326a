#include "SoftBitmapButton.h"

#include <commctrl.h>

#include "DeviceContexts.h"
#include "UniqueResource.h"

namespace {
// The default button's mark: a ring just inside the picture's border, in the dark blue of the
// pages' pressed buttons, clear of the rounded corners.
constexpr COLORREF kDefaultMarkColour = RGB(0x0f, 0x3a, 0x6a);
constexpr int kDefaultMarkInset = 2;
}  // namespace

CSoftBitmapButton::CSoftBitmapButton() = default;

CSoftBitmapButton::~CSoftBitmapButton() = default;

void CSoftBitmapButton::PreSubclassWindow() {
    CBitmapButton::PreSubclassWindow();
    // Whatever the template says, the system must ask us to draw the face.
    ModifyStyle(0, BS_OWNERDRAW);
}

LRESULT CSoftBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: return OnMouseMove();
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    default: return CBitmapButton::WindowProc(message, wParam, lParam);
    }
}

LRESULT CSoftBitmapButton::OnMouseMove() {
    if (!hover_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window_;
        track.dwHoverTime = 0;
        _TrackMouseEvent(&track);
        hover_ = TRUE;
        // No erase: the picture covers the face, so the button does not flicker.
        InvalidateRect(window_, nullptr, FALSE);
    }
    // The button's own pressing and capture stay as they are.
    return Default();
}

void CSoftBitmapButton::OnMouseLeave() {
    hover_ = FALSE;
    InvalidateRect(window_, nullptr, FALSE);
}

HBITMAP CSoftBitmapButton::ChoosePicture(UINT itemState) const {
    if ((itemState & ODS_SELECTED) && bitmapSel_) return bitmapSel_.Get();
    if ((itemState & ODS_DISABLED) && bitmapDisabled_) return bitmapDisabled_.Get();
    if (hover_ && bitmapFocus_) return bitmapFocus_.Get();
    return bitmap_.Get();
}

void CSoftBitmapButton::DrawItem(const DRAWITEMSTRUCT& item) {
    HBITMAP picture = ChoosePicture(item.itemState);
    if (!picture) return;  // no picture: the button's area stays as the page painted it
    UniqueMemoryDc memory(CreateCompatibleDC(item.hDC));
    if (!memory) return;
    CSelectObject selection(memory.Get(), picture);
    if (!selection.Succeeded()) return;
    const RECT& r = item.rcItem;
    BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.Get(), 0, 0, SRCCOPY);
    if (!(item.itemState & ODS_DISABLED) && IsDefaultButton()) DrawDefaultMark(item.hDC, r);
}

// An owner-drawn button gets no default style from the dialog: it asks the dialog which
// button Enter clicks.
bool CSoftBitmapButton::IsDefaultButton() const {
    HWND dialog = ::GetParent(window_);
    if (!dialog) return false;
    LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == ::GetDlgCtrlID(window_);
}

void CSoftBitmapButton::DrawDefaultMark(HDC dc, const RECT& face) const {
    RECT ring = face;
    InflateRect(&ring, -kDefaultMarkInset, -kDefaultMarkInset);
    if (ring.right <= ring.left || ring.bottom <= ring.top) return;
    UniqueBrush brush(CreateSolidBrush(kDefaultMarkColour));
    if (brush) FrameRect(dc, &ring, brush.Get());
}

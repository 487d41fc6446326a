#include "SoftBitmapButton.h"

#include <commctrl.h>

#include <string>

#include "DeviceContexts.h"
#include "KeyboardCues.h"

CSoftBitmapButton::CSoftBitmapButton() = default;

CSoftBitmapButton::~CSoftBitmapButton() = default;

void CSoftBitmapButton::PreSubclassWindow() {
    CBitmapButton::PreSubclassWindow();
    // Whatever the template says, the system must ask us to draw the face.
    ModifyStyle(0, BS_OWNERDRAW);
    CKeyboardCues::Watch();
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
    COLORREF ink = CaptionInk(memory.Get(), r);
    if (CKeyboardCues::MnemonicsShown(window_)) DrawMnemonicUnderline(item.hDC, r, ink);
    if ((item.itemState & ODS_FOCUS) && CKeyboardCues::FocusMarksShown(window_)) DrawFocusMark(item.hDC, r, ink);
}

// The pictures write their captions in white on the dark faces and in navy on the light ones:
// the marks drawn over them take the same ink, read from the face above the caption.
COLORREF CSoftBitmapButton::CaptionInk(HDC picture, const RECT& face) {
    COLORREF sample = GetPixel(picture, (face.right - face.left) / 2, 3);
    if (sample == CLR_INVALID) return RGB(32, 48, 80);
    int lightness = (GetRValue(sample) * 3 + GetGValue(sample) * 6 + GetBValue(sample)) / 10;
    return lightness < 128 ? RGB(255, 255, 255) : RGB(32, 48, 80);
}

// A thin rectangle just inside the picture's rounded border.
void CSoftBitmapButton::DrawFocusMark(HDC dc, const RECT& face, COLORREF ink) {
    UniquePen pen(CreatePen(PS_DOT, 1, ink));
    CSelectObject selectedPen(dc, pen.Get());
    CSelectObject noFill(dc, GetStockObject(NULL_BRUSH));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, face.left + 3, face.top + 3, face.right - 3, face.bottom - 3);
    SetBkMode(dc, oldMode);
}

// The caption is part of the picture, centred in it: the line goes under the mnemonic letter
// where the caption, measured in the button's font, puts that letter.
void CSoftBitmapButton::DrawMnemonicUnderline(HDC dc, const RECT& face, COLORREF ink) const {
    std::wstring caption = GetWindowText();
    size_t mark = caption.find(L'&');
    if (mark == std::wstring::npos || mark + 1 >= caption.size()) return;
    std::wstring shown = caption.substr(0, mark) + caption.substr(mark + 1);
    CSelectObject font(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    SIZE whole{}, before{}, letter{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &whole);
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(mark), &before);
    GetTextExtentPoint32W(dc, shown.c_str() + mark, 1, &letter);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int left = face.left + (face.right - face.left - whole.cx) / 2 + before.cx;
    int baseline = face.top + (face.bottom - face.top - metrics.tmHeight) / 2 + metrics.tmAscent + 1;
    UniquePen pen(CreatePen(PS_SOLID, 1, ink));
    CSelectObject selectedPen(dc, pen.Get());
    MoveToEx(dc, left, baseline, nullptr);
    LineTo(dc, left + letter.cx, baseline);
}

#include "controls/SoftBitmapButton.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/DeviceContexts.h"
#include "framework/DottedFrame.h"
#include "framework/UniqueResource.h"
#include "kits/KeyboardCues.h"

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
    if (!(item.itemState & ODS_DISABLED) && IsDefaultButton()) DrawDefaultMark(item.hDC, r);
    COLORREF ink = CaptionInk(memory.Get(), r);
    if (CKeyboardCues::MnemonicsShown(window_)) DrawMnemonicUnderline(item.hDC, memory.Get(), r, ink);
    if ((item.itemState & ODS_FOCUS) && CKeyboardCues::FocusMarksShown(window_)) DrawFocusMark(item.hDC, r, ink);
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
    DrawDottedFrame(dc, RECT{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3}, ink);
}

// The caption is part of the picture: the line goes under the mnemonic letter, found where the
// picture's caption ink lies, each letter taking its share of the ink's width as measured in
// the button's font.
void CSoftBitmapButton::DrawMnemonicUnderline(HDC dc, HDC picture, const RECT& face, COLORREF ink) const {
    std::wstring caption = GetWindowText();
    size_t mark = caption.find(L'&');
    if (mark == std::wstring::npos || mark + 1 >= caption.size()) return;
    // A letter added in brackets after the words ("(&I)", as languages without such letters
    // write it) is drawn in the picture in its brackets like the rest of the caption.
    RECT inked{};
    if (!FindCaptionInk(picture, face.right - face.left, face.bottom - face.top, ink, inked)) return;
    std::wstring shown = caption.substr(0, mark) + caption.substr(mark + 1);
    CSelectObject font(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    SIZE whole{}, before{}, letter{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &whole);
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(mark), &before);
    GetTextExtentPoint32W(dc, shown.c_str() + mark, 1, &letter);
    if (whole.cx <= 0) return;
    int inkWidth = inked.right - inked.left;
    int left = face.left + inked.left + before.cx * inkWidth / whole.cx;
    int right = face.left + inked.left + (before.cx + letter.cx) * inkWidth / whole.cx;
    int row = face.top + inked.bottom + 1;
    UniquePen pen(CreatePen(PS_SOLID, 1, ink));
    CSelectObject selectedPen(dc, pen.Get());
    MoveToEx(dc, left, row, nullptr);
    LineTo(dc, right, row);
}

// The columns the caption's ink spans and the row its letters stand on (the lowest row that
// holds a good part of the ink, so descenders do not count), in picture coordinates.
bool CSoftBitmapButton::FindCaptionInk(HDC picture, int width, int height, COLORREF ink, RECT& inked) {
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap copy(CreateDIBSection(picture, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc memory(CreateCompatibleDC(picture));
    if (!copy || !memory || !bits) return false;
    {
        CSelectObject selection(memory.Get(), copy.Get());
        if (!selection.Succeeded()) return false;
        BitBlt(memory.Get(), 0, 0, width, height, picture, 0, 0, SRCCOPY);
        GdiFlush();
    }
    const auto* pixels = static_cast<const DWORD*>(bits);
    auto isInk = [ink](DWORD pixel) {
        int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        return abs(red - GetRValue(ink)) < 64 && abs(green - GetGValue(ink)) < 64 && abs(blue - GetBValue(ink)) < 64;
    };
    // The border and its highlight are left out: the caption lies inside them.
    constexpr int kEdge = 3;
    std::vector<int> inkPerRow(static_cast<size_t>(height), 0);
    inked = RECT{width, height, -1, -1};
    for (int y = kEdge; y < height - kEdge; ++y) {
        for (int x = kEdge; x < width - kEdge; ++x) {
            if (!isInk(pixels[y * width + x])) continue;
            ++inkPerRow[static_cast<size_t>(y)];
            if (x < inked.left) inked.left = x;
            if (x + 1 > inked.right) inked.right = x + 1;
        }
    }
    int most = 0;
    for (int count : inkPerRow) most = std::max(most, count);
    if (most == 0) return false;
    for (int y = height - 1; y >= 0; --y) {
        if (inkPerRow[static_cast<size_t>(y)] * 4 >= most) {
            inked.bottom = y;
            break;
        }
    }
    return inked.right > inked.left;
}

#include "kits/ButtonST.h"

#include <commctrl.h>

#include <string>

#include "framework/DeviceContexts.h"
#include "framework/DottedFrame.h"
#include "framework/StringTools.h"
#include "kits/KeyboardCues.h"

namespace {
constexpr int kMargin = 4;  // left of the icon, between icon and text, right of the text
constexpr COLORREF kGreyOverPage = RGB(109, 109, 109);  // a disabled caption, 4.5:1 on white

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return SIZE{0, 0};
    UniqueBitmap mask(info.hbmMask);
    UniqueBitmap colour(info.hbmColor);
    BITMAP bitmap{};
    if (colour) {
        GetObjectW(colour.Get(), sizeof(bitmap), &bitmap);
        return SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }
    // A monochrome icon keeps its picture and its mask one above the other.
    GetObjectW(mask.Get(), sizeof(bitmap), &bitmap);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight / 2};
}
}  // namespace

CButtonST::CButtonST() {
    for (int i = 0; i < BTNST_MAX_COLORS; ++i) {
        bool text = i == BTNST_COLOR_FG_IN || i == BTNST_COLOR_FG_OUT || i == BTNST_COLOR_FG_FOCUS;
        colours_[i] = GetSysColor(text ? COLOR_BTNTEXT : COLOR_BTNFACE);
    }
}

CButtonST::~CButtonST() = default;

void CButtonST::SetButtonIcon(HICON icon) {
    if (icon != icon_.Get()) {
        icon_.Reset(icon);
        iconSize_ = IconSize(icon);
    }
    Repaint();
}

void CButtonST::SetColor(int colorIndex, COLORREF colour, BOOL repaint) {
    if (colorIndex < 0 || colorIndex >= BTNST_MAX_COLORS) return;
    colours_[colorIndex] = colour;
    if (repaint) Repaint();
}

void CButtonST::RedrawTransparent() {
    transparent_ = true;
    parentPixels_.Reset();  // taken again at the next drawing
    Repaint();
}

void CButtonST::SetOptionKeys(bool enterChooses, bool arrowsChoose) {
    enterChooses_ = enterChooses;
    arrowsChoose_ = arrowsChoose;
}

void CButtonST::Repaint() {
    // No erase: every drawing covers the whole face.
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void CButtonST::PreSubclassWindow() {
    // The system must ask us to draw, whatever style the template or the creator gave.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CKeyboardCues::Watch();
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove();
        return Default();
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_GETDLGCODE: return DialogCode(lParam);
    case WM_KEYDOWN:
        if (OnOptionKey(wParam)) return 0;
        return CButton::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // An owner-drawn button reports a double click instead of a second click; a tick
        // clicked twice quickly must toggle twice.
        return DefSubclassProc(window_, WM_LBUTTONDOWN, wParam, lParam);
    default: return CButton::WindowProc(message, wParam, lParam);
    }
}

// The dialog manager would turn Enter into the default button and the arrows into a move of the
// focus without a choice: an option takes the keys it acts on itself.
LRESULT CButtonST::DialogCode(LPARAM message) {
    LRESULT code = Default();
    const auto* key = reinterpret_cast<const MSG*>(message);
    if (!key || key->message != WM_KEYDOWN) return code;
    if (enterChooses_ && key->wParam == VK_RETURN) return code | DLGC_WANTMESSAGE;
    bool arrow = key->wParam == VK_UP || key->wParam == VK_DOWN || key->wParam == VK_LEFT || key->wParam == VK_RIGHT;
    if (arrowsChoose_ && arrow) return code | DLGC_WANTARROWS;
    return code;
}

bool CButtonST::OnOptionKey(WPARAM key) {
    HWND option = nullptr;
    if (enterChooses_ && key == VK_RETURN) option = window_;
    bool backwards = key == VK_UP || key == VK_LEFT;
    if (arrowsChoose_ && (backwards || key == VK_DOWN || key == VK_RIGHT))
        option = GetNextDlgGroupItem(GetParent(), window_, backwards ? TRUE : FALSE);
    if (!option) return false;
    if (option != window_) SetFocus(option);
    SendMessageW(GetParent(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(option), BN_CLICKED), reinterpret_cast<LPARAM>(option));
    return true;
}

void CButtonST::OnMouseMove() {
    if (hover_) return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window_;
    _TrackMouseEvent(&track);
    hover_ = true;
    Repaint();
}

void CButtonST::OnMouseLeave() {
    hover_ = false;
    Repaint();
}

void CButtonST::DrawItem(const DRAWITEMSTRUCT& item) {
    const RECT& target = item.rcItem;
    int width = target.right - target.left;
    int height = target.bottom - target.top;
    if (width <= 0 || height <= 0) return;
    // Drawn off screen and copied at once, so hovering does not flicker.
    UniqueMemoryDc memory(CreateCompatibleDC(item.hDC));
    UniqueBitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
    if (!memory || !canvas) return;
    CSelectObject selection(memory.Get(), canvas.Get());
    if (!selection.Succeeded()) return;

    RECT face{0, 0, width, height};
    DrawBackground(memory.Get(), face, item.itemState);
    DrawIcon(memory.Get(), face);
    DrawCaption(memory.Get(), face, item.itemState);
    if (!transparent_ && (item.itemState & ODS_FOCUS)) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(memory.Get(), &focus);
    }
    if (transparent_ && (item.itemState & ODS_FOCUS) && CKeyboardCues::FocusMarksShown(window_))
        DrawPageFocusMark(memory.Get(), face, item.itemState);
    BitBlt(item.hDC, target.left, target.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

void CButtonST::DrawBackground(HDC dc, const RECT& face, UINT itemState) {
    if (!transparent_) {
        int index = hover_ ? BTNST_COLOR_BK_IN : (itemState & ODS_FOCUS) ? BTNST_COLOR_BK_FOCUS : BTNST_COLOR_BK_OUT;
        DrawFace(dc, face, colours_[index]);
        return;
    }
    if (!parentPixels_) CaptureParentPixels(dc, face);
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    CSelectObject selection(source.Get(), parentPixels_.Get());
    if (!selection.Succeeded()) {
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BitBlt(dc, 0, 0, face.right, face.bottom, source.Get(), 0, 0, SRCCOPY);
}

void CButtonST::DrawFace(HDC dc, const RECT& face, COLORREF colour) {
    UniqueBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &face, brush.Get());
}

// Asks the parent to paint its background into a context of our own, moved so that the
// parent's point under our top-left corner lands at (0, 0). Unlike a copy of the screen this
// never picks up the button itself or windows covering the page.
void CButtonST::CaptureParentPixels(HDC compatible, const RECT& face) {
    HWND parent = GetParent();
    UniqueBitmap pixels(CreateCompatibleBitmap(compatible, face.right, face.bottom));
    UniqueMemoryDc memory(CreateCompatibleDC(compatible));
    if (!parent || !pixels || !memory) return;
    {
        CSelectObject selection(memory.Get(), pixels.Get());
        if (!selection.Succeeded()) return;
        // What a parent that paints no background would leave.
        FillRect(memory.Get(), &face, GetSysColorBrush(COLOR_BTNFACE));
        POINT origin{0, 0};
        MapWindowPoints(window_, parent, &origin, 1);
        SetViewportOrgEx(memory.Get(), -origin.x, -origin.y, nullptr);
        SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.Get()), 0);
        PrintSiblingsBeneath(memory.Get());
    }
    parentPixels_ = std::move(pixels);
}

// A page may carry its picture in a control beneath the button (a full-page picture static):
// those siblings are drawn over the parent's background, bottom first, as they are on screen.
void CButtonST::PrintSiblingsBeneath(HDC memory) const {
    RECT mine{};
    GetWindowRect(window_, &mine);
    for (HWND sibling = GetWindow(window_, GW_HWNDLAST); sibling && sibling != window_;
         sibling = GetWindow(sibling, GW_HWNDPREV)) {
        RECT theirs{}, overlap{};
        GetWindowRect(sibling, &theirs);
        if (!IsWindowVisible(sibling) || !IntersectRect(&overlap, &mine, &theirs)) continue;
        SetViewportOrgEx(memory, theirs.left - mine.left, theirs.top - mine.top, nullptr);
        SendMessageW(sibling, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_NONCLIENT);
    }
}

// Over the page the mark is a dotted rectangle in the caption's colour, just inside the button.
void CButtonST::DrawPageFocusMark(HDC dc, const RECT& face, UINT itemState) const {
    DrawDottedFrame(dc, face, CaptionColour(itemState));
}

void CButtonST::DrawIcon(HDC dc, const RECT& face) const {
    if (!icon_) return;
    int top = face.top + (face.bottom - face.top - iconSize_.cy) / 2;
    DrawIconEx(dc, face.left + kMargin, top, icon_.Get(), iconSize_.cx, iconSize_.cy, 0, nullptr, DI_NORMAL);
}

void CButtonST::DrawCaption(HDC dc, const RECT& face, UINT itemState) const {
    std::wstring caption = GetWindowText();
    if (caption.empty()) return;
    RECT area = face;
    area.left += kMargin + (icon_ ? iconSize_.cx + kMargin : 0);
    area.right -= kMargin;
    // A tick without room for its caption leaves it to the label beside it; the window text
    // still names the option for screen readers and mnemonics.
    if (area.right <= area.left) return;
    CSelectObject font(dc, CaptionFont());
    // Nor does one with room for less than a letter and the ellipsis (a lone dot would stand
    // beside its icon).
    SIZE least{};
    std::wstring shortest = caption.substr(0, caption[0] == L'&' ? 2 : 1) + L"...";
    GetTextExtentPoint32W(dc, shortest.c_str(), static_cast<int>(shortest.size()), &least);
    if (area.right - area.left < least.cx) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CaptionColour(itemState));
    // Until the page shows mnemonics the caption is drawn without its marks (the system's
    // DT_HIDEPREFIX is not honoured everywhere).
    bool marks = CKeyboardCues::MnemonicsShown(window_);
    std::wstring shown = marks ? caption : WithoutMnemonicMarks(caption);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | (marks ? 0 : DT_NOPREFIX));
}

COLORREF CButtonST::CaptionColour(UINT itemState) const {
    // Over the page's own picture the grey is the page's own, whatever the system's scheme says.
    if (itemState & ODS_DISABLED) return transparent_ ? kGreyOverPage : GetSysColor(COLOR_GRAYTEXT);
    if (hover_) return colours_[BTNST_COLOR_FG_IN];
    if (!transparent_ && (itemState & ODS_FOCUS)) return colours_[BTNST_COLOR_FG_FOCUS];
    return colours_[BTNST_COLOR_FG_OUT];
}

// Buttons made at run time have no font of their own: they write in their page's.
HFONT CButtonST::CaptionFont() const {
    auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT));
    if (!font) font = reinterpret_cast<HFONT>(SendMessageW(GetParent(), WM_GETFONT, 0, 0));
    return font;
}

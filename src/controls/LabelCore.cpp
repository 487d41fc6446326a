#include "controls/LabelCore.h"

#include "framework/DeviceContexts.h"
#include "framework/DisplayScale.h"
#include "framework/DottedFrame.h"
#include "framework/StringTools.h"
#include "kits/KeyboardCues.h"

namespace {
constexpr UINT kHandCursorId = 106;  // the hand of the old help viewer

std::wstring HelpViewerPath() {
    wchar_t folder[260] = L"";
    UINT length = GetWindowsDirectoryW(folder, 260);
    if (length == 0 || length >= 260) return std::wstring();
    return std::wstring(folder) + L"\\winhlp32.exe";
}

// From `left` (two pixels left of the text), as wide as the text drawn.
void DrawUnderline(HDC dc, COLORREF colour, int left, int y, int textWidth) {
    UniquePen pen(CreatePen(PS_SOLID, 1, colour));
    CSelectObject selection(dc, pen.Get());
    MoveToEx(dc, left, y, nullptr);
    LineTo(dc, left + textWidth, y);
}

// A dotted rectangle in the text's colour around the letters, inside the label.
void DrawFocusMark(HDC dc, COLORREF colour, const RECT& client, int textLeft, int top, int height, int textWidth) {
    RECT mark{0, top - 1, textLeft + textWidth + 4, top + height + 3};
    IntersectRect(&mark, &mark, &client);
    DrawDottedFrame(dc, mark, colour);
}
}  // namespace

void CLabelCore::Attach(HWND label) {
    SetWindowLongW(label, GWL_STYLE, GetWindowLongW(label, GWL_STYLE) | SS_NOTIFY);
    // Without a font of the parent the label falls back to the system font.
    LRESULT font = SendMessageW(GetParent(label), WM_GETFONT, 0, 0);
    SendMessageW(label, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    CKeyboardCues::Watch();
}

int CLabelCore::TextLeft() { return CDisplayScale::Scale(4); }

void CLabelCore::Paint(HWND label, TextFit fit) const {
    CPaintDC paint(label);
    HDC dc = paint.Get();
    ::SetTextColor(dc, textColour_);
    SetBkMode(dc, TRANSPARENT);
    CSelectObject font(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));

    RECT client{};
    GetClientRect(label, &client);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);

    int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(label, &text[0], length + 1)));
    const int left = TextLeft();
    if (fit) text = fit(dc, text, client.right - client.left - left);

    // Centred vertically; a label lower than its font starts above its top.
    int y = client.top + (client.bottom - client.top - metrics.tmHeight) / 2;
    // What the eye sees: the caption of another control shows its "&" letter underlined instead.
    std::wstring shown = captionOfPrevious_ ? WithoutMnemonicMarks(text) : text;
    // Only the letters: whatever the page painted stays visible around them.
    if (captionOfPrevious_ && CKeyboardCues::MnemonicsShown(label)) {
        RECT area{left, y, client.right, y + metrics.tmHeight};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    } else if (!shown.empty()) {
        TextOutW(dc, left, y, shown.c_str(), static_cast<int>(shown.size()));
    }
    SIZE extent{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    if (underline_) DrawUnderline(dc, underlineColour_, left - 2, y + metrics.tmHeight + 1, extent.cx);
    if (GetFocus() == label && CKeyboardCues::FocusMarksShown(label))
        DrawFocusMark(dc, textColour_, client, left, y, metrics.tmHeight, extent.cx);
}

LRESULT CLabelCore::DialogCode(LPARAM message) const {
    const auto* key = reinterpret_cast<const MSG*>(message);
    bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
    return enter && (activationKeys_[0] == VK_RETURN || activationKeys_[1] == VK_RETURN) ? DLGC_WANTMESSAGE : 0;
}

bool CLabelCore::OnKeyDown(HWND label, WPARAM key, LPARAM flags) const {
    if (key == 0 || (key != activationKeys_[0] && key != activationKeys_[1])) return false;
    if (flags & (1 << 30)) return true;  // a held key clicks once
    SendMessageW(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
                 reinterpret_cast<LPARAM>(label));
    return true;
}

void CLabelCore::RepaintOnPage(HWND label) {
    HWND page = GetParent(label);
    RECT area{};
    GetWindowRect(label, &area);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(page, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CLabelCore::OnSetCursor() const {
    if (!hoverCursor_) return FALSE;  // the cursor keeps the shape it had
    SetCursor(hoverCursor_);
    return TRUE;
}

void CLabelCore::LoadFallbackHandCursor() {
    if (hoverCursor_) return;
    ownedCursor_.Reset(CopyCursorFromFile(HelpViewerPath(), kHandCursorId));
    hoverCursor_ = ownedCursor_.Get();
}

HCURSOR CLabelCore::CopyCursorFromFile(const std::wstring& file, UINT cursorId) {
    if (file.empty()) return nullptr;
    // Only its resources are mapped: nothing of the program runs in our process.
    UniqueModule module(
        LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return nullptr;
    HCURSOR shared = LoadCursorW(module.Get(), MAKEINTRESOURCEW(cursorId));
    // The loaded cursor belongs to the module; the copy outlives it.
    return shared ? static_cast<HCURSOR>(CopyIcon(shared)) : nullptr;
}

#include "controls/LabelPath.h"

#include <commctrl.h>

#include <vector>

// The path is edited with Enter or F2, as with a click, once Tab has brought the focus to it.
CLabelPath::CLabelPath() { core_.SetActivationKeys(VK_RETURN, VK_F2); }

CLabelPath::~CLabelPath() = default;

void CLabelPath::SetTextColor(COLORREF colour) { core_.SetTextColor(colour); }

void CLabelPath::SetUnderline(BOOL on) { core_.SetUnderline(on); }

void CLabelPath::SetUnderlineColor(COLORREF colour) { core_.SetUnderlineColor(colour); }

void CLabelPath::SetHoverCursor(HCURSOR cursor) { core_.SetHoverCursor(cursor); }

void CLabelPath::LoadFallbackHandCursor() { core_.LoadFallbackHandCursor(); }

std::wstring CLabelPath::FittedPath(HDC dc, const std::wstring& path, int width) {
    if (path.empty() || width <= 0) return std::wstring();
    // DT_MODIFYSTRING writes the shortened text back, up to four characters longer.
    std::vector<wchar_t> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 5, L'\0');
    RECT area{0, 0, width, 1000};
    DrawTextW(dc, buffer.data(), static_cast<int>(path.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    return std::wstring(buffer.data());
}

void CLabelPath::PreSubclassWindow() {
    CLabelCore::Attach(window_);
    CStatic::PreSubclassWindow();
    AddToolTip();
}

// The tool tip asks the label for its text each time it shows, so it always shows the path
// the label holds now.
void CLabelPath::AddToolTip() {
    toolTip_.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   GetAncestor(window_, GA_ROOT), nullptr, nullptr, nullptr));
    if (!toolTip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(toolTip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CLabelPath::OnNotify(LPARAM lParam) {
    auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (request->hdr.code != TTN_GETDISPINFOW) return 0;
    toolTipText_ = GetWindowText();
    request->lpszText = &toolTipText_[0];
    return 0;
}

LRESULT CLabelPath::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && toolTip_ && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == toolTip_.Get())
        return OnNotify(lParam);
    return core_.HandleMessage(window_, message, wParam, lParam, &CLabelPath::FittedPath,
                               [&] { return CStatic::WindowProc(message, wParam, lParam); });
}
